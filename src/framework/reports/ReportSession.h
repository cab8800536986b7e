#pragma once
// What a report run shares with its outputs: its title, its conditions' description, the
// filter screen's condition for SQL lines and the page header lines the engine remembered.
#include <QString>

namespace tavio {

struct ReportSession {
    QString ReportTitle;              // title of the report being printed; the printing form sets it
    QString ReportConditions;         // filter conditions of the report; the filter screen sets it
    QString FilterCondition;          // while the filter screen is open: its SQL condition for SQL lines
    QString PageHeader1, PageHeader2; // the two lines above the last detail line printed
};
ReportSession& reportSession();

} // namespace tavio
