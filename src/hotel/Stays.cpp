/*
 * Allocates stay numbers, checks a stay before it is saved, and moves stays between current stays
 * (CIN) and ended stays (COUT). Each stay row holds up to five guests in MID1 to MID5, and
 * guestsOf turns them into distinct numbers. checkOut and undoCheckOut use those numbers to add to
 * or take back each guest's visit count, nights, last room and last arrival in MISAFIR. Both run
 * under a lock-wait scope and one transaction, copy every data field by name to the other table,
 * then delete the source row. Each StayDesk method first calls ensureColumns so that COUT has the
 * columns the copy relies on.
 */
#include "hotel/Stays.h"

#include "framework/data/RowWriter.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "framework/session/TFSDM.h"
#include "hotel/FirstValue.h"
#include "hotel/GuestNames.h"
#include "platform/Errors.h"

#include <algorithm>
#include <vector>

namespace tavio {

namespace {

// Name of the counter row in SAYACLAR.
const QString kCounter = QStringLiteral("CIN");
constexpr int kSlots = 5;

QString number(qint64 n) { return QString::number(n); }

// One stay row of a table (CIN or COUT), opened by its number.
void openStay(TDDSet& ds, TKestromDB& db, const QString& table, qint64 kno) {
    ds.connection = &db;
    ds.eTableName = table;
    ds.eFilter = QStringLiteral("KNO=") + number(kno);
    ds.open();
}

// A missing column or a value of 0 or below is skipped; order is first seen, repeats are dropped.
// Example: MID1=12, MID2=0, MID3=12, MID4=7 gives {12, 7}.
std::vector<qint64> guestsOf(const TDDSet& stay) {
    std::vector<qint64> mids;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const TField* f = stay.findField(QString(QStringLiteral("MID") + QString::number(slot)));
        const qint64 mid = f ? f->asLargeInt() : 0;
        if (mid > 0 && std::find(mids.begin(), mids.end(), mid) == mids.end()) mids.push_back(mid);
    }
    return mids;
}

// Counts calendar days and ignores clock times, e.g. 23:00 one day to 08:00 the next gives 1. A
// departure before the arrival gives 0, and so does an invalid time on either side.
int nightsOf(const QDateTime& arrival, const QDateTime& departure) {
    if (!arrival.isValid() || !departure.isValid()) return 0;
    return std::max<qint64>(0, arrival.date().daysTo(departure.date()));
}

} // namespace

