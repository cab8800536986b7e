/*
 * Finds guests whose retention period has passed and strips their identity data. plan builds one
 * read-only SELECT that excludes every guest with a current or recent stay, reservation,
 * notification or register change, and collects old archived police files. run applies a plan in
 * one transaction: it writes the marker over the names, nulls the identity columns, rewrites the
 * change-log images, refolds the word index and deletes the files' archive rows. After the commit
 * it removes the files from disk and writes one log row. apply runs a whole plan; anonymiseGuest
 * refuses a guest who is in a room and otherwise runs a one-guest plan.
 */
#include "hotel/Retention.h"

#include "framework/data/SqlDialect.h"
#include "framework/session/TFSDM.h"
#include "hotel/FirstValue.h"
#include "hotel/GuestWords.h"
#include "platform/Errors.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace tavio {

namespace {

// How many numbers go into one IN list.
constexpr int kNumbersPerStatement = 400;
// Stay and reservation rows hold guests in columns MID1 to MID5.
constexpr int kSlots = 5;

// The columns that carry who the guest is. The number, nationality, gender, group, language,
// counts, revenue and the last stay stay for the statistics.
const char* const kClearedColumns[] = {
    "KODU",         "UNVANI",  "ADRES1",    "ADRES2",      "SEHIR",   "ALANKODU",   "ISYERI",
    "VD",           "VDNO",    "TEL1",      "TEL2",        "FAX",     "EMAIL",      "KIMLIKNO",
    "VERILDIGIYER", "BABAADI", "DOGUMYERI", "DOGUMTARIHI", "ESIADI",  "COCUGUNADI", "LISTESEBEB",
    "NOTLAR",       "NOTLAR2", "EK1",       "EK2",         "KOLDYER", "KOLDNO",     "VERNO",
    "VATNO",        "ANNEADI", "EVLILIKT",  "NKOIL",       "NKOILCE", "NKOMAHALLE", "NCILT",
    "NAILESIRA",    "NSIRANO", "ISI",       "PLAKANO",     "FUNVAN",  "FADRES1",    "FADRES2",
    "COCUK2",       "CCK1YAS", "CCK2YAS",   "KARTNO",      "TEL3",    "TEL4",       "REFERANS"};

// E.g. 3 gives "MID3".
QString slotColumn(int n) { return QStringLiteral("MID") + QString::number(n); }

// quoted passes each number through QuoteSQL; LOG.KAYITNO is compared as text in run.
QString numberList(const std::vector<qint64>& mids, size_t from, size_t to, bool quoted) {
    QString list;
    for (size_t i = from; i < to; ++i) {
        if (i > from) list += u',';
        list += quoted ? QuoteSQL(QString::number(mids[i])) : QString::number(mids[i]);
    }
    return list;
}

} // namespace

Retention::Retention(TFSDM& session) : m_session(session) {}

// Written into AD, SOYAD, ADI and RES.MADI1. plan skips guests whose ADI already equals it, so a
// guest already done is not chosen again.
QString Retention::marker() { return QStringLiteral("ANONİM"); }

