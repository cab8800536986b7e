/*
 * Hands out numbers from one SAYACLAR row per name, seeding a missing or NULL counter from a
 * caller-supplied first number. On PostgreSQL a single UPDATE … RETURNING raises the counter and
 * reads it; other dialects read the number and then raise and re-read until the stored value is
 * higher. TDDSet::nextRecordNumber uses the table name as counter and the table's largest
 * first-column value plus one as the seed. firstValue runs each query and gives back its first
 * cell.
 */
#include "framework/data/Counters.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "platform/Errors.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tavio {

namespace {

// The first row's first value; no value when there is no row.
std::optional<QVariant> firstValue(TKestromDB& db, const QString& sql) {
    // A failed query is thrown as the connection's failure built from the query error.
    db.open();
    db.notify(sql);
    QSqlQuery q(db.database());
    if (!q.exec(db.serverText(sql))) throw db.failure(q.lastError());
    // No row gives nullopt; a row whose value is NULL gives a null QVariant instead, which the
    // callers treat differently.
    if (!q.next()) return std::nullopt;
    return q.value(0);
}

} // namespace

int takeCounter(TKestromDB& db, const SqlDialect& dialect, const QString& name,
                const std::function<int()>& firstNumber, std::optional<int>* numberRead) {
    const QString where = QStringLiteral(" WHERE [TABLENAME] = ") + QuoteSQL(name);
    if (dialect.isPostgres()) {
        // One statement raises the counter and gives its new value: the row stays locked until
        // the transaction ends, so desks inserting at the same moment take different numbers.
        const QString raise = QStringLiteral("UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO, ") +
                              QStringLiteral("-1) + 1") + where + QStringLiteral(" RETURNING SIRANO");
        std::optional<QVariant> raised = firstValue(db, raise);
        if (!raised) {
            const int n = firstNumber();
            // Seeded with n rather than n + 1 because the raise that follows moves it to n + 1 and
            // returns n; if another desk inserted the row first, the insert does nothing and the
            // raise takes that row's next number.
            db.execute(QStringLiteral("INSERT INTO SAYACLAR ([TABLENAME],SIRANO) VALUES(") + QuoteSQL(name) +
                       u',' + QString::number(n) + QStringLiteral(") ON CONFLICT DO NOTHING"));
            raised = firstValue(db, raise);
            if (!raised) throw Error(QStringLiteral("sayaç okunamadı"));
        }
        // A counter left empty starts where the table's numbers end.
        int result = raised->toInt() - 1;
        // A NULL or negative counter starts over: n + 1 is stored and n returned.
        if (raised->isNull() || result < 0) {
            const int n = firstNumber();
            db.execute(QStringLiteral("UPDATE SAYACLAR SET SIRANO = ") + QString::number(n + 1) + where);
            result = n;
        }
        if (numberRead) *numberRead = result;
        return result;
    }
    const QString read = QStringLiteral("SELECT SIRANO FROM SAYACLAR") + where;
    std::optional<QVariant> stored = firstValue(db, read);
    if (!stored) {
        // Without a row: the number after n is stored and n returned; numberRead is not set on
        // this path.
        const int n = firstNumber();
        db.execute(QStringLiteral("INSERT INTO SAYACLAR ([TABLENAME],SIRANO) VALUES(") + QuoteSQL(name) +
                   u',' + QString::number(n + 1) + u')');
        return n;
    }
    if (stored->isNull()) {
        const int n = firstNumber();
        // The update only matches while the number is still NULL, so exactly one changed row means
        // this call seeded it.
        if (db.execute(QStringLiteral("UPDATE SAYACLAR SET SIRANO = ") + QString::number(n + 1) + where +
                       QStringLiteral(" AND SIRANO IS NULL")) == 1)
            return n;
        // Another workstation started the counter meanwhile: take its next number.
        stored = firstValue(db, read);
        // If the row vanished or is still NULL after that, no number can be read.
        if (!stored || stored->isNull()) throw Error(QStringLiteral("sayaç okunamadı"));
    }
    const int result = stored->toInt();
    if (numberRead) *numberRead = result;
    const QString raise = QStringLiteral("UPDATE SAYACLAR SET SIRANO = ") +
                          dialect.ifNull(QStringLiteral("SIRANO"), QStringLiteral("0")) +
                          QStringLiteral(" + 1") + where;
    // Raises and re-reads until the stored number exceeds the one read, at most 1000 times, then
    // gives up with Error.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        db.execute(raise);
        const std::optional<QVariant> now = firstValue(db, read);
        if (now && now->toInt() > result) return result;
    }
    throw Error(QStringLiteral("sayaç artırılamadı"));
}

int nextAfterLargest(TKestromDB& db, const QString& table, const QString& column) {
    const std::optional<QVariant> largest =
        firstValue(db, QStringLiteral("SELECT MAX(") + SqlDialect::bracketed(column) +
                           QStringLiteral(") FROM ") + SqlDialect::bracketed(table));
    // MAX over an empty table gives a NULL row, read as 0, so the result is 1; a largest value of
    // 57 gives 58.
    return (largest ? largest->toInt() : 0) + 1;
}

int TDDSet::nextRecordNumber(TKestromDB& db, const QString& table, const QString& firstColumn) {
    try {
        return takeCounter(db, db.dialect(), table, [&] { return nextAfterLargest(db, table, firstColumn); });
    } catch (const Error& e) {
        // On Error the message goes through showMessage when one is set, and 0 is returned in
        // place of a number.
        if (TDDSet::showMessage)
            TDDSet::showMessage(
                QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(") +
                e.message() + u')');
        return 0;
    }
}

} // namespace tavio
