#pragma once
// The program's command line: home folder, database arguments and the batch modes.
#include <QString>
#include <QStringList>

namespace tavio {

struct CommandLine {
    QString home;               // --home DIR (empty: TAVIO_HOME or the default)
    QStringList databaseArgs;   // a database file, or SQL Server's database, server, login, password
    bool initDb = false;        // --init-db
    int demoRooms = -1;         // --demo ROOMS
    bool notify = false;        // --notify
    QString out;                // --out FILE
    QString now;                // --now "YYYY-MM-DD HH:MM:SS"
    QString verifyFile;         // --verify FILE
    QString report;             // --report NAME (a template under Tsr/)
    QString sql;                // --sql STATEMENT (the report's rows)
    bool help = false;
    QString error;              // set when the arguments are not understood

    bool batch() const { return initDb || notify || !verifyFile.isEmpty() || !report.isEmpty() || help; }
};

CommandLine parseCommandLine(const QStringList& args);  // args without the program name
QString usageText();

} // namespace tavio
