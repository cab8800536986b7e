// The log rows of the session, the error log file, access tracking and the schema upgrade steps.
#include "framework/data/SqlDialect.h"
#include "framework/data/TKestromDB.h"
#include "framework/session/Schema.h"
#include "framework/session/ServerCopy.h"
#include "framework/session/SettingsHelpers.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace tavio {

// Builds the LOG insert as literal SQL text. Both kinds of quote are removed from the change
// before it is cut to 100 characters. The user column is the first 5 characters of the user code
// with the first 8 of the computer name in parentheses, so KASIYER1 on RESEPSIYON01 gives
// "KASIY(RESEPSIY)". A failed insert is only shown as a message, so logging never stops the action
// being logged.
void TFSDM::WriteLog(const QString& table, const QString& recordNo, const QString& action,
                     const QString& change) {
    QString x = change;
    x.remove(u'\'');
    x.remove(u'"');
    x = x.left(100);
    const QString a = action.left(25);
    try {
        DB.execute(
            QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[TABLE],[USER],ISLEM,KAYITNO,DEGISIKLIK) VALUES  (") +
            SQLDate(QDate::currentDate()) + u',' + QuoteSQL(longTime(QTime::currentTime())) + u',' +
            QuoteSQL(table) + u',' +
            QuoteSQL(QString(UserCode.left(5) + u'(' + ComputerName.left(8) + u')')) + u',' + QuoteSQL(a) +
            u',' + QuoteSQL(recordNo) + u',' + QuoteSQL(x) + u')');
    } catch (const Error& e) {
        ShowMessage(e.message());
    }
}

void TFSDM::ReportError(const QString& text) {
    // A failure while reading the error settings must not report itself again.
    if (m_inReportError) {
        AppendErrorLog(text);
        return;
    }
    // The flag is cleared before anything is shown, so only the two config reads are guarded
    // against reporting themselves.
    m_inReportError = true;
    // Both settings default to "1": with no config entry an error is both shown and kept.
    const bool show = ReadConfig(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"),
                                 QStringLiteral("1")) == QLatin1String("1");
    const bool keep = ReadConfig(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"),
                                 QStringLiteral("1")) == QLatin1String("1");
    m_inReportError = false;
    if (show) ShowError(text);
    if (keep) AppendErrorLog(text);
}

void TFSDM::AppendErrorLog(const QString& text) {
    const QString folder = homePath(QStringLiteral("Errors"));
    // The folder is made private before the file is touched, and the file itself is made private
    // after each write.
    ensurePrivateFolder(folder);
    const QString path = homePath(QStringLiteral("Errors/ErrorLog.Txt"));
    const QString day = shortDate(QDate::currentDate());
    // Any failure to read or write the ini file lands in the catch below. It moves the whole file
    // aside under a name prefixed with the day.
    try {
        IniFile log(path);
        // Entries of the same second and user get a running number, so none replaces another.
        const QString base = longTime(QTime::currentTime()) + QStringLiteral(" : ") + UserCode;
        QString key = base;
        // With "<time> : AYSE" and "<time> : AYSE (2)" already in today's section, the loop stops
        // at n = 3 and writes under "<time> : AYSE (3)".
        for (int n = 2; log.hasKey(day, key); ++n)
            key = base + QStringLiteral(" (") + QString::number(n) + u')';
        log.writeString(day, key, text);
        makePrivateFile(path);
    } catch (...) {
        // The next entry starts a new file.
        QFile::rename(path, QDir(folder).filePath(day + QStringLiteral("ErrorLog.Txt")));
    }
}

void TFSDM::TrackAccess(const QString& status) {
    // Only SQL Server databases are tracked; other engines return at once.
    if (!IsSqlServer) return;
    ensureAccessTable();
    QString id;
    // With "Erisimleri izle" set to anything but "1", id stays empty, so every user's access is
    // kept in the single row with USERID 0.
    if (ReadConfig(QStringLiteral("Sistem"), QStringLiteral("Erisimleri izle"), QStringLiteral("1")) ==
        QLatin1String("1"))
        id = SQLLookup(QStringLiteral("SELECT USERID FROM [USER] WHERE KODU=") + QuoteSQL(UserCode));
    // Numbers go behind a literal 0, so an empty id becomes 0. Only digits may follow it.
    static const auto digitsOnly = [](const QString& s) {
        QString d;
        for (QChar c : s)
            if (c.isDigit()) d += c;
        return d;
    };
    id = digitsOnly(id);
    // The branch is filtered the same way, so an empty SUBEID is written as 0.
    const QString branch = digitsOnly(DB.eSUBEID);
    const QDateTime now = QDateTime::currentDateTime();
    // Each user has one ERISIM row: an existing row gets the new moment, branch and status, and
    // otherwise a row is inserted. For example, id "12" makes the test USERID=012, which the
    // server reads as 12.
    if (OpenSQL(QStringLiteral("SELECT * FROM ERISIM WHERE USERID=0") + id))
        RunSQLW(QStringLiteral("UPDATE ERISIM SET TARIH=") + SQLDate(now.date()) + QStringLiteral(",SAAT=") +
                SQLTime(now.time()) + QStringLiteral(",SUBEID=0") + branch + QStringLiteral(",STATU=") +
                QuoteSQL(status) + QStringLiteral(" WHERE USERID=0") + id);
    else
        RunSQLW(QStringLiteral("INSERT INTO ERISIM (USERID,TARIH,SAAT,SUBEID,STATU) VALUES (0") + id + u',' +
                SQLDate(now.date()) + u',' + SQLTime(now.time()) + QStringLiteral(",0") + branch + u',' +
                QuoteSQL(status) + QStringLiteral(") "));
}

