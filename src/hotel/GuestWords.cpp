/*
 * Keeps the guest word index (MISAFIRKELIME) in step with MISAFIR and builds the SQL that searches
 * it. wordsOf splits names into folded words, WordWriter batches (word, MID) pairs into multi-row
 * inserts, and foldRows reads one guest query to the end before handing its words to the writer.
 * rebuild walks every guest in pages ordered by MID, while refold redoes a list of guests in
 * chunks and removes them from the queue table MISAFIRKELIMEKUYRUK. ensure creates and fills the
 * index once per connection key, and catchUp drains the queue. wordConditions, guestCondition,
 * nameFilterCondition and findStatement turn typed words into prefix conditions on the index.
 */
#include "hotel/GuestWords.h"

#include "framework/session/TFSDM.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TKestromDB.h"
#include "framework/session/Schema.h"
#include "platform/Errors.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace tavio::guestwords {

namespace {

constexpr int kWordWidth = 50; // KELIME NVARCHAR(50)
// Each row binds two values, so a full insert carries 800 placeholders.
constexpr int kRowsPerInsert = 400;
// Page size of rebuild; a page that comes back shorter than this ends the loop.
constexpr int kGuestsPerRead = 5000;
// How many guest numbers are written inline into one IN list.
constexpr int kNumbersPerStatement = 400;

// QPSQL gets the Postgres dialect; any other driver goes to SqlDialect::of, with true for every
// driver except QSQLITE.
const SqlDialect& dialectOf(const QSqlDatabase& db) {
    if (db.driverName() == QLatin1String("QPSQL")) return SqlDialect::postgres();
    return SqlDialect::of(db.driverName() != QLatin1String("QSQLITE"));
}

// Every SQL failure in this file's helpers ends here, so callers only need to catch Error; the
// message is the Turkish prefix plus the driver's error text.
[[noreturn]] void fail(const QSqlQuery& q) {
    throw Error(QStringLiteral("Misafir adları dizini güncellenemedi: ") +
                TKestromDB::errorText(q.lastError()));
}

// Executes one statement that has no bound values.
void run(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) fail(q);
}

// Joins mids[from, to) with commas and no spaces, e.g. {7, 12, 30} from 0 to 3 gives "7,12,30";
// empty when from equals to. The numbers go into the SQL text, not into bound values.
QString numberList(const std::vector<qint64>& mids, size_t from, size_t to) {
    QString list;
    for (size_t i = from; i < to; ++i) {
        if (i > from) list += u',';
        list += QString::number(mids[i]);
    }
    return list;
}

// Words waiting to be written, sent a few hundred rows per statement.
class WordWriter {
public:
    // Only a reference to db is kept, so the writer must not outlive the QSqlDatabase it was
    // given.
    explicit WordWriter(const QSqlDatabase& db) : m_db(db) {}
    // Words are stored as alternating word and MID values; a flush happens exactly when 400 pairs
    // are pending, so no statement exceeds kRowsPerInsert rows. Repeats are not removed here,
    // since wordsOf already returns each word once.
    void add(const QStringList& words, qint64 mid) {
        for (const QString& w : words) {
            m_values << w << mid;
            if (m_values.size() == 2 * kRowsPerInsert) flush();
        }
    }
    // A full batch reuses m_full, which is prepared only once; any shorter remainder prepares
    // m_rest again because its row count changes. Example: 950 words give two full flushes from
    // add, and the final flush sends the last 150 rows through m_rest.
    void flush() {
        if (m_values.isEmpty()) return;
        const int rows = int(m_values.size() / 2);
        QSqlQuery& q = rows == kRowsPerInsert ? m_full : m_rest;
        if (rows != kRowsPerInsert || !m_fullReady) {
            QString sql = QStringLiteral("INSERT INTO MISAFIRKELIME (KELIME, MID) VALUES ");
            for (int r = 0; r < rows; ++r)
                sql += r ? QStringLiteral(",(?,?)") : QStringLiteral("(?,?)");
            if (!q.prepare(sql)) fail(q);
            if (rows == kRowsPerInsert) m_fullReady = true;
        }
        // Positions 0..2*rows-1 follow the (?,?) order: even positions hold words, odd positions
        // hold MIDs.
        for (int i = 0; i < m_values.size(); ++i)
            q.bindValue(i, m_values[i]);
        if (!q.exec()) fail(q);
        // Cleared only after a successful exec; when exec fails, fail throws and the values stay
        // pending.
        m_values.clear();
    }

private:
    const QSqlDatabase& m_db;
    // Both queries are built from m_db, which works only because m_db is declared above them.
    QSqlQuery m_full{m_db}, m_rest{m_db};
    // True once m_full holds the prepared 400-row statement.
    bool m_fullReady = false;
    QVariantList m_values;
};

