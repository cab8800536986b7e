/*
 * Reads the schema scripts and the nationality list built into the program's resources and turns
 * them into statements and lists. readResource registers the resources before every read. The
 * SQLite and PostgreSQL scripts are cut at semicolons by splitStatements and run in one
 * transaction by createSchema. The SQL Server script is cut at GO lines by scriptBatches, after
 * the company code replaces OTELADI. nationalities and sqliteColumns return plain lists read from
 * the resource file and from SQLite's table information.
 */
#include "framework/session/Schema.h"

#include "platform/Errors.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// Q_INIT_RESOURCE declares the resource's init function, so it must be used outside a namespace.
static void registerTavioResources() { Q_INIT_RESOURCE(tavio); }

namespace tavio::schema {

namespace {

QString readResource(const QString& path) {
    // Registering first lets any reader below be the first to touch the resources.
    initResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Program içindeki dosya okunamadı: ") + path);
    return QString::fromUtf8(file.readAll());
}

bool isOpenTrigger(const QString& statement) {
    static const QRegularExpression trigger(QStringLiteral("^\\s*CREATE\\s+TRIGGER\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(QStringLiteral("\\bEND\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
    // A CREATE TRIGGER text that does not yet end in END is still inside its body, so the next
    // semicolon belongs to it.
    return trigger.match(statement).hasMatch() && !end.match(statement).hasMatch();
}

// Splits SQL text at ";" outside quotes, brackets and "--" comments; comments are dropped.
QStringList splitStatements(const QString& text) {
    QStringList statements;
    QString current;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'-' && i + 1 < n && text.at(i + 1) == u'-') {
            while (i < n && text.at(i) != u'\n')
                ++i;
            // A newline replaces the dropped comment, so the lines before and after it stay apart.
            current += u'\n';
            continue;
        }
        if (c == u'$' && i + 1 < n && text.at(i + 1) == u'$') {
            // A PostgreSQL function body, kept whole up to its closing "$$".
            const qsizetype close = text.indexOf(QLatin1String("$$"), i + 2);
            // Without a closing "$$", the rest of the text is taken as the body.
            const qsizetype end = close < 0 ? n : close + 2;
            current += QStringView(text).mid(i, end - i);
            i = end - 1;
            continue;
        }
        // Inside quotes or brackets, no ";", "--" or "$$" is looked at, so VALUES ('a;b') stays in
        // one statement.
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            current += c;
            for (++i; i < n; ++i) {
                current += text.at(i);
                if (text.at(i) == close) {
                    // A doubled quote stands for one quote inside the literal.
                    if (close != u']' && i + 1 < n && text.at(i + 1) == close) {
                        current += text.at(++i);
                        continue;
                    }
                    break;
                }
            }
            continue;
        }
        if (c == u';') {
            // The statements of a trigger's body stay with their CREATE TRIGGER up to its END.
            if (isOpenTrigger(current)) {
                current += c;
                continue;
            }
            const QString s = current.trimmed();
            if (!s.isEmpty()) statements << s;
            current.clear();
            continue;
        }
        current += c;
    }
    const QString rest = current.trimmed();
    // A last statement without a ";" is kept too.
    if (!rest.isEmpty()) statements << rest;
    return statements;
}

bool isValidCompanyCode(const QString& code) {
    // Only letters, digits and underscores, at most 100 characters, are allowed, because the code
    // is pasted into the SQL Server script as plain text.
    if (code.isEmpty() || code.size() > 100) return false;
    for (const QChar c : code) {
        if (!c.isLetterOrNumber() && c != u'_') return false;
    }
    return true;
}

} // namespace

void initResources() {
    // The static's initializer runs once, so the resource is registered a single time however
    // often this is called.
    static const bool registered = (registerTavioResources(), true);
    Q_UNUSED(registered);
}

QStringList sqliteStatements() {
    return splitStatements(readResource(QStringLiteral(":/schema/sqlite.sql")));
}

QStringList postgresStatements() {
    return splitStatements(readResource(QStringLiteral(":/schema/postgresql.sql")));
}

void createSqliteSchema(QSqlDatabase& db) { createSchema(db, sqliteStatements()); }

void createPostgresSchema(QSqlDatabase& db) { createSchema(db, postgresStatements()); }

void createSchema(QSqlDatabase& db, const QStringList& statements) {
    // All statements run in one transaction. Any failure rolls back everything done so far, and
    // the error carries the database's text and the first line of the failing statement.
    if (!db.isOpen()) throw Error(QStringLiteral("Veritabanı açık değil; şema oluşturulamadı."));
    if (!db.transaction())
        throw Error(QStringLiteral("Veritabanı şeması oluşturulamadı: ") + db.lastError().text());
    for (const QString& statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            const QString message = query.lastError().text();
            query.finish();
            db.rollback();
            throw Error(QStringLiteral("Veritabanı şeması oluşturulamadı: ") + message + u'\n' +
                        statement.section(u'\n', 0, 0));
        }
    }
    if (!db.commit()) {
        const QString message = db.lastError().text();
        db.rollback();
        throw Error(QStringLiteral("Veritabanı şeması oluşturulamadı: ") + message);
    }
}

QString sqlServerScript() { return readResource(QStringLiteral(":/DB/dbscript.sql")); }

QStringList scriptBatches(const QString& script, const QString& companyCode) {
    const QString code = companyCode.trimmed();
    if (!isValidCompanyCode(code))
        throw Error(QStringLiteral("Şirket kodu boş olmamalı; boşluk veya noktalama işareti içermemelidir."));
    QStringList batches;
    QStringList collected;
    const QStringList lines = script.split(u'\n');
    for (QString line : lines) {
        // Carriage returns are chopped, so a script with CRLF line ends splits the same way.
        if (line.endsWith(u'\r')) line.chop(1);
        line.replace(QStringLiteral("OTELADI"), code);
        // A line starting with GO closes the batch gathered so far and is not kept itself. Lines
        // after the last GO are not returned.
        if (line.startsWith(QStringLiteral("GO"))) {
            batches << collected.join(u'\n');
            collected.clear();
        } else {
            collected << line;
        }
    }
    return batches;
}

QStringList sqlServerBatches(const QString& companyCode) {
    return scriptBatches(sqlServerScript(), companyCode);
}

QList<Nationality> nationalities() {
    QList<Nationality> list;
    const QStringList lines = readResource(QStringLiteral(":/data/nationalities.txt")).split(u'\n');
    for (const QString& line : lines) {
        // Blank lines and lines starting with # are skipped. Every other line must hold a code, a
        // tab and then the name; a line with no tab, or with a tab at its start, throws.
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
        const int tab = line.indexOf(u'\t');
        if (tab <= 0) throw Error(QStringLiteral("Uyruk listesinde hatalı satır: ") + line);
        list.append({line.left(tab).trimmed(), line.mid(tab + 1).trimmed()});
    }
    return list;
}

QList<ColumnInfo> sqliteColumns(QSqlDatabase& db, const QString& table) {
    QList<ColumnInfo> columns;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"));
    query.addBindValue(table);
    if (!query.exec())
        throw Error(QStringLiteral("Tablo yapısı okunamadı: ") + table + u' ' + query.lastError().text());
    while (query.next())
        columns.append({query.value(0).toString(), query.value(1).toString()});
    return columns;
}

} // namespace tavio::schema
