#pragma once
// A stay in progress (table CIN) beyond editing it: its number, the checks before it is saved,
// the check-out that moves it into the stay history (COUT) and the same-day undo of a check-out.
#include <QDateTime>
#include <QList>
#include <QString>

namespace tavio {

class TDDSet;
class TFSDM;
class TKestromDB;

namespace stays {

// The next stay number. Call it inside the transaction that inserts the stay: the counter is
// raised first, so two workstations never get the same number, and a number is never handed
// out again, not even one of a stay that has ended or was deleted. Throws Error.
qint64 takeStayNumber(TKestromDB& db);

// What keeps the stay of the dataset's current record from being saved, as a Turkish sentence;
// empty when it may be saved.
QString saveProblem(const TDDSet& stay);

// Whether any guest slot (MID1 ... MID5) names a guest.
bool hasGuest(const TDDSet& stay);

// The guests of the stay who are staying in another room now, one sentence each naming the
// room; empty when none is. Throws Error.
QString roomsElsewhere(TKestromDB& db, const TDDSet& stay);

// The arrival moment of a stay: its arrival date at its check-in time ("HH:MM:SS", a value with
// a date read by its last eight characters); invalid without an arrival date.
QDateTime arrivalMoment(const QVariant& arrivalDate, const QVariant& checkInTime);

} // namespace stays

// A stay that ended on a given day, offered for the undo.
struct EndedStay {
    qint64 number = 0;
    QString room;
    QDateTime departure;
    QString guests; // the names of its guests, joined by ", "
};

class StayDesk {
public:
    explicit StayDesk(TFSDM& session);

    // Ends the stay: its departure is set to the moment given, it moves from CIN into COUT (the
    // planned departure kept beside it), and its guests' counts of stays and nights and their
    // last room and arrival are brought up to date; all of it in one transaction, with a
    // change-log row for the stay that left CIN and the one that entered COUT. Throws Error.
    void checkOut(qint64 number, const QDateTime& departure);
    // The stays that ended on the day (by departure), the latest first.
    QList<EndedStay> endedOn(const QDate& day);
    // Brings an ended stay back into CIN with its planned departure and takes its counts off its
    // guests again. Only a stay that ended on the day given may come back. Throws Error.
    void undoCheckOut(qint64 number, const QDate& today);

private:
    void ensureColumns();
    TFSDM& m_session;
    bool m_ensured = false;
};

} // namespace tavio
