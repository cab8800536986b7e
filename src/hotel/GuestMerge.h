#pragma once
// The merge of a faulty duplicate guest record into the main one: the main record takes every
// value it lacks, everything that holds the duplicate's number (stays, stay history,
// reservations and their persons, requests, CRM answers, notification records) moves to it, its
// stay statistics are recomputed, and the duplicate is deleted. All of it in one transaction: a
// failure rolls everything back and says so.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavio {

class TDDSet;
class TFSDM;

class GuestMerge {
public:
    explicit GuestMerge(TFSDM& session);

    // Each stage: the progress bar steps by one (ten points of 130) and the status text changes.
    std::function<void()> step;
    std::function<void(const QString& text)> status;
    // The register's list is refreshed after a completed merge.
    std::function<void()> refreshList;

    // The preconditions, then the questions, then the merge of faulty into main (one-row
    // datasets on MISAFIR, closed while nothing is chosen). caption: the register's caption,
    // whose delete right the merge needs. True when the merge was done.
    bool run(TDDSet& main, TDDSet& faulty, const QString& caption);

    static constexpr int kStepCount = 13;

    // The columns that hold a guest's number, by table (the list beside the schema).
    struct GuestColumns {
        QString table;
        QStringList columns;
    };
    static QList<GuestColumns> guestNumberColumns();

private:
    void merge(TDDSet& main, TDDSet& faulty);
    void recomputeStatistics(TDDSet& main);
    void moveGuest(const GuestColumns& where, const QString& faultyMid, const QString& mainMid);
    void tell(const QString& text);
    void advance();
    TFSDM& m_session;
};

} // namespace tavio