// Runs a read of MID, AD, SOYAD, ADI and writes each guest's words once the read is done (a
// connection to SQL Server reads one result at a time). Returns the guests read; *last: the
// last number.
int foldRows(QSqlQuery& read, WordWriter& out, qint64* last = nullptr) {
    // The three name columns go to wordsOf together, so a word shared by AD, SOYAD and ADI is
    // written once. *last gets the MID of the final row read; with rebuild's ORDER BY MID that is
    // the largest MID of the page. It is left untouched when no rows come back.
    if (!read.exec()) fail(read);
    std::vector<std::pair<qint64, QStringList>> guests;
    while (read.next())
        guests.emplace_back(
            read.value(0).toLongLong(),
            wordsOf({read.value(1).toString(), read.value(2).toString(), read.value(3).toString()}));
    // The result is released before any insert runs on the same connection.
    read.finish();
    for (const auto& [mid, words] : guests)
        out.add(words, mid);
    // Flushing here writes the remainder below 400 rows, so every word of this read is stored
    // before the call returns.
    out.flush();
    if (last && !guests.empty()) *last = guests.back().first;
    return int(guests.size());
}

// A folded word's range: the stored words that begin with it. On SQLite two comparisons on the
// key (U+10FFFF follows every letter); on the servers a prefix LIKE on it (words hold letters
// and digits only, never a wildcard).
QString wordRange(const SqlDialect& d, const QString& column, const QString& word) {
    if (!d.isSqlite()) return column + QStringLiteral(" LIKE ") + QuoteSQL(QString(word + u'%'));
    return column + QStringLiteral(">=") + QuoteSQL(word) + QStringLiteral(" AND ") + column +
           QStringLiteral("<") + QuoteSQL(word) + QStringLiteral("||char(1114111)");
}

} // namespace

QString fold(QStringView text) { return SqlDialect::foldText(text).toUpper(); }

// i runs one past the end of each name so that a word ending at the end of the name is still
// closed. start is -1 outside a word. Marks count as word characters, so combining accents stay
// inside the word. Each word is cut to 50 characters after folding, and the duplicate check
// compares the cut text.
QStringList wordsOf(const QStringList& names) {
    QStringList words;
    for (const QString& name : names) {
        qsizetype start = -1;
        for (qsizetype i = 0; i <= name.size(); ++i) {
            const bool inWord = i < name.size() && (name[i].isLetterOrNumber() || name[i].isMark());
            if (inWord && start < 0) start = i;
            if (inWord || start < 0) continue;
            const QString w = fold(QStringView(name).mid(start, i - start)).left(kWordWidth);
            if (!words.contains(w)) words << w;
            start = -1;
        }
    }
    return words;
}

