/*
 * Keeps a cache from guest number to display name and fills it in batches from MISAFIR, so list
 * lookups and the picker rarely hit the database. name answers from the cache, or calls prefetch
 * for one number. prefetch sends IN lists of up to kChunk numbers per statement and records every
 * number asked for, even one with no row. attach wraps the cache in a field's lookupValue and
 * prefetches a window of neighbouring rows on a miss. find searches through the guestwords
 * statement and also fills the cache with the names it returns.
 */
#include "hotel/GuestNames.h"

#include "framework/data/RowStore.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "hotel/GuestRules.h"
#include "hotel/GuestWords.h"
#include "platform/Errors.h"

#include <QSet>
#include <algorithm>
#include <tuple>

namespace tavio {

namespace {

// For example, 1000 missing numbers take three statements: 400, 400 and 200.
constexpr int kChunk = 400;  // numbers per statement
constexpr int kWindow = 120; // rows read around a row whose name is missing
// Once adding the missing numbers would pass this size, the whole cache is dropped rather than
// trimmed.
constexpr int kMaxCached = 200000;

// A NULL column reads as an empty text, the same as a known guest with no name.
QString textAt(const RowStore& rows, int row, int column) {
    if (rows.isNull(row, column)) return {};
    const QByteArrayView t = rows.bytesAt(row, column);
    return QString::fromUtf8(t.data(), t.size());
}

} // namespace

GuestNames::GuestNames(TKestromDB* connection) : m_connection(connection) {}

// An explicit connection wins; otherwise the shared default, if one is set. With nullptr, prefetch
// and find do nothing.
TKestromDB* GuestNames::connection() const {
    if (m_connection) return m_connection;
    return TDDSet::defaultConnection ? TDDSet::defaultConnection() : nullptr;
}

void GuestNames::clear() {
    m_names.clear();
    m_surnameFirst = -1;
}

QString GuestNames::shown(const QString& ad, const QString& soyad, const QString& adi) {
    // The name order is read from the settings only once; clear resets it to -1 so the next name
    // reads it again.
    if (m_surnameFirst < 0) m_surnameFirst = surnameFirstSetting() ? 1 : 0;
    return guestDisplayName(ad, soyad, adi, m_surnameFirst == 1);
}

QString GuestNames::name(qint64 mid) {
    if (mid == 0) return {};
    auto it = m_names.constFind(mid);
    if (it != m_names.constEnd()) return *it;
    prefetch({mid});
    return m_names.value(mid);
}

void GuestNames::prefetch(const std::vector<qint64>& mids) {
    QList<qint64> missing;
    QSet<qint64> seen;
    for (qint64 mid : mids)
        if (mid != 0 && !m_names.contains(mid) && !seen.contains(mid)) {
            seen.insert(mid);
            missing << mid;
        }
    if (missing.isEmpty()) return;
    TKestromDB* db = connection();
    if (!db) return;
    if (m_names.size() + missing.size() > kMaxCached) m_names.clear();
    for (qsizetype from = 0; from < missing.size(); from += kChunk) {
        QString sql = QStringLiteral("SELECT MID, AD, SOYAD, ADI FROM MISAFIR WHERE MID IN (");
        const qsizetype to = std::min(missing.size(), from + kChunk);
        for (qsizetype i = from; i < to; ++i) {
            if (i > from) sql += u',';
            sql += QString::number(missing[i]);
        }
        sql += u')';
        RowStore rows;
        db->readResult(sql, {}, rows);
        ++m_statements;
        // Every requested number is first stored as empty, so a number with no guest row stays
        // known and is not asked for again.
        for (qsizetype i = from; i < to; ++i)
            m_names.insert(missing[i], QString());
        for (int r = 0; r < rows.size(); ++r) {
            // A row with a NULL MID cannot be keyed and is skipped; its number stays cached as
            // empty.
            if (rows.isNull(r, 0)) continue;
            m_names.insert(rows.intAt(r, 0),
                           shown(textAt(rows, r, 1), textAt(rows, r, 2), textAt(rows, r, 3)));
        }
    }
}

QList<GuestNames::Match> GuestNames::find(const QString& typed, int limit) {
    QList<Match> found;
    TKestromDB* db = connection();
    const QStringList words = guestwords::wordsOf({typed});
    if (!db || words.isEmpty()) return found;
    // Guests written by other programs since the last look-up are found too.
    guestwords::catchUp(*db);
    RowStore rows;
    db->readResult(guestwords::findStatement(db->dialect(), words, limit), {}, rows);
    ++m_statements;
    struct Found {
        QString word, folded; // the matched word and the folded name: the order shown
        Match match;
    };
    std::vector<Found> list;
    QSet<qint64> seen;
    // Row columns are the matched word, MID, AD, SOYAD and ADI. Only the first row of each guest
    // is kept.
    for (int r = 0; r < rows.size(); ++r) {
        Match m;
        m.mid = rows.intAt(r, 1);
        if (seen.contains(m.mid)) continue;
        seen.insert(m.mid);
        m.name = shown(textAt(rows, r, 2), textAt(rows, r, 3), textAt(rows, r, 4));
        m_names.insert(m.mid, m.name);
        list.push_back({textAt(rows, r, 0), guestwords::fold(m.name), m});
    }
    // The sort is stable, so guests with the same word and folded name keep the statement's order.
    std::stable_sort(list.begin(), list.end(), [](const Found& a, const Found& b) {
        return std::tie(a.word, a.folded) < std::tie(b.word, b.folded);
    });
    for (const Found& f : list)
        found << f.match;
    return found;
}

void GuestNames::attach(TField& field, const QString& keyField, const QStringList& windowKeys) {
    // The lambda captures this, so this GuestNames must outlive the field. An unset or zero key
    // gives NULL.
    field.lookupValue = [this, keyField, windowKeys](const TDDSet& owner, int row) -> QVariant {
        const TField* key = owner.findField(keyField);
        if (!key) return {};
        const QVariant v = owner.valueAt(row, *key);
        const qint64 mid = v.isNull() ? 0 : v.toLongLong();
        if (mid == 0) return {};
        auto it = m_names.constFind(mid);
        if (it == m_names.constEnd()) {
            std::vector<qint64> window;
            std::vector<const TField*> keys;
            for (const QString& k : windowKeys)
                if (const TField* f = owner.findField(k)) keys.push_back(f);
            // The window runs from kWindow/4 rows above to kWindow rows below. At row 10 with 500
            // records, r goes from 0 to 129; at row 100 it goes from 70 to 219.
            const int last = std::min(owner.recordCount(), row + kWindow);
            for (int r = std::max(0, row - kWindow / 4); r < last; ++r)
                for (const TField* f : keys) {
                    const QVariant w = owner.valueAt(r, *f);
                    if (!w.isNull()) window.push_back(w.toLongLong());
                }
            window.push_back(mid);
            try {
                prefetch(window);
            } catch (const Error&) {
                return {};
            }
            it = m_names.constFind(mid);
            if (it == m_names.constEnd()) return {};
        }
        // A cached empty text means no guest or no name, and it is shown as NULL.
        return it->isEmpty() ? QVariant() : QVariant(*it);
    };
}

} // namespace tavio