// cutoff is today moved back by years. A file is chosen only when its working date is valid and
// strictly before the cutoff.
Retention::Plan Retention::plan(int years, const QDate& today) {
    Plan p;
    p.cutoff = today.addYears(-years);
    NotificationArchive archive(m_session);
    archive.ensureTables();
    for (const ArchivedFile& f : archive.files())
        if (f.workingDate.isValid() && f.workingDate < p.cutoff) p.files << f;

    TKestromDB& db = m_session.DB;
    const SqlDialect& d = db.dialect();
    const QString from = d.date(p.cutoff);
    // NULL counts as recent, so a row without a date keeps its guest.
    const auto recent = [&](const QString& column) -> QString {
        return u'(' + column + QStringLiteral(" IS NULL OR ") + d.datePart(column) + QStringLiteral(" >= ") +
               from + u')';
    };
    // A stay or reservation is recent by its departure, else its arrival; one without dates is
    // kept.
    const auto recentStay = [&](const QString& prefix) -> QString {
        return recent(d.ifNull(prefix + QStringLiteral("COUTTARIHI"), prefix + QStringLiteral("CITARIHI")));
    };
    // Guest numbers that must stay: every slot of a current stay (CIN) whatever its dates, slots
    // of recent ended stays (COUT), recent reservations, reservation persons and notified persons.
    QStringList kept;
    for (int n = 1; n <= kSlots; ++n) {
        const QString slot = slotColumn(n);
        kept << QStringLiteral("SELECT ") + slot + QStringLiteral(" FROM CIN WHERE ") + slot +
                    QStringLiteral(" IS NOT NULL");
        kept << QStringLiteral("SELECT ") + slot + QStringLiteral(" FROM COUT WHERE ") + slot +
                    QStringLiteral(" IS NOT NULL AND ") + recentStay(QString());
    }
    kept << QStringLiteral("SELECT MID1 FROM RES WHERE MID1 IS NOT NULL AND ") + recentStay(QString());
    // A reservation's person whose reservation is gone is kept.
    kept << QStringLiteral("SELECT K.MID FROM REZKISI K LEFT JOIN RES R ON R.KNO=K.KNO "
                           "WHERE K.MID IS NOT NULL AND (R.KNO IS NULL OR ") +
                recentStay(QStringLiteral("R.")) + u')';
    const QString notified = recent(QStringLiteral("B.TARIH"));
    kept << QStringLiteral(
                "SELECT P.MID FROM BILDIRIMKISI P INNER JOIN BILDIRIM B ON B.BILDIRIMID=P.BILDIRIMID "
                "WHERE P.MID IS NOT NULL AND ") +
                notified;
    // A guest entered or changed in the register within the period is kept too.
    const QString written =
        QStringLiteral("SELECT KAYITNO FROM [LOG] WHERE [TABLE]='MISAFIR' AND KAYITNO IS NOT "
                       "NULL AND ") +
        d.datePart(QStringLiteral("TARIH")) + QStringLiteral(" >= ") + from;
    // A guest is chosen when ADI is NULL or not the marker, SONGELIS is NULL or before the cutoff,
    // and its number is in neither kept nor written. Dates are written inline through the dialect;
    // the marker is the only bound value.
    const QString sql =
        QStringLiteral(
            "SELECT M.MID FROM MISAFIR M WHERE (M.ADI IS NULL OR M.ADI<>?) AND (M.SONGELIS IS NULL OR ") +
        d.datePart(QStringLiteral("M.SONGELIS")) + QStringLiteral(" < ") + from +
        QStringLiteral(") AND M.MID NOT IN (") + kept.join(QStringLiteral(" UNION ")) +
        QStringLiteral(") AND CAST(M.MID AS VARCHAR(20)) NOT IN (") + written +
        QStringLiteral(") ORDER BY M.MID");
    db.open();
    db.notify(sql);
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    // The prepare result is checked together with exec, so both failures take the same path below.
    bool ok = q.prepare(sql);
    q.addBindValue(marker());
    // The database text goes only to the error log; plan has changed nothing.
    if (!ok || !q.exec()) {
        m_session.AppendErrorLog(TKestromDB::errorText(q.lastError()));
        throw Error(QStringLiteral("Saklama süresi dolan misafirler okunamadı; hiçbir şey değiştirilmedi. "
                                   "Ayrıntı hata kaydındadır (Errors/ErrorLog.Txt)."));
    }
    while (q.next())
        p.guests.push_back(q.value(0).toLongLong());
    return p;
}

Retention::Outcome Retention::apply(const Plan& plan) { return run(plan, QString()); }

