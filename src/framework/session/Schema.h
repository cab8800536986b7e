#pragma once
// The database schema: the embedded SQLite schema and the SQL Server script that creates a new
// company database, both compiled into the program.
#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace tavio::schema {

// Makes sure the compiled-in resource files are registered (needed when linked statically);
// the functions below call it themselves.
void initResources();

// The statements of ":/schema/sqlite.sql", comments removed, one statement per entry, without
// the closing ";" (a trigger with its whole body).
QStringList sqliteStatements();

// Creates every table, index, view and trigger on an open QSQLITE connection, in one transaction.
// Objects that exist already are left as they are. Throws tavio::Error with the driver's text
// when a statement fails; nothing is created then.
void createSqliteSchema(QSqlDatabase& db);

// The statements of ":/schema/postgresql.sql", cut the same way (a function body between "$$"
// marks stays whole), and the schema they make on an open QPSQL connection, in one transaction.
QStringList postgresStatements();
void createPostgresSchema(QSqlDatabase& db);
// Runs statements in one transaction; throws tavio::Error naming the failing statement.
void createSchema(QSqlDatabase& db, const QStringList& statements);

// The text of ":/DB/dbscript.sql": the SQL Server script with "GO" batch separators and the
// placeholder OTELADI for the company code.
QString sqlServerScript();

// The batches of the SQL Server script for a company code, cut the way the program runs the
// script: the placeholder replaced on every line, a line beginning with "GO" ends a batch,
// lines after the last "GO" line are dropped. Throws tavio::Error when the code is empty or
// holds anything but letters, digits and "_".
QStringList sqlServerBatches(const QString& companyCode);
// The same cut of any script text (the copy of the script in the home folder).
QStringList scriptBatches(const QString& script, const QString& companyCode);

// A nationality of the list every database starts with (":/data/nationalities.txt").
struct Nationality {
    QString code;
    QString name;
};
QList<Nationality> nationalities();

struct ColumnInfo {
    QString name;
    QString declaredType;
};

// Columns of a table or view in declaration order (PRAGMA table_info); empty when there is no
// such table.
QList<ColumnInfo> sqliteColumns(QSqlDatabase& db, const QString& table);

} // namespace tavio::schema