namespace stays {

// Returns next and stores next+1, so SIRANO holds the number after the last one taken. Example:
// SIRANO 41 is raised to 42, so next is 41; if the largest KNO in CIN or COUT is 50, next becomes
// 51 and 52 is stored. The row lock lasts only as long as the caller's transaction.
qint64 takeStayNumber(TKestromDB& db) {
    const QString where = QStringLiteral(" WHERE [TABLENAME] = ") + QuoteSQL(kCounter);
    // Raising the counter first takes its row's write lock until the stay is written.
    int raised = 0;
    if (db.isPostgres()) {
        // The row is made first, so desks starting the counter at the same moment queue on it,
        // and raising it takes its lock even while it is still empty.
        db.execute(QStringLiteral("INSERT INTO SAYACLAR ([TABLENAME],SIRANO) VALUES(") + QuoteSQL(kCounter) +
                   QStringLiteral(",NULL) ON CONFLICT DO NOTHING"));
        raised = db.execute(QStringLiteral("UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO, 0) + 1") + where);
    } else {
        // Only an existing, non-NULL counter is raised here; raised stays 0 when the row is
        // missing or NULL.
        raised = db.execute(QStringLiteral("UPDATE SAYACLAR SET SIRANO = SIRANO + 1") + where +
                            QStringLiteral(" AND SIRANO IS NOT NULL"));
    }
    qint64 next = 0;
    // The read-back value minus one is the counter as it stood before raising.
    if (raised > 0)
        next = firstValue(db, QStringLiteral("SELECT SIRANO FROM SAYACLAR") + where).toLongLong() - 1;
    // Stays written before the counter, or by another program, keep their numbers.
    const qint64 largest = std::max(firstValue(db, QStringLiteral("SELECT MAX(KNO) FROM CIN")).toLongLong(),
                                    firstValue(db, QStringLiteral("SELECT MAX(KNO) FROM COUT")).toLongLong());
    next = std::max(next, largest + 1);
    const QString store = number(next + 1);
    if (raised > 0) {
        db.execute(QStringLiteral("UPDATE SAYACLAR SET SIRANO = ") + store + where);
    } else if (db.execute(QStringLiteral("UPDATE SAYACLAR SET SIRANO = ") + store + where) == 0) {
        db.execute(QStringLiteral("INSERT INTO SAYACLAR ([TABLENAME],SIRANO) VALUES(") + QuoteSQL(kCounter) +
                   u',' + store + u')');
    }
    return next;
}

// Returns the first problem as a Turkish sentence, or empty when none. The checks run in this
// order: room, arrival, time, departure, repeated guest.
QString saveProblem(const TDDSet& stay) {
    const auto text = [&](const char* name) {
        const TField* f = stay.findField(QString::fromLatin1(name));
        return f ? f->asString().trimmed() : QString();
    };
    if (text("ODANO").isEmpty()) return QStringLiteral("Oda numarası girilmeden konaklama kaydedilemez.");
    const TField* arrivalField = stay.findField(u"CITARIHI");
    const QDateTime arrival = arrivalField ? arrivalField->asDateTime() : QDateTime();
    if (!arrival.isValid()) return QStringLiteral("Geliş tarihi girilmeden konaklama kaydedilemez.");
    const TField* time = stay.findField(u"GCISAATI");
    const QString timeText = time ? time->asString().trimmed() : QString();
    // An empty time passes; otherwise its last eight characters must parse as HH:mm:ss.
    if (!timeText.isEmpty() && !QTime::fromString(timeText.right(8), QStringLiteral("HH:mm:ss")).isValid())
        return QStringLiteral("Giriş saati geçerli değil (SS:DD biçiminde yazınız).");
    const TField* departureField = stay.findField(u"COUTTARIHI");
    const QDateTime departure = departureField ? departureField->asDateTime() : QDateTime();
    // Compared by date only, so a departure earlier on the arrival day still passes.
    if (departure.isValid() && departure.date() < arrival.date())
        return QStringLiteral("Ayrılış tarihi geliş tarihinden önce olamaz.");
    int named = 0;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const TField* f = stay.findField(QString(QStringLiteral("MID") + QString::number(slot)));
        if (f && f->asLargeInt() > 0) ++named;
    }
    // named counts the filled slots and guestsOf counts distinct guests; more slots than guests
    // means a guest is repeated.
    if (named > int(guestsOf(stay).size()))
        return QStringLiteral("Aynı misafir bir konaklamaya iki kez yazılamaz.");
    return {};
}

bool hasGuest(const TDDSet& stay) { return !guestsOf(stay).empty(); }

// For each guest, looks for another CIN row (a different KNO) that names them in any slot. The
// result is one Turkish line per guest found, joined by newlines, or empty when there are none. A
// stay without a KNO field compares against 0.
QString roomsElsewhere(TKestromDB& db, const TDDSet& stay) {
    const TField* knoField = stay.findField(u"KNO");
    const qint64 kno = knoField ? knoField->asLargeInt() : 0;
    QStringList found;
    GuestNames names(&db);
    for (const qint64 mid : guestsOf(stay)) {
        QString inSlot;
        for (int slot = 1; slot <= kSlots; ++slot)
            inSlot += (slot > 1 ? QStringLiteral(" OR MID") : QStringLiteral("MID")) + number(slot) + u'=' +
                      number(mid);
        const QString room = firstValue(db, QStringLiteral("SELECT ODANO FROM CIN WHERE (") + inSlot +
                                                QStringLiteral(") AND KNO<>") + number(kno))
                                 .toString()
                                 .trimmed();
        if (room.isEmpty()) continue;
        const QString name = names.name(mid);
        found << name + QStringLiteral(" şu anda ") + room + QStringLiteral(" nolu odada konaklıyor.");
    }
    return found.join(u'\n');
}

// The date comes from arrivalDate and the time from the last eight characters of the check-in
// text; an empty or unparsable time gives midnight. An invalid arrival gives an invalid QDateTime.
QDateTime arrivalMoment(const QVariant& arrivalDate, const QVariant& checkInTime) {
    const QDateTime arrival = variantDateTime(arrivalDate);
    if (!arrival.isValid()) return {};
    const QTime time =
        QTime::fromString(checkInTime.toString().trimmed().right(8), QStringLiteral("HH:mm:ss"));
    return QDateTime(arrival.date(), time.isValid() ? time : QTime(0, 0));
}

} // namespace stays

