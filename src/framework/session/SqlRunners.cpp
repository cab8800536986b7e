// Statement runners on the shared queries, with their error policies, the statement monitor
// and the statement trace.
#include "framework/data/SqlDialect.h"
#include "framework/session/ActionLog.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"

#include <QCoreApplication>
#include <QDateTime>

namespace tavio {

namespace {
// Chooses runOnDataSet's time limit and error policy: RunnerW and Runner23 run under the setting's
// limit, RunnerL and RunnerPlain under the connection's own, and each kind surfaces a failure
// differently.
enum RunnerKind { RunnerW, RunnerPlain, RunnerL, Runner23 };

// The setting's text goes through QString::toInt, so text that is not a number gives 0 rather than
// the default of 300.
int readTimeout(TFSDM& s) {
    return s
        .ReadConfig(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("300"))
        .toInt();
}
} // namespace

bool TFSDM::isQueryText(const QString& sql) {
    // indexOf is case-sensitive and searches the whole text, so only a match at position 0 to 2
    // counts: "  SELECT" (i = 2) opens as a query, while "   SELECT" (i = 3) or "select" is
    // executed as a statement.
    const int i = sql.indexOf(QLatin1String("SELECT"));
    return i >= 0 && i <= 2;
}

void TFSDM::openInto(TDDSet& ds, const QString& sql) {
    // Closing first lets the shared dataset take new command text; open throws Error on failure,
    // which every caller catches.
    ds.close();
    ds.commandText = sql;
    ds.open();
}

void TFSDM::queryFailure(const QString& message, bool secondReport) {
    // A message holding "Bağlantı " is treated as a lost connection, so DB is closed instead of
    // reporting "Sorgu Çalışmadı".
    if (!message.contains(QStringLiteral("Bağlantı ")))
        ReportError(Translate(QStringLiteral("Sorgu Çalışmadı")) + QStringLiteral(" : ") + message);
    else
        DB.close();
    if (secondReport) ReportError(message);
}

bool TFSDM::runOnDataSet(TDDSet& ds, const QString& sql, int kind) {
    BusyScope busy;
    const bool query = isQueryText(sql);
    if (query) {
        // The shared dataset's own limit is saved and restored on success and on failure, so the
        // setting's limit never stays on q, q2 or q3 for later runs.
        const int saved = ds.commandTimeout;
        if (kind == RunnerW || kind == Runner23) ds.commandTimeout = readTimeout(*this);
        try {
            openInto(ds, sql);
            ds.commandTimeout = saved;
            return true;
        } catch (const Error& e) {
            ds.commandTimeout = saved;
            switch (kind) {
            case RunnerW:
            case RunnerL:
                queryFailure(e.message(), true);
                break;
            case RunnerPlain:
                break;
            default:
                ShowInfo(Translate(QStringLiteral("Sorgu Çalışmadı")) + QStringLiteral(" : ") + e.message());
            }
            return false;
        }
    }
    // Only statements are traced; queries returned above before reaching this point.
    if (SqlTraceOn) traceStatement(sql);
    const int saved = DB.commandTimeout();
    if (kind == RunnerW || kind == Runner23) DB.setCommandTimeout(readTimeout(*this));
    try {
        DB.execute(sql);
        DB.setCommandTimeout(saved);
        return true;
    } catch (const Error& e) {
        // The connection's limit is restored before the error policy runs, so a rethrown Error
        // leaves DB as it was.
        DB.setCommandTimeout(saved);
        switch (kind) {
        case RunnerW:
        case RunnerL:
            ReportError(e.message() + u' ' + sql);
            return false;
        case RunnerPlain:
            ShowStatus(e.message(), 0);
            return false;
        default:
            throw;
        }
    }
}

bool TFSDM::RunSQLW(const QString& sql) { return runOnDataSet(q, sql, RunnerW); }
bool TFSDM::RunSQL(const QString& sql) { return runOnDataSet(q, sql, RunnerPlain); }
bool TFSDM::RunSQLL(const QString& sql) { return runOnDataSet(qL, sql, RunnerL); }
bool TFSDM::RunSQL2(const QString& sql) { return runOnDataSet(q2, sql, Runner23); }
bool TFSDM::RunSQL3(const QString& sql) { return runOnDataSet(q3, sql, Runner23); }

// Opens a SELECT into a shared query; true when it returned a row. A failure goes through the
// first half of the query-failure rule, or to the status bar when quiet.
bool TFSDM::rowTest(TDDSet& ds, const QString& sql, bool quiet) {
    try {
        openInto(ds, sql);
        // The dataset stays open on its result, so the caller can read the rows it found.
        return !ds.isEmpty();
    } catch (const Error& e) {
        if (quiet)
            ShowStatus(e.message(), 0);
        else
            queryFailure(e.message(), false);
        return false;
    }
}

bool TFSDM::OpenSQL(const QString& sql) { return rowTest(qRapor, sql, false); }
bool TFSDM::OpenSQL2(const QString& sql) { return rowTest(qRapor2, sql, false); }
bool TFSDM::OpenSQLDate(const QString& sql) { return rowTest(qRaporTarih, sql, false); }
bool TFSDM::OpenSQLQuiet(const QString& sql) { return rowTest(qRapor, sql, true); }

bool TFSDM::OpenNewQuery(std::unique_ptr<TDDSet>& ds, const QString& sql, TKestromDB* connection) {
    // Assigning a new dataset destroys any dataset the caller's pointer held before.
    ds = std::make_unique<TDDSet>();
    ds->connection = connection ? connection : &DB;
    try {
        ds->commandText = sql;
        ds->open();
        return !ds->isEmpty();
    } catch (const Error& e) {
        queryFailure(e.message(), false);
        return false;
    }
}

QString TFSDM::SQLLookup(const QString& sql) {
    QString result;
    try {
        // When RunSQLL fails it has already reported the error and returns false, which leaves
        // result empty.
        if (RunSQLL(sql) && qL.active() && !qL.isEmpty()) result = qL.field(0).asString();
    } catch (const Error& e) {
        ReportError(QStringLiteral("SQLLookup: ") + sql + u' ' + e.message());
        result.clear();
    }
    // qL is closed on every path, including after a failure.
    qL.close();
    return result;
}

// Returns 0 both for no row and for a failed statement, so a caller cannot tell those cases apart.
double TFSDM::SQLLookupNumber(const QString& sql) {
    double result = 0;
    try {
        if (RunSQLL(sql) && qL.active() && !qL.isEmpty()) result = qL.field(0).asFloat();
    } catch (const Error& e) {
        ShowInfo(e.message());
        result = 0;
    }
    qL.close();
    return result;
}

// Every statement the connection runs, shown to users above level 5.
void TFSDM::monitorStatement(const QString& sql) {
    if (UserLevel <= 5) return;
    const QString time = longTime(QTime::currentTime());
    if (sqlMemo && sqlMemo(QStringLiteral("/* ") + time + QStringLiteral(" */ ") + sql + u'\r')) return;
    ShowStatus(time + QStringLiteral(" : ") + sql, 0);
}

void TFSDM::traceStatement(const QString& sql) {
    try {
        // ProgramDate can throw Error, and any exception is swallowed here, so tracing never stops
        // the statement from running.
        ActionLog(QStringLiteral("SQL") + shortDate(ProgramDate()))
            .write(QStringLiteral(" Program : ") + QCoreApplication::applicationFilePath() +
                   QStringLiteral(" Kullanıcı : ") + UserCode + QStringLiteral(" \"") + sql +
                   QStringLiteral(" \""));
    } catch (...) {
    }
}

} // namespace tavio