// Both the index and the queue are emptied first, then guests are read by key: each page holds up
// to 5000 guests with MID above the last one seen. Example: 12,000 guests give pages of 5000, 5000
// and 2000, and the loop stops after the short page. An exact multiple of 5000 costs one extra
// empty read.
void rebuild(const QSqlDatabase& db) {
    run(db, QStringLiteral("DELETE FROM MISAFIRKELIME"));
    run(db, QStringLiteral("DELETE FROM MISAFIRKELIMEKUYRUK"));
    const SqlDialect& d = dialectOf(db);
    const QString top = QString::number(kGuestsPerRead);
    QSqlQuery read(db);
    read.setForwardOnly(true);
    // Prepared once and executed again for each page with a new bound start.
    if (!read.prepare(QStringLiteral("SELECT ") + d.topClause(top) +
                      QStringLiteral("MID, AD, SOYAD, ADI FROM MISAFIR WHERE MID>? ORDER BY MID") +
                      d.limitClause(top)))
        fail(read);
    WordWriter out(db);
    // Below every guest number an INTEGER column holds (the server checks the bound value too).
    qint64 after = std::numeric_limits<qint32>::min();
    // Starting at a full page makes the loop run at least once.
    int count = kGuestsPerRead;
    while (count == kGuestsPerRead) {
        read.bindValue(0, after);
        count = foldRows(read, out, &after);
    }
}

// Each chunk of up to 400 numbers deletes the old words, reads the current rows, writes the new
// words, then dequeues. A number missing from MISAFIR reads nothing and ends with no words. A
// number repeated inside one chunk is read once, because IN matches each row once.
void refold(const QSqlDatabase& db, const std::vector<qint64>& mids) {
    WordWriter out(db);
    for (size_t from = 0; from < mids.size(); from += kNumbersPerStatement) {
        const size_t to = std::min(mids.size(), from + kNumbersPerStatement);
        const QString list = numberList(mids, from, to);
        run(db, QStringLiteral("DELETE FROM MISAFIRKELIME WHERE MID IN (") + list + u')');
        QSqlQuery read(db);
        read.setForwardOnly(true);
        if (!read.prepare(QStringLiteral("SELECT MID, AD, SOYAD, ADI FROM MISAFIR WHERE MID IN (") + list +
                          u')'))
            fail(read);
        foldRows(read, out);
        // The queue entries go only after the new words are written on the same connection.
        run(db, QStringLiteral("DELETE FROM MISAFIRKELIMEKUYRUK WHERE MID IN (") + list + u')');
    }
}

// Ready keys live in a function-static set for the whole process, keyed by connection name and
// connection string. The index counts as ready when its table exists and either holds a row or
// MISAFIR is empty. Otherwise (table missing, or index empty while guests exist) it is built.
void ensure(TKestromDB& db) {
    static QSet<QString> ready;
    const QString key = db.connectionName() + u'\n' + db.connectionString();
    if (ready.contains(key)) return;
    db.open();
    QSqlDatabase h = db.database();
    // True when the table has at least one row; only one row is asked for, through the dialect's
    // top and limit clauses.
    const auto any = [&](const char* table) {
        QSqlQuery q(h);
        const QString one = QStringLiteral("1");
        if (!q.exec(QStringLiteral("SELECT ") + db.dialect().topClause(one) + QStringLiteral("1 FROM ") +
                    QLatin1String(table) + db.dialect().limitClause(one)))
            fail(q);
        return q.next();
    };
    const bool present = db.tableExists(QStringLiteral("MISAFIRKELIME"));
    if (present && (any("MISAFIRKELIME") || !any("MISAFIR"))) {
        ready.insert(key);
        return;
    }
    // A read-only database returns without being marked ready, so the check runs again on the next
    // call.
    if (db.readOnly()) return;
    if (!h.transaction())
        throw Error(QStringLiteral("Misafir adları dizini oluşturulamadı: ") +
                    TKestromDB::errorText(h.lastError()));
    try {
        if (!present) {
            // The word tables and triggers as the schema makes them.
            const QStringList statements = db.isSqlite() ? schema::sqliteStatements()
                                           : db.isPostgres()
                                               ? schema::postgresStatements()
                                               : schema::sqlServerBatches(QStringLiteral("KESTROM"));
            // Only statements whose text contains MISAFIRKELIME run; this also matches those
            // naming MISAFIRKELIMEKUYRUK.
            for (const QString& s : statements)
                if (s.contains(QLatin1String("MISAFIRKELIME"))) run(h, s);
        }
        // The rebuild shares the creation transaction; any exception rolls both back and is
        // rethrown.
        rebuild(h);
        if (!h.commit()) throw Error(TKestromDB::errorText(h.lastError()));
    } catch (...) {
        h.rollback();
        throw;
    }
    // Marked ready only after the commit succeeds.
    ready.insert(key);
}