StayDesk::StayDesk(TFSDM& session) : m_session(session) {}

// Runs once per StayDesk and hands the four COUT column definitions to EnsureTableFields.
// m_ensured is set only after that returns, so a throw makes the next call try again.
void StayDesk::ensureColumns() {
    if (m_ensured) return;
    TDDSet ds;
    ds.connection = &m_session.DB;
    ds.eTableName = QStringLiteral("COUT");
    ds.defineField(QStringLiteral("GCISAATI"), FieldType::String, 8);
    ds.defineField(QStringLiteral("MID4"), FieldType::Integer);
    ds.defineField(QStringLiteral("MID5"), FieldType::Integer);
    ds.defineField(QStringLiteral("PLANCIKIS"), FieldType::DateTime);
    m_session.EnsureTableFields(ds);
    m_ensured = true;
}

void StayDesk::checkOut(qint64 kno, const QDateTime& departure) {
    ensureColumns();
    TKestromDB& db = m_session.DB;
    TKestromDB::LockWaitScope wait(db);
    TKestromDB::Transaction work(db);
    TDDSet stay, ended;
    openStay(stay, db, QStringLiteral("CIN"), kno);
    // The stay may already have been checked out from another desk.
    if (stay.isEmpty())
        throw Error(QStringLiteral("Bu konaklama artık listede yok; başka bir bilgisayardan çıkışı yapılmış "
                                   "olabilir. Listeyi yenileyiniz."));
    openStay(ended, db, QStringLiteral("COUT"), kno);
    if (!ended.isEmpty())
        throw Error(QStringLiteral("Bu kayıt numarasıyla biten bir konaklama zaten var; çıkış yapılamadı."));
    ended.eNotSetNumFZero = true;
    ended.insert();
    // Fields are copied by name; a CIN field that COUT lacks is skipped.
    for (TField* f : stay.fields()) {
        if (!f->isData()) continue;
        if (TField* to = ended.findField(f->fieldName())) to->setValue(f->value());
    }
    // The planned departure is kept in PLANCIKIS and the actual one goes into COUTTARIHI;
    // undoCheckOut reverses this.
    ended.fieldByName(u"PLANCIKIS").setValue(stay.fieldByName(u"COUTTARIHI").value());
    ended.fieldByName(u"COUTTARIHI").setValue(departure);
    ended.post();

    const QDateTime arrival = stay.fieldByName(u"CITARIHI").asDateTime();
    const int nights = nightsOf(arrival, departure);
    const QVariant room = stay.fieldByName(u"ODANO").value();
    // SONGELIS gets the arrival date at midnight, in the database's stored form, or NULL when the
    // arrival is invalid.
    const QVariant arrived =
        arrival.isValid() ? RowWriter::storedForm(db, QDateTime(arrival.date(), QTime(0, 0))) : QVariant();
    // Each distinct guest gains one visit and the nights; COALESCE treats a NULL count as 0.
    for (qint64 mid : guestsOf(stay))
        db.execute(QStringLiteral("UPDATE MISAFIR SET GELISSAYISI = COALESCE(GELISSAYISI,0) + 1, "
                                  "GECELEMESAYISI = COALESCE(GECELEMESAYISI,0) + ?, SONODA = ?, SONGELIS = ? "
                                  "WHERE MID = ?"),
                   {nights, room, arrived, mid});
    // The CIN row is deleted inside the same transaction as the COUT insert and the guest updates,
    // so all of them commit together.
    stay.deleteRecord();
    work.commit();
}

