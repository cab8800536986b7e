#pragma once
// A text list template turned into a designed report ("Ekran II"): its title and columns are
// read from the template's head, and the base design gets one column memo per field in its
// header, data, footer and group footer bands.
#include <QString>
#include <QStringList>
#include <vector>

namespace tavio {

class ReportCursor;
class ReportDesign;

struct DesignColumn {
    QString title;
    QString field; // empty: the token named no field
    bool rightAlign = false;
    QString numberFormat; // "###,###", "###,###.##", ...; empty for text
    bool summed = false;
    bool group = false;
    int width = 0; // characters
};

struct ListTemplateInfo {
    QString title;
    std::vector<DesignColumn> columns;
    QString groupField; // the last "^" column's field
};

// Reads the head of a template up to the first line holding ">>>>>>>>>". Field numbers
// (".NN") are resolved against the cursor's columns.
ListTemplateInfo parseListTemplate(const QStringList& lines, const ReportCursor* cursor);

// The built-in base design: page "Page1", bands "ReportTitle1", "Header1", "GroupHeader1" (memo
// "GMemo"), "MasterData1", "GroupFooter1", "Footer1", a page footer, memos "Memo1", "Yetkili",
// "Kosullar".
ReportDesign builtInBaseDesign();

struct ListDesignTexts {
    QString userCode;
    QString conditions; // shown in "Kosullar" when not empty
    QString hotelName;
};

// Fills the base design with the template's columns, group and title.
void applyListTemplate(ReportDesign& design, const ListTemplateInfo& info, const ReportCursor* cursor,
                       const ListDesignTexts& texts);

} // namespace tavio