// recordNo is empty for a whole plan and holds the guest number for a single guest. clear looks
// like ",KODU=NULL,UNVANI=NULL,..." across every cleared column.
Retention::Outcome Retention::run(const Plan& plan, const QString& recordNo) {
    TKestromDB& db = m_session.DB;
    QString clear;
    for (const char* column : kClearedColumns)
        clear += u',' + QString::fromLatin1(column) + QStringLiteral("=NULL");
    const QString anonymise =
        QStringLiteral("UPDATE MISAFIR SET AD=?,SOYAD=?,ADI=?") + clear + QStringLiteral(" WHERE MID IN (");
    const std::vector<qint64>& mids = plan.guests;
    std::vector<qint64> fileIds;
    for (const ArchivedFile& f : plan.files)
        fileIds.push_back(f.id);
    try {
        // Called before the transaction opens, because when the index is missing ensure starts and
        // commits its own transaction on this connection.
        guestwords::ensure(db);
        TKestromDB::Transaction work(db);
        for (size_t from = 0; from < mids.size(); from += kNumbersPerStatement) {
            const size_t to = std::min(mids.size(), from + kNumbersPerStatement);
            const QString list = numberList(mids, from, to, false);
            // The marker is bound three times, once each for AD, SOYAD and ADI.
            db.execute(anonymise + list + u')', {marker(), marker(), marker()});
            db.execute(QStringLiteral("UPDATE RES SET MADI1=? WHERE MID1 IN (") + list + u')', {marker()});
            // The change log's images of the guest's record carry the old values.
            db.execute(
                QStringLiteral("UPDATE [LOG] SET DEGISIKLIK=?,ICERIK1=NULL WHERE [TABLE]='MISAFIR' AND "
                               "KAYITNO IN (") +
                    numberList(mids, from, to, true) + u')',
                {marker()});
        }
        // Runs after the updates and inside work, so the index holds the marker's words instead of
        // the old names and these guests leave the word queue.
        guestwords::refold(db.database(), mids);
        for (size_t from = 0; from < fileIds.size(); from += kNumbersPerStatement) {
            const QString list =
                numberList(fileIds, from, std::min(fileIds.size(), from + kNumbersPerStatement), false);
            // Person rows go before their notification rows.
            db.execute(QStringLiteral("DELETE FROM BILDIRIMKISI WHERE BILDIRIMID IN (") + list + u')');
            db.execute(QStringLiteral("DELETE FROM BILDIRIM WHERE BILDIRIMID IN (") + list + u')');
        }
        work.commit();
    } catch (const Error& e) {
        m_session.AppendErrorLog(e.message());
        throw Error(QStringLiteral("Misafirlerin kimlik bilgileri silinemedi; hiçbir şey değiştirilmedi. "
                                   "Ayrıntı hata kaydındadır (Errors/ErrorLog.Txt)."));
    }
    Outcome out;
    out.guests = int(mids.size());
    // Runs after the commit. A file already missing counts as removed, and a file that fails to
    // delete is listed in filesLeft.
    for (const ArchivedFile& f : plan.files) {
        if (!QFile::exists(f.path) || QFile::remove(f.path))
            ++out.files;
        else
            out.filesLeft << f.path;
    }
    m_session.WriteLog(QStringLiteral("MISAFIR"), recordNo, QStringLiteral("ANONIM"),
                       QString::number(out.guests) + QStringLiteral(" misafirin kimlik bilgileri silindi, ") +
                           QString::number(out.files) + QStringLiteral(" eski bildirim dosyası silindi"));
    return out;
}

// The guest's number is bound five times, once per slot. When no CIN row names the guest,
// firstValue gives an invalid QVariant and the empty string means anonymising is allowed.
QString Retention::guestRefusal(qint64 mid) {
    QString slots;
    for (int n = 1; n <= kSlots; ++n)
        slots += (n > 1 ? QStringLiteral(" OR ") : QString()) + slotColumn(n) + QStringLiteral("=?");
    const QVariant room = firstValue(m_session.DB, QStringLiteral("SELECT ODANO FROM CIN WHERE ") + slots,
                                     QVariantList(kSlots, mid));
    if (!room.isValid()) return {};
    return QStringLiteral("Bu misafir şu anda ") + room.toString().trimmed() +
           QStringLiteral(" numaralı odada konaklıyor; konaklayan misafirin kimlik bilgileri silinemez.");
}

// Only the current-stay check applies here; the retention-period rules of plan are not used. The
// plan has no files, and the log row carries the guest number.
void Retention::anonymiseGuest(qint64 mid) {
    const QString why = guestRefusal(mid);
    if (!why.isEmpty()) throw Error(why);
    Plan one;
    one.guests.push_back(mid);
    run(one, QString::number(mid));
}

} // namespace tavio