void AddUserIdColumn(TFSDM& session) {
    // Only on SQL Server; the new column numbers itself from 1 for each row.
    if (session.IsSqlServer)
        session.RunSQL(QStringLiteral("ALTER TABLE dbo.[USER] ADD USERID int NOT NULL IDENTITY (1, 1)"));
}

namespace {

// Whether a failed upgrade statement is said on this computer (else only logged).
bool loudUpgrades(TFSDM& session) {
    // Read from this station's own settings with the default "0", so by default a failed upgrade
    // statement is only logged.
    return session.ReadStationConfig(QStringLiteral("Database Islemleri"),
                                     QStringLiteral("Teknik Hata Mesajlarini Uyar"),
                                     QStringLiteral("0")) == QLatin1String("1");
}

} // namespace

void TFSDM::CreateTableOnce(const QString& table, const QString& keyColumn, const QString& definitions) {
    if (!IsSqlServer) return;
    RunOnce(*this, QStringLiteral("Guncelleme YeniTablolar"), table + QStringLiteral(" Olusturuldu"), [&] {
        const bool loud = loudUpgrades(*this);
        const auto run = [&](const QString& sql) { loud ? RunSQLW(sql) : RunSQL(sql); };
        const QChar tab = u'\t';
        // definitions is appended after "( " and nothing is added to close it, so the caller's
        // text must end the column list with its own ")".
        run(QStringLiteral("if not exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[") +
            table + QStringLiteral("]') and OBJECTPROPERTY(id, N'IsUserTable') = 1) CREATE TABLE [dbo].") +
            table + QStringLiteral(" ( ") + definitions);
        // The key column gets both a clustered primary key PK_<table> and a unique index
        // IX_<table>. This statement runs even when the table already existed, and its failure
        // takes the same loud or quiet path as the create.
        run(QStringLiteral("ALTER TABLE [dbo].[") + table +
            QStringLiteral("] WITH NOCHECK ADD CONSTRAINT [PK_") + table +
            QStringLiteral("] PRIMARY KEY  CLUSTERED ") + tab + QStringLiteral("( [") + keyColumn +
            QStringLiteral("] )  ON [PRIMARY] ,") + tab + QStringLiteral("CONSTRAINT [IX_") + table +
            QStringLiteral("] UNIQUE  NONCLUSTERED ") + tab + u'(' + tab + tab + u'[' + keyColumn +
            QStringLiteral("] ") + tab + QStringLiteral(")  ON [PRIMARY] "));
    });
}

void TFSDM::AddColumnOnce(const QString& table, const QString& column, const QString& type) {
    if (!IsSqlServer) return;
    RunOnce(*this, QStringLiteral("Guncelleme YeniAlanlar"),
            table + u' ' + column + QStringLiteral(" Eklendi"), [&] {
                // The NOT EXISTS test on column and table name leaves a database that already has
                // the column unchanged.
                const QString sql =
                    QStringLiteral(
                        "IF NOT EXISTS (SELECT * FROM SYSCOLUMNS INNER JOIN SYSOBJECTS ON SYSOBJECTS.id = "
                        "SYSCOLUMNS.id  WHERE SYSCOLUMNS.NAME = ") +
                    QuoteSQL(column) + QStringLiteral(" AND SYSOBJECTS.name = ") + QuoteSQL(table) +
                    QStringLiteral(")  ALTER TABLE [") + table + QStringLiteral("] ADD ") + column + u' ' +
                    type;
                loudUpgrades(*this) ? RunSQLW(sql) : RunSQL(sql);
            });
}