QList<EndedStay> StayDesk::endedOn(const QDate& day) {
    ensureColumns();
    TDDSet ended;
    ended.connection = &m_session.DB;
    ended.eTableName = QStringLiteral("COUT");
    // The day runs from its midnight up to, but not including, the next midnight; rows come newest
    // departure first.
    ended.eFilter = QStringLiteral("COUTTARIHI >= :GUN AND COUTTARIHI < :ERTESI");
    ended.setParam(QStringLiteral("GUN"), RowWriter::storedForm(m_session.DB, QDateTime(day, QTime(0, 0))));
    ended.setParam(QStringLiteral("ERTESI"),
                   RowWriter::storedForm(m_session.DB, QDateTime(day.addDays(1), QTime(0, 0))));
    ended.eOrder = QStringLiteral("COUTTARIHI DESC");
    ended.open();
    GuestNames names(&m_session.DB);
    QList<EndedStay> result;
    for (ended.first(); !ended.eof(); ended.next()) {
        EndedStay s;
        s.number = ended.fieldByName(u"KNO").asLargeInt();
        s.room = ended.fieldByName(u"ODANO").asString();
        s.departure = ended.fieldByName(u"COUTTARIHI").asDateTime();
        QStringList guests;
        for (qint64 mid : guestsOf(ended)) {
            const QString name = names.name(mid);
            // Guests whose name comes back empty are left out of the joined text.
            if (!name.isEmpty()) guests << name;
        }
        s.guests = guests.join(QStringLiteral(", "));
        result << s;
    }
    return result;
}

void StayDesk::undoCheckOut(qint64 kno, const QDate& today) {
    ensureColumns();
    TKestromDB& db = m_session.DB;
    TKestromDB::LockWaitScope wait(db);
    TKestromDB::Transaction work(db);
    TDDSet ended, stay;
    openStay(ended, db, QStringLiteral("COUT"), kno);
    if (ended.isEmpty()) throw Error(QStringLiteral("Bu konaklamanın çıkış kaydı bulunamadı."));
    const QDateTime departure = ended.fieldByName(u"COUTTARIHI").asDateTime();
    // Only a check-out whose departure date equals today can be undone.
    if (!departure.isValid() || departure.date() != today)
        throw Error(QStringLiteral("Yalnızca bugün yapılan çıkışlar geri alınabilir."));
    openStay(stay, db, QStringLiteral("CIN"), kno);
    if (!stay.isEmpty()) throw Error(QStringLiteral("Bu konaklama zaten listede."));
    stay.eNotSetNumFZero = true;
    stay.insert();
    for (TField* f : stay.fields()) {
        if (!f->isData()) continue;
        if (const TField* from = ended.findField(f->fieldName())) f->setValue(from->value());
    }
    // The current stay gets back the planned departure saved at check-out.
    stay.fieldByName(u"COUTTARIHI").setValue(ended.fieldByName(u"PLANCIKIS").value());
    stay.post();

    // Nights are worked out the same way as at check-out, so the same amount comes off. The guests
    // are read before the COUT row is deleted.
    const int nights = nightsOf(ended.fieldByName(u"CITARIHI").asDateTime(), departure);
    const std::vector<qint64> guests = guestsOf(ended);
    // Deleted before the search for the newest remaining stay, so the undone stay is not found
    // again.
    ended.deleteRecord();
    // The last stay of each guest is again the newest one still in the history.
    const QString slots = QStringLiteral("(MID1=? OR MID2=? OR MID3=? OR MID4=? OR MID5=?)");
    const QString newest = QStringLiteral(" FROM COUT WHERE ") + slots +
                           QStringLiteral(" AND COUTTARIHI = (SELECT MAX(COUTTARIHI) FROM COUT WHERE ") +
                           slots + u')';
    for (qint64 mid : guests) {
        // Counts never go below 0, e.g. GECELEMESAYISI 3 with 5 nights gives 0.
        db.execute(
            QStringLiteral("UPDATE MISAFIR SET "
                           "GELISSAYISI = CASE WHEN GELISSAYISI > 1 THEN GELISSAYISI - 1 ELSE 0 END, "
                           "GECELEMESAYISI = CASE WHEN GECELEMESAYISI > ? THEN GECELEMESAYISI - ? ELSE 0 END "
                           "WHERE MID = ?"),
            {nights, nights, mid});
        // The guest's number is bound ten times: five slots in the outer condition and five in the
        // MAX subquery.
        const QVariantList ten(2 * kSlots, mid);
        const QVariant lastRoom = firstValue(db, QStringLiteral("SELECT ODANO") + newest, ten);
        // A guest with no other ended stay keeps the SONODA and SONGELIS values set at check-out.
        if (!lastRoom.isValid()) continue;
        const QVariant lastArrival = firstValue(db, QStringLiteral("SELECT CITARIHI") + newest, ten);
        db.execute(QStringLiteral("UPDATE MISAFIR SET SONODA = ?, SONGELIS = ? WHERE MID = ?"),
                   {lastRoom, lastArrival, mid});
    }
    work.commit();
}

} // namespace tavio
