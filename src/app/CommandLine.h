#pragma once
// The program's command line: home folder, database arguments and the batch modes.
#include <QString>
#include <QStringList>

namespace tavio {

struct CommandLine {
    QString home;             // --home DIR (empty: TAVIO_HOME or the default)
    QStringList databaseArgs; // a database file, or SQL Server's database, server, login, password
    bool initDb = false;      // --init-db
    int demoRooms = -1;       // --demo ROOMS
    bool notify = false;      // --notify
    QString out;              // --out FILE
    QString now;              // --now "YYYY-MM-DD HH:MM:SS"
    bool check = false;       // --notify --check: a dry run
    bool send = false;        // --notify --send: start the sending client after saving
    bool replace = false;     // --notify --out FILE --replace: an existing FILE may be replaced
    QString verifyFile;       // --verify FILE
    QString report;           // --report NAME (a template of Tsr/)
    QString sql;              // --sql "STATEMENT"
    QStringList conditions; // --kosul "FIELD=FIRST..LAST" (repeated): run Rpr/NAME as the filter screen does
    bool installTimers = false; // --install-timers
    bool backup = false;        // --backup [FILE]
    QString backupFile;         // the copy's file (empty: Yedek/ with the moment in its name)
    QString restoreFile;        // --restore FILE
    bool mrz = false;           // --mrz [LINE...]: the lines are in databaseArgs, else on stdin
    QString copyTarget;         // --copy-db TARGET: an ini file naming a PostgreSQL database, or
                                // "host=... port=... dbname=... user=..."
    bool anonymise = false;     // --anonymise: the end of old guests' identity data
    bool dryRun = false;        // --anonymise --dry-run: only say what would go
    bool help = false;
    bool version = false; // --version
    QString error;        // set when the arguments are not understood

    bool batch() const {
        return initDb || notify || !verifyFile.isEmpty() || !report.isEmpty() || help || version ||
               installTimers || mrz || backup || !restoreFile.isEmpty() || !copyTarget.isEmpty() || anonymise;
    }
};

CommandLine parseCommandLine(const QStringList& args); // args without the program name
QString usageText();
QString versionText(); // "tavio-pdkb 1.2"

} // namespace tavio