void TFSDM::completeNationalities() {
    // Once per database: the countries of the list that the table lacks are added; rows the
    // hotel has, edited or its own, stay as they are.
    if (DB.readOnly()) return;
    // begun records whether a transaction is open, so the catch rolls back only one that was
    // started and not yet committed.
    bool begun = false;
    try {
        RunOnce(*this, QStringLiteral("Uyruk Guncelleme"), QStringLiteral("ISO 3166 Listesi Eklendi"), [&] {
            DB.open();
            QSet<QString> present;
            {
                QSqlQuery query(DB.database());
                query.setForwardOnly(true);
                // Codes read from the table are trimmed and upper-cased, so " de " counts as
                // present for a list code "DE". The list's own codes are compared as they stand.
                if (!query.exec(QStringLiteral("SELECT KODU FROM UYRUK")))
                    throw Error(TKestromDB::errorText(query.lastError()));
                while (query.next())
                    present.insert(query.value(0).toString().trimmed().toUpper());
            }
            // If the driver refuses a transaction, begun stays false and each insert stands on its
            // own.
            begun = DB.database().transaction();
            for (const schema::Nationality& n : schema::nationalities())
                if (!present.contains(n.code))
                    DB.execute(QStringLiteral("INSERT INTO UYRUK (KODU, ADI) VALUES (?, ?)"),
                               {n.code, n.name});
            if (begun && !DB.database().commit())
                throw Error(TKestromDB::errorText(DB.database().lastError()));
            begun = false;
        });
    } catch (const Error& e) {
        if (begun) DB.database().rollback();
        // Any error, whether from reading UYRUK, an insert or the commit, is only logged, and the
        // caller goes on.
        AppendErrorLog(QStringLiteral("Uyruk listesi tamamlanamadı: ") + e.message());
    }
}

namespace {

// Column type for a field, in the session's dialect; empty when the kind has none.
QString columnType(const TField& f, bool sqlServer) {
    switch (f.dataType()) {
    case FieldType::String:
        // A String field of size 0 or less becomes NVarChar (50), while size 30 gives NVarChar
        // (30). Every integer kind shares INTEGER, and kinds with no case get an empty type, which
        // the caller reports and skips.
        return QStringLiteral("NVarChar (") + QString::number(f.size() > 0 ? f.size() : 50) + u')';
    case FieldType::Memo:
        return QStringLiteral("NText");
    case FieldType::Blob:
        return sqlServer ? QStringLiteral("IMAGE") : QStringLiteral("BLOB");
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
        return QStringLiteral("INTEGER");
    case FieldType::Float:
    case FieldType::Currency:
        return QStringLiteral("FLOAT");
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return QStringLiteral("DATETIME");
    case FieldType::Boolean:
        return QStringLiteral("BIT");
    default:
        return {};
    }
}

} // namespace

// Makes the table of ds hold a column for each declared data field. A missing table is first
// created with only a key column named <table>ID. The existing columns are then compared by name,
// ignoring case, and each missing one is added. ds is closed and reopened at the end so it sees
// the new columns.
void TFSDM::EnsureTableFields(TDDSet& ds) {
    QString table = ds.eTableName;
    if (table.isEmpty()) return;
    std::vector<TField*> wanted;
    for (TField* f : ds.declaredDataFields())
        wanted.push_back(f);
    if (wanted.empty()) return;
    // Brackets are stripped, so "[KIMLIKERISIM]" and "KIMLIKERISIM" name the same table, and its
    // key column becomes KIMLIKERISIMID.
    const QString plain = SqlDialect::unbracketed(table);
    // A missing table is created with a single key column.
    if (!DB.tableExists(plain)) {
        if (IsSqlServer) {
            RunSQL(QStringLiteral("CREATE TABLE [dbo].[") + plain + QStringLiteral("] ( [") + plain +
                   QStringLiteral("ID] [int] NOT NULL ) ON [PRIMARY]"));
            RunSQL(QStringLiteral("ALTER TABLE [dbo].[") + plain +
                   QStringLiteral("] WITH NOCHECK ADD CONSTRAINT [PK_") + plain +
                   QStringLiteral("] PRIMARY KEY CLUSTERED ([") + plain +
                   QStringLiteral("ID])  ON [PRIMARY]"));
        } else {
            RunSQL(QStringLiteral("CREATE TABLE [") + plain + QStringLiteral("] ( [") + plain +
                   QStringLiteral("ID] INTEGER NOT NULL PRIMARY KEY )"));
        }
    }
    q.close();
    q.eTableName = plain;
    q.eTop.clear();
    q.commandText.clear();
    // The filter 1=0 opens the table with no rows, so only its field names are read.
    q.eFilter = QStringLiteral("1=0");
    try {
        q.open();
    } catch (const Error& e) {
        // The question is only asked and its answer is not used. When the open failed, have is
        // empty, so every declared field is then tried as a new column.
        AskYesNo(q.commandText + Translate(QStringLiteral(" : Belirtilen Table Yok Yaratılsın mı ?")) +
                 u'\r' + e.message());
    }
    const QStringList have = q.active() ? q.fieldNames() : QStringList();
    q.close();
    q.eTableName.clear();
    q.eFilter.clear();
    for (TField* f : wanted) {
        if (have.contains(f->fieldName(), Qt::CaseInsensitive)) continue;
        QString type = columnType(*f, IsSqlServer);
        // For PostgreSQL the SQL Server style type is passed through servercopy::serverType before
        // use.
        if (DB.isPostgres() && !type.isEmpty()) type = servercopy::serverType(type);
        if (type.isEmpty()) {
            ShowMessage(Translate(QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :")) + f->fieldName());
            continue;
        }
        RunSQL3(QStringLiteral("ALTER TABLE [") + plain + QStringLiteral("] ADD ") + f->fieldName() + u' ' +
                type);
    }
    // Reopening lets ds see the columns just added.
    ds.close();
    ds.open();
}

} // namespace tavio
