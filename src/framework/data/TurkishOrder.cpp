/*
 * On SQLite, splits an ORDER BY list at its top-level commas and adds COLLATE TURKCE to each term;
 * on other dialects it returns the list unchanged. Commas inside parentheses or single-quoted
 * strings do not split the list. A term keeps any trailing ASC or DESC after the collation. Pure
 * column numbers and terms that already have a COLLATE stay as they are. For example, "ADI, GELIS
 * DESC, 2" becomes "ADI COLLATE TURKCE, GELIS COLLATE TURKCE DESC, 2".
 */
#include "framework/data/TurkishOrder.h"

#include "framework/data/SqlDialect.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace tavio {

QString turkishOrderBy(const SqlDialect& dialect, const QString& list) {
    if (!dialect.isSqlite()) return list;
    static const QRegularExpression direction(QStringLiteral("\\s+(ASC|DESC)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList terms;
    int depth = 0, start = 0;
    bool quoted = false;
    const auto add = [&](int end) {
        QString term = list.mid(start, end - start).trimmed();
        const bool ordinal =
            !term.isEmpty() && std::all_of(term.begin(), term.end(), [](QChar c) { return c.isDigit(); });
        if (!term.isEmpty() && !ordinal && !term.contains(QLatin1String("COLLATE"), Qt::CaseInsensitive)) {
            const QRegularExpressionMatch m = direction.match(term);
            const qsizetype at = m.hasMatch() ? m.capturedStart() : term.size();
            term.insert(at, QStringLiteral(" COLLATE TURKCE"));
        }
        terms << term;
    };
    for (int i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        // A doubled quote inside a string flips the flag twice, so 'it''s' still ends quoted=false
        // at its closing quote.
        if (c == u'\'') quoted = !quoted;
        if (quoted) continue;
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        if (c == u',' && depth == 0) {
            add(i);
            start = i + 1;
        }
    }
    // The last term has no comma after it. An empty list gives one empty term, which joins to an
    // empty result.
    add(int(list.size()));
    return terms.join(QStringLiteral(", "));
}

} // namespace tavio
