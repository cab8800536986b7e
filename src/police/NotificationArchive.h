#pragma once
// The record of every saved notification: a row per file (working date, path, digest, persons,
// warnings, user, when it was saved and when the sending client was started for it) and a row
// per person in it, on either database. Also what a clerk asks of that record: the files and
// their state on disk, the files a guest appeared in, and the arrivals and departures since the
// last file.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tavio {

class TDDSet;
class TFSDM;

struct ArchivedFile {
    int id = 0;
    QDate workingDate;
    QString path;
    QString digest;
    int persons = 0;
    int warnings = 0;
    QString user;
    QDateTime savedAt;
    QDateTime sentAt; // invalid when the sending client was never started for it
};

struct ArchivedPerson {
    int mid = 0;
    QString room;
    QDateTime arrival;
    QString name; // filled where the caller shows it
};

class NotificationArchive {
public:
    explicit NotificationArchive(TFSDM& session);

    // Creates the two tables, or the columns they lack, on a database made before them.
    void ensureTables();

    // Records a saved file and the persons of the list it was made from, in one transaction.
    // Returns the file's number; throws Error (and records nothing) on failure.
    int record(const QString& path, const QByteArray& bytes, const TDDSet& qkb, int warnings,
               const QDateTime& savedAt);
    // Notes that the sending client was started for a recorded file.
    void markSent(int fileId, const QDateTime& at);

    // Every recorded file, newest first; with mid, only the files the guest appeared in.
    QList<ArchivedFile> files(int mid = 0);
    QList<ArchivedPerson> persons(int fileId);

    enum class State { Intact, Missing, Altered };
    // The file on disk against its recorded digest.
    static State check(const ArchivedFile& file);
    static QString stateText(State s);

    // Arrivals (listed now, not in the last file) and departures (in the last file, not listed
    // now), by guest and room. lastFile is set to the last recorded file (id 0 when none).
    struct Difference {
        ArchivedFile lastFile;
        QList<ArchivedPerson> arrivals;
        QList<ArchivedPerson> departures;
    };
    Difference differenceToLast(const TDDSet& qkb);

private:
    TFSDM& m_session;
    bool m_ensured = false;
};

} // namespace tavio
