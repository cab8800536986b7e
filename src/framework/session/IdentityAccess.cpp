/*
 * Writes and reads the KIMLIKERISIM rows. record and entries both open the session's database and
 * first call ensureTable, which declares the table's columns once per connection in a run, so the
 * first access on a database creates or widens the table. record takes each row's number from the
 * table's current maximum inside the insert itself, and turns any failure into an error-log line
 * and a status notice. entries builds a filtered, sorted query and turns a failure into one
 * generic thrown error.
 */
#include "framework/session/IdentityAccess.h"

#include "framework/data/RowWriter.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TField.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace tavio::identityaccess {

namespace {

const QString kTable = QStringLiteral("KIMLIKERISIM");

// Creates the table, or the columns it lacks, once per database in a run.
void ensureTable(TFSDM& session) {
    static QSet<QString> ready;
    TKestromDB& db = session.DB;
    // The key joins the connection name and the connection string, so two connections with the
    // same name but different targets are each checked.
    const QString key = db.connectionName() + u'\n' + db.connectionString();
    if (ready.contains(key)) return;
    TDDSet ds;
    ds.connection = &db;
    ds.eTableName = kTable;
    // EnsureTableFields reopens the set when it ends; this filter keeps that reopening from
    // reading any row.
    ds.eFilter = QStringLiteral("1=0");
    ds.defineField(QStringLiteral("ZAMAN"), FieldType::DateTime);
    ds.defineField(QStringLiteral("KULLANICI"), FieldType::String, 15);
    ds.defineField(QStringLiteral("BILGISAYAR"), FieldType::String, 50);
    ds.defineField(QStringLiteral("ISLEM"), FieldType::String, 20);
    ds.defineField(QStringLiteral("MID"), FieldType::Integer);
    ds.defineField(QStringLiteral("RAPOR"), FieldType::String, 100);
    session.EnsureTableFields(ds);
    // The key is added only after EnsureTableFields returns, so a throw leaves it out and the next
    // call tries again.
    ready.insert(key);
}

} // namespace

QString kindText(Kind kind) {
    switch (kind) {
    case Kind::Record:
        return QStringLiteral("Kimlik Sayfası");
    case Kind::ListOutput:
        return QStringLiteral("Liste Çıktısı");
    case Kind::Lookup:
        return QStringLiteral("Kimlik Sorgusu");
    }
    return {};
}

bool holdsIdentityData(const QString& table) {
    static const QStringList tables = {QStringLiteral("MISAFIR"), QStringLiteral("CIN"),
                                       QStringLiteral("COUT"), QStringLiteral("RES"),
                                       QStringLiteral("REZKISI")};
    // unbracketed lets "[MISAFIR]" match as well as "MISAFIR", and the comparison also ignores
    // case, so "misafir" matches too.
    return tables.contains(SqlDialect::unbracketed(table), Qt::CaseInsensitive);
}

void record(TFSDM& session, Kind kind, qint64 mid, const QString& what) {
    TKestromDB& db = session.DB;
    try {
        db.open();
        ensureTable(session);
        // The number is taken in the same statement; SQL Server holds the range until it is written.
        const QString lockHint = db.isSqlite() ? QString() : QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)");
        // The number is COALESCE(MAX)+1: on an empty table MAX is NULL, so the first row gets 1,
        // and with rows up to 41 the next gets 42. Each text is cut to the width ensureTable
        // declares: 15 for the user, 50 for the computer, 100 for the report.
        db.execute(
            QStringLiteral("INSERT INTO KIMLIKERISIM (KIMLIKERISIMID,ZAMAN,KULLANICI,BILGISAYAR,ISLEM,MID,"
                           "RAPOR) SELECT COALESCE(MAX(KIMLIKERISIMID),0)+1,?,?,?,?,?,? FROM KIMLIKERISIM") +
                lockHint,
            {RowWriter::storedForm(db, QDateTime::currentDateTime()), session.UserCode.left(15),
             session.ComputerName.left(50), kindText(kind), mid, what.left(100)});
    } catch (const Error& e) {
        // The error is caught here, so record never throws to its caller. The log keeps the
        // database's text, while the status bar shows only a short notice.
        session.AppendErrorLog(QStringLiteral("Kimlik erişim kaydı yazılamadı: ") + e.message());
        session.ShowStatus(QStringLiteral("Kimlik erişim kaydı yazılamadı; ayrıntı hata kaydında."));
    }
}

QList<Entry> entries(TFSDM& session, qint64 mid, const QString& user) {
    TKestromDB& db = session.DB;
    QList<Entry> out;
    try {
        db.open();
        ensureTable(session);
        // WHERE 1=1 lets each optional filter below be appended as " AND ..." whatever came before
        // it.
        QString sql =
            QStringLiteral("SELECT ZAMAN,KULLANICI,BILGISAYAR,ISLEM,MID,RAPOR FROM KIMLIKERISIM WHERE 1=1");
        QVariantList binds;
        if (mid > 0) {
            sql += QStringLiteral(" AND MID=?");
            binds << mid;
        }
        // The user is trimmed both for the test and for the bound value, so " ADMIN " matches rows
        // stored as "ADMIN".
        if (!user.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND KULLANICI=?");
            binds << user.trimmed();
        }
        // KIMLIKERISIMID breaks ties between rows of the same moment, the higher number first.
        sql += QStringLiteral(" ORDER BY ZAMAN DESC, KIMLIKERISIMID DESC");
        db.notify(sql);
        QSqlQuery q(db.database());
        q.setForwardOnly(true);
        // Values are bound in the order their ? marks were appended. A failed prepare is reported
        // through the same throw as a failed exec.
        bool ok = q.prepare(sql);
        for (const QVariant& v : binds)
            q.addBindValue(v);
        if (!ok || !q.exec()) throw Error(TKestromDB::errorText(q.lastError()));
        while (q.next())
            out.append({variantDateTime(q.value(0)), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), q.value(4).toLongLong(), q.value(5).toString()});
    } catch (const Error& e) {
        // The database's own text goes only to the error log; the caller gets a fixed Turkish
        // sentence.
        session.AppendErrorLog(e.message());
        throw Error(QStringLiteral("Kimlik erişim kayıtları okunamadı; ayrıntı hata kaydındadır."));
    }
    return out;
}

} // namespace tavio::identityaccess
