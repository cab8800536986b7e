#pragma once
// Moving a hotel from the embedded database to the shared PostgreSQL server: every table, every
// row and the counters, in one transaction on the server, then checked table by table.
#include <QList>
#include <QString>
#include <functional>

namespace tavio::servercopy {

// What was copied into one table and what the check after the copy found.
struct TableCopy {
    QString table;
    qint64 sourceRows = 0;
    qint64 targetRows = 0;
    QString sourceChecksum, targetChecksum;
    bool matches() const { return sourceRows == targetRows && sourceChecksum == targetChecksum; }
};

// Told after each table with the table's name and the rows copied so far in all.
using Progress = std::function<void(const QString& table, qint64 rows)>;

// Copies the embedded database file into the PostgreSQL database of connectionString. The
// server's tables are made first when it has none; a table or column the file has beyond them
// (added by an older or newer program) is made too. Refused, with nothing changed, when any
// table on the server already holds rows. Rows are copied in one transaction with the server's
// own bulk load; identity columns continue after the copied numbers. The file is only read.
// Afterwards every table's row count and checksum (an order-free sum of each row's digest over
// its values in a common form) are read again on both sides and returned. Throws Error with a
// Turkish message.
QList<TableCopy> copyToServer(const QString& databaseFile, const QString& connectionString,
                              const Progress& progress = {});

// The server type of a column type declared in the embedded database (NVARCHAR(30) ->
// VARCHAR(30), DATETIME -> TIMESTAMP(0), BIT -> SMALLINT, FLOAT -> DOUBLE PRECISION ...).
QString serverType(const QString& declaredType);

} // namespace tavio::servercopy