// ensure runs first and may throw. Queue numbers are read as they stand, repeats included, and
// refold copes with those. An empty queue or a read-only database returns with nothing changed.
void catchUp(TKestromDB& db) {
    ensure(db);
    QSqlDatabase h = db.database();
    std::vector<qint64> mids;
    {
        QSqlQuery q(h);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT MID FROM MISAFIRKELIMEKUYRUK"))) fail(q);
        while (q.next())
            mids.push_back(q.value(0).toLongLong());
    }
    if (mids.empty() || db.readOnly()) return;
    // Inside a transaction already open (a merge) the words go with it.
    const bool own = h.transaction();
    try {
        refold(h, mids);
        if (own && !h.commit()) throw Error(TKestromDB::errorText(h.lastError()));
    } catch (...) {
        if (own) h.rollback();
        throw;
    }
}

// stable_sort keeps the typed order among words of equal length. Example: {"AL","MEHMET","YIL"}
// puts MEHMET on K.KELIME, then YIL on alias W1 and AL on alias W2, each in its own EXISTS
// subquery.
QString wordConditions(const SqlDialect& d, const QStringList& typed) {
    if (typed.isEmpty()) return {};
    // The longest word leads: it narrows the guests most.
    QStringList words = typed;
    std::stable_sort(words.begin(), words.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString where = wordRange(d, QStringLiteral("K.KELIME"), words[0]);
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString w = QStringLiteral("W") + QString::number(i);
        where += QStringLiteral(" AND EXISTS (SELECT 1 FROM MISAFIRKELIME ") + w + QStringLiteral(" WHERE ") +
                 w + QStringLiteral(".MID=K.MID AND ") +
                 wordRange(d, w + QStringLiteral(".KELIME"), words[i]) + u')';
    }
    return where;
}

QString guestCondition(const SqlDialect& d, const QString& midColumn, const QStringList& typed) {
    // No typed words gives no condition, so the caller adds no filter.
    if (typed.isEmpty()) return {};
    return midColumn + QStringLiteral(" IN (SELECT K.MID FROM MISAFIRKELIME K WHERE ") +
           wordConditions(d, typed) + u')';
}

// Also empty when the text holds no letters or digits, because wordsOf then returns nothing and
// guestCondition gives an empty string.
QString nameFilterCondition(const SqlDialect& d, const QString& midColumn, const QString& text) {
    static const QString special = QStringLiteral("<>=%_");
    if (text.isEmpty() || special.contains(text.front()) || text.contains(u'%') || text.contains(u'_'))
        return {};
    return guestCondition(d, midColumn, wordsOf({text}));
}

// Does nothing without a session. Only Error is caught; it is logged and shown on the status line,
// while any other exception propagates.
void catchUpForList() {
    if (!FSDM) return;
    try {
        catchUp(FSDM->DB);
    } catch (const Error& e) {
        FSDM->AppendErrorLog(e.message());
        FSDM->ShowStatus(QStringLiteral("Misafir adları dizini güncellenemedi; son eklenen misafirler "
                                        "listede eksik olabilir."));
    }
}

// typed must hold at least one word, because the WHERE is followed directly by the word
// conditions. limit counts joined rows, not distinct guests.
QString findStatement(const SqlDialect& d, const QStringList& typed, int limit) {
    const QString top = QString::number(limit);
    return QStringLiteral("SELECT ") + d.topClause(top) +
           QStringLiteral(
               "K.KELIME, K.MID, M.AD, M.SOYAD, M.ADI FROM MISAFIRKELIME K INNER JOIN MISAFIR M ON "
               "M.MID=K.MID WHERE ") +
           wordConditions(d, typed) + QStringLiteral(" ORDER BY K.KELIME, K.MID") + d.limitClause(top);
}

} // namespace tavio::guestwords
