/*
 * Keeps the archive of saved notification files in two tables through the session's database.
 * BILDIRIM holds a row per file, and BILDIRIMKISI a row per person listed in it. Every method that
 * touches the database calls ensureTables first, which does its work once per object. record
 * writes a file and its persons in one transaction, taking ids as the largest stored plus one
 * while holding a write lock. files and persons read those rows back. check compares a file on
 * disk with its stored digest. differenceToLast compares the current guest list, by guest number
 * and room, with the persons of the newest file.
 */
#include "police/NotificationArchive.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "police/NotificationFile.h"
#include "police/NotificationList.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <tuple>

namespace tavio {

namespace {

// record and markSent store times as this fixed text rather than as a native value.
QString stamp(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// "MID|ROOM" of a person, for comparing two lists.
QString personKey(int mid, const QString& room) { return QString::number(mid) + u'|' + room; }

// Indices follow the column order of kFileColumns. A NULL GONDERIM becomes an invalid sentAt,
// meaning markSent never ran for that file.
ArchivedFile fileOf(const QSqlQuery& q) {
    ArchivedFile f;
    f.id = q.value(0).toInt();
    f.workingDate = variantDateTime(q.value(1)).date();
    f.path = q.value(2).toString();
    f.digest = q.value(3).toString();
    f.persons = q.value(4).toInt();
    f.warnings = q.value(5).toInt();
    f.user = q.value(6).toString();
    f.savedAt = variantDateTime(q.value(7));
    f.sentAt = q.value(8).isNull() ? QDateTime() : variantDateTime(q.value(8));
    return f;
}

const QLatin1String kFileColumns(
    "B.BILDIRIMID,B.TARIH,B.DOSYA,B.OZET,B.KISISAYI,B.UYARISAYI,B.KULLANICI,B.KAYITZAMANI,B.GONDERIM");

} // namespace

NotificationArchive::NotificationArchive(TFSDM& session) : m_session(session) {}

// m_ensured keeps the work to the first call on this object. In ensure, the filter "1=0" matches
// no row; the dataset only describes the wanted columns.
void NotificationArchive::ensureTables() {
    if (m_ensured) return;
    const auto ensure = [this](const char* table,
                               std::initializer_list<std::tuple<const char*, FieldType, int>> columns) {
        TDDSet ds;
        ds.connection = &m_session.DB;
        ds.eTableName = QString::fromLatin1(table);
        ds.eFilter = QStringLiteral("1=0");
        for (const auto& [name, type, size] : columns)
            ds.defineField(QString::fromLatin1(name), type, size);
        m_session.EnsureTableFields(ds);
    };
    ensure("BILDIRIM", {{"TARIH", FieldType::DateTime, 0},
                        {"DOSYA", FieldType::String, 255},
                        {"OZET", FieldType::String, 32},
                        {"KISISAYI", FieldType::Integer, 0},
                        {"UYARISAYI", FieldType::Integer, 0},
                        {"KULLANICI", FieldType::String, 20},
                        {"KAYITZAMANI", FieldType::DateTime, 0},
                        {"GONDERIM", FieldType::DateTime, 0}});
    ensure("BILDIRIMKISI", {{"BILDIRIMID", FieldType::Integer, 0},
                            {"MID", FieldType::Integer, 0},
                            {"ODANO", FieldType::String, 15},
                            {"GELIS", FieldType::DateTime, 0}});
    m_ensured = true;
}

int NotificationArchive::record(const QString& path, const QByteArray& bytes, const TDDSet& qkb, int warnings,
                                const QDateTime& savedAt) {
    ensureTables();
    // The digest starts at the first "<Konaklama", so whatever precedes it does not enter the
    // digest. Without that tag, the whole content is digested.
    const qsizetype body = bytes.indexOf("<Konaklama");
    const QString digest = QString::fromLatin1(
        notification::digest(body < 0 ? QByteArrayView(bytes) : QByteArrayView(bytes).sliced(body)));
    const QDate workingDate = m_session.ProgramDate();
    TKestromDB& db = m_session.DB;
    db.open();
    const bool server = !db.isSqlite();
    // Numbers are taken inside the transaction, which holds the write lock from its start: on
    // SQL Server through the reads' lock hints, on PostgreSQL a lock on the archive's table that
    // only another desk saving a file waits for.
    const QString lockHint =
        server && !db.isPostgres() ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") : QString();
    QSqlDatabase conn = db.database();
    const auto run = [&](QSqlQuery& q) {
        if (!q.exec())
            throw Error(QStringLiteral("Bildirim kaydı yazılamadı: ") + TKestromDB::errorText(q.lastError()));
    };
    bool begun = false;
    try {
        if (server) {
            begun = conn.transaction();
            if (!begun)
                throw Error(QStringLiteral("Bildirim kaydı yazılamadı: ") +
                            TKestromDB::errorText(conn.lastError()));
        } else {
            // On SQLite, BEGIN IMMEDIATE takes the write lock at once, so two desks cannot both
            // read the same MAX before either inserts.
            db.execute(QStringLiteral("BEGIN IMMEDIATE"));
            begun = true;
        }
        QSqlQuery q(conn);
        q.setForwardOnly(true);
        if (db.isPostgres()) db.execute(QStringLiteral("LOCK TABLE BILDIRIM IN SHARE ROW EXCLUSIVE MODE"));
        const QString nextFile = QStringLiteral("SELECT MAX(BILDIRIMID) FROM BILDIRIM") + lockHint;
        db.notify(nextFile);
        q.prepare(nextFile);
        run(q);
        // An empty table yields a NULL MAX, which toInt turns into 0, so the first file gets id 1.
        const int id = (q.next() ? q.value(0).toInt() : 0) + 1;
        // finish releases the previous result before the same query object is prepared again.
        q.finish();
        const QString nextPerson = QStringLiteral("SELECT MAX(BILDIRIMKISIID) FROM BILDIRIMKISI") + lockHint;
        db.notify(nextPerson);
        q.prepare(nextPerson);
        run(q);
        int personId = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        const QString insertFile = QStringLiteral(
            "INSERT INTO BILDIRIM (BILDIRIMID,TARIH,DOSYA,OZET,KISISAYI,UYARISAYI,KULLANICI,KAYITZAMANI) "
            "VALUES (?,?,?,?,?,?,?,?)");
        db.notify(insertFile);
        q.prepare(insertFile);
        // Values bind in the column order above. TARIH is the session's working date, not savedAt.
        // The user code is cut to the column's 20 characters. GONDERIM stays NULL until markSent.
        for (const QVariant& v : {QVariant(id), QVariant(workingDate.toString(Qt::ISODate)), QVariant(path),
                                  QVariant(digest), QVariant(qkb.recordCount()), QVariant(warnings),
                                  QVariant(m_session.UserCode.left(20)), QVariant(stamp(savedAt))})
            q.addBindValue(v);
        run(q);
        const QString insertPerson = QStringLiteral(
            "INSERT INTO BILDIRIMKISI (BILDIRIMKISIID,BILDIRIMID,MID,ODANO,GELIS) VALUES (?,?,?,?,?)");
        db.notify(insertPerson);
        q.prepare(insertPerson);
        // Persons are written only when the list has at least 25 columns, which the col… indices
        // read. Otherwise the file row stands alone, though KISISAYI still counts the list's
        // records.
        if (qkb.fieldCount() >= 25) {
            for (int r = 0; r < qkb.recordCount(); ++r) {
                const QDateTime arrival = variantDateTime(qkb.valueAt(r, colGelisTarihi));
                // Person ids continue from the MAX read above, one per row. For example, with a
                // MAX of 40 and three rows, they are 41, 42 and 43.
                q.addBindValue(++personId);
                q.addBindValue(id);
                q.addBindValue(qkb.valueAt(r, colMNO).toInt());
                q.addBindValue(qkb.valueAt(r, colVerilenOdaNo).toString());
                // A missing or unreadable arrival is stored as a NULL typed as text.
                q.addBindValue(arrival.isValid() ? QVariant(stamp(arrival))
                                                 : QVariant(QMetaType(QMetaType::QString)));
                run(q);
            }
        }
        q.finish();
        if (server) {
            if (!conn.commit())
                throw Error(QStringLiteral("Bildirim kaydı yazılamadı: ") +
                            TKestromDB::errorText(conn.lastError()));
        } else {
            db.execute(QStringLiteral("COMMIT"));
        }
        return id;
    } catch (...) {
        if (begun) {
            if (server)
                conn.rollback();
            else
                QSqlQuery(conn).exec(QStringLiteral("ROLLBACK"));
        }
        throw;
    }
}

void NotificationArchive::markSent(int fileId, const QDateTime& at) {
    ensureTables();
    // Nothing checks that the row exists; an unknown id updates no row and raises no error.
    m_session.DB.execute(QStringLiteral("UPDATE BILDIRIM SET GONDERIM=? WHERE BILDIRIMID=?"),
                         {stamp(at), fileId});
}

QList<ArchivedFile> NotificationArchive::files(int mid) {
    ensureTables();
    TKestromDB& db = m_session.DB;
    db.open();
    QString sql = QStringLiteral("SELECT ") + kFileColumns + QStringLiteral(" FROM BILDIRIM B");
    // An mid of 0 lists every file; any other value lists only the files with a person row for
    // that guest.
    if (mid != 0)
        sql += QStringLiteral(" WHERE B.BILDIRIMID IN (SELECT BILDIRIMID FROM BILDIRIMKISI WHERE MID=?)");
    sql += QStringLiteral(" ORDER BY B.BILDIRIMID DESC");
    db.notify(sql);
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    q.prepare(sql);
    if (mid != 0) q.addBindValue(mid);
    if (!q.exec())
        throw Error(QStringLiteral("Bildirim geçmişi okunamadı: ") + TKestromDB::errorText(q.lastError()));
    QList<ArchivedFile> list;
    while (q.next())
        list << fileOf(q);
    return list;
}

QList<ArchivedPerson> NotificationArchive::persons(int fileId) {
    ensureTables();
    TKestromDB& db = m_session.DB;
    db.open();
    const QString sql =
        QStringLiteral("SELECT K.MID,K.ODANO,K.GELIS,M.ADI,M.AD,M.SOYAD FROM BILDIRIMKISI K LEFT JOIN "
                       "MISAFIR M ON M.MID=K.MID WHERE K.BILDIRIMID=? ORDER BY K.BILDIRIMKISIID");
    db.notify(sql);
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    q.prepare(sql);
    q.addBindValue(fileId);
    if (!q.exec())
        throw Error(QStringLiteral("Bildirim geçmişi okunamadı: ") + TKestromDB::errorText(q.lastError()));
    QList<ArchivedPerson> list;
    while (q.next()) {
        // Named as the file names them: first name first when the register has both parts.
        const QString first = q.value(4).toString().trimmed(), last = q.value(5).toString().trimmed();
        list << ArchivedPerson{q.value(0).toInt(), q.value(1).toString(), variantDateTime(q.value(2)),
                               first.isEmpty() || last.isEmpty() ? q.value(3).toString()
                                                                 : first + u' ' + last};
    }
    return list;
}

NotificationArchive::State NotificationArchive::check(const ArchivedFile& file) {
    // This needs no database and does not call ensureTables. A path that is not a regular file
    // counts as Missing.
    if (!QFileInfo(file.path).isFile()) return State::Missing;
    try {
        QByteArray stated, computed;
        notification::verifyFile(file.path, &stated, &computed);
        // The computed digest is compared with the stored one without regard to letter case. An
        // Error from verifyFile also counts as Altered.
        return computed.compare(file.digest.toLatin1(), Qt::CaseInsensitive) == 0 ? State::Intact
                                                                                  : State::Altered;
    } catch (const Error&) {
        return State::Altered;
    }
}

QString NotificationArchive::stateText(State s) {
    switch (s) {
    case State::Intact:
        return QStringLiteral("Sağlam");
    case State::Missing:
        return QStringLiteral("Dosya Yok");
    case State::Altered:
        return QStringLiteral("Değiştirilmiş");
    }
    // This is reached only by a value outside the three states, and gives an empty text.
    return {};
}

NotificationArchive::Difference NotificationArchive::differenceToLast(const TDDSet& qkb) {
    Difference d;
    // files() orders by id descending, so front() is the newest file. With no file at all, the
    // result stays empty and lastFile.id stays 0.
    const QList<ArchivedFile> all = files();
    if (all.isEmpty()) return d;
    d.lastFile = all.front();
    const QList<ArchivedPerson> before = persons(d.lastFile.id);
    QSet<QString> then;
    for (const ArchivedPerson& p : before)
        then.insert(personKey(p.mid, p.room));
    QSet<QString> now;
    // A list with fewer than 25 columns leaves now empty, so every person of the last file comes
    // out as a departure and there are no arrivals.
    if (qkb.fieldCount() >= 25) {
        for (int r = 0; r < qkb.recordCount(); ++r) {
            const int mid = qkb.valueAt(r, colMNO).toInt();
            const QString room = qkb.valueAt(r, colVerilenOdaNo).toString();
            now.insert(personKey(mid, room));
            // Keys pair guest and room, so a guest moved from room 101 to 105 shows as an arrival
            // in 105 and a departure from 101. A key repeated in the list is added as an arrival
            // each time.
            if (!then.contains(personKey(mid, room)))
                d.arrivals << ArchivedPerson{
                    mid, room, variantDateTime(qkb.valueAt(r, colGelisTarihi)),
                    QString(qkb.valueAt(r, colAdi).toString() + u' ' + qkb.valueAt(r, colSoyadi).toString())
                        .simplified()};
        }
    }
    for (const ArchivedPerson& p : before)
        if (!now.contains(personKey(p.mid, p.room))) d.departures << p;
    return d;
}

} // namespace tavio
