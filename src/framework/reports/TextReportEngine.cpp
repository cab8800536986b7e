/*
 * Fills a report template line by line. fill walks the lines in order. A line holding the SQL
 * marker is dropped together with the line after it, and that statement, with BUGUN replaced by
 * the date and the filter inserted, opens new line data. Every other line first has its printer
 * codes converted. It is then either expanded into a detail section, when it holds braces, or has
 * its bracketed header tokens replaced. A header token takes its value from the context, the clock
 * or the current header record, and each value is fitted to its token's exact width, so the line
 * keeps its columns.
 */
#include "framework/reports/TextReportEngine.h"

#include "framework/data/AmountWords.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TKestromDB.h"
#include "framework/reports/FilterReport.h"
#include "framework/reports/TextReportParts.h"
#include "platform/Errors.h"
#include "platform/ReportCursor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tavio {
namespace {

// A template line that contains this run marks the next line as an SQL statement.
const QLatin1String sqlMarker(">>>>>>>>>>>>>>>");

} // namespace

namespace textreport {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Removes every ":" together with the character after it, then all spaces.
QString nameOf(QString work) {
    // The search starts again at p and not at p + 1, because the removal moves the next character
    // to p. Example: "A:NB C" becomes "ABC".
    for (int p = work.indexOf(u':'); p >= 0; p = work.indexOf(u':', p))
        work.remove(p, 2);
    work.remove(u' ');
    return work;
}

// "*M" and "/M" anywhere in the working text: blanked, the scale returned.
double takeScale(QString& work) {
    double scale = 1;
    // Every occurrence counts: "*M*M" gives 1e12 and "*M/M" gives 1. Each mark becomes two spaces,
    // so the token keeps its width.
    for (int p = work.indexOf(QLatin1String("*M")); p >= 0; p = work.indexOf(QLatin1String("*M"))) {
        scale *= 1000000.0;
        work.replace(p, 2, QStringLiteral("  "));
    }
    for (int p = work.indexOf(QLatin1String("/M")); p >= 0; p = work.indexOf(QLatin1String("/M"))) {
        scale /= 1000000.0;
        work.replace(p, 2, QStringLiteral("  "));
    }
    return scale;
}

bool containsNoCase(const QString& s, QLatin1String what) { return s.contains(what, Qt::CaseInsensitive); }

bool isTimeName(const QString& name) {
    return containsNoCase(name, QLatin1String("SAAT")) || containsNoCase(name, QLatin1String("TIME"));
}

bool isDateTimeKind(ReportFieldKind k) {
    return k == ReportFieldKind::DateTime || k == ReportFieldKind::Date || k == ReportFieldKind::Time;
}

// The fitted value written over the width characters at d.
void writeFitted(QChar* d, QStringView value, int width, bool right, bool centred) {
    const QStringView v = value.left(width);
    const qsizetype room = width - v.size();
    // Right alignment puts all the free room in front, and centring puts the larger half in front.
    // Example: "ab" centred in width 5 has room 3 and lead (3+1)/2 = 2, which gives "  ab ".
    const qsizetype lead = right ? room : centred ? (room + 1) / 2 : 0;
    QChar* const end = d + width;
    for (QChar* const start = d + lead; d < start;)
        *d++ = u' ';
    for (QChar c : v)
        *d++ = (c == u'[' || c == u']') ? QChar(u' ') : c;
    while (d < end)
        *d++ = u' ';
}

} // namespace textreport

using namespace textreport;

void appendFitted(QString& out, QStringView value, int width, bool right, bool centred) {
    const qsizetype start = out.size();
    // The line grows by exactly width characters, and writeFitted overwrites all of them.
    out.resize(start + width);
    writeFitted(out.data() + start, value, width, right, centred);
}

QString fitToken(const QString& value, int width, bool right, bool centred) {
    QString v;
    appendFitted(v, value, width, right, centred);
    return v;
}

TextReportEngine::TextReportEngine(ReportContext context) : m_context(std::move(context)) {}
TextReportEngine::~TextReportEngine() = default;

QDateTime TextReportEngine::now() const { return clock ? clock() : QDateTime::currentDateTime(); }

// Spaces are dropped inside each <...> group, and the rest is read as runs of three decimal
// digits, each run giving one character with that code: "<027015>" gives characters 27 and 15. The
// group is replaced by those characters followed by spaces as long as the whole group, so the
// visible text after it keeps its column.
QString TextReportEngine::convertPrinterCodes(QString line) {
    for (;;) {
        const int lt = line.indexOf(u'<');
        const int gt = lt < 0 ? -1 : line.indexOf(u'>', lt);
        if (lt < 0 || gt < 0) return line;
        QString code = line.mid(lt + 1, gt - lt - 1);
        code.remove(u' ');
        QString control;
        bool bad = false;
        for (int k = 0; k < code.size(); k += 3) {
            const QStringView group = QStringView(code).mid(k, 3);
            if (group.size() < 3 || !isDigit(group[0]) || !isDigit(group[1]) || !isDigit(group[2])) {
                bad = true;
                break;
            }
            control += QChar(char16_t(group.toInt()));
        }
        // A malformed group is still replaced, using the characters read before the bad run, so
        // the loop moves on to the next "<".
        if (bad)
            m_context.inform(QStringLiteral("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı"));
        line = line.left(lt) + control + QString(gt - lt + 1, u' ') + line.mid(gt + 1);
    }
}

QString TextReportEngine::kestromTitle() {
    // The title of the database in use, under its name ("Data Source" when it has no other).
    const TKestromDB* db = m_context.db;
    QString name;
    if (db && !db->connectionString().isEmpty()) {
        name = db->defaultDatabase();
        if (name.isEmpty())
            name = TKestromDB::connectionValue(db->connectionString(), QStringLiteral("Data Source"));
    }
    return m_context.setting(QStringLiteral("Rapor Baslik"), name, name);
}

// The brackets are blanked and any scale is taken out. The character after "[" then picks the
// form: "%" gives the amount in words, "$", ">", "~" and the euro sign right-align, and ":"
// centres. After "~", a digit sets the decimals, and 2 is used when there is none; "$" and the
// euro sign use 2, and ">" uses 0. Example: "[~3TUTAR*M]" right-aligns TUTAR times one million
// with three decimals, when TUTAR is a Float or Currency field.
QString TextReportEngine::headerValue(const QString& token) {
    const int width = int(token.size());
    QString work = token;
    work[0] = u' ';
    work[width - 1] = u' ';
    const double scale = takeScale(work);
    const QChar first = width > 2 ? work[1] : QChar(u' ');
    bool words = false, right = false, centred = false;
    int decimals = 0;
    if (first == u'%') {
        words = true;
        work[1] = u' ';
    } else if (first == u'$' || first == u'>' || first == u'~' || first == QChar(euroChar)) {
        right = true;
        work[1] = u' ';
        if (first == u'~' && width > 3) {
            decimals = isDigit(work[2]) ? work[2].digitValue() : 2;
            work[2] = u' ';
        } else if (first != u'>') {
            decimals = 2;
        }
    } else if (first == u':') {
        centred = true;
        work[1] = u' ';
    }
    const QString name = nameOf(work);
    const auto fit = [&](const QString& v) { return fitToken(v, width, right, centred); };

    // Fixed names are tried before any field, so a field with one of these names cannot be reached
    // by name. UNVAN1 and KESTROM ignore case; the others must match exactly.
    if (name == QLatin1String("PYETKILI")) return fit(m_context.userCode);
    if (name == QLatin1String("GTARIH")) return fit(ShortDateText(now().date()));
    if (name == QLatin1String("BUGUN")) return fit(ShortDateText(m_context.workingDate()));
    if (name.startsWith(QLatin1String("BUGUN+"))) {
        bool ok = false;
        const int days = name.mid(6).toInt(&ok);
        if (!ok) throw Error(u'\'' + name.mid(6) + QStringLiteral("' geçerli bir tam sayı değil"));
        // Example: BUGUN+7 gives the working date plus seven days.
        return fit(ShortDateText(m_context.workingDate().addDays(days)));
    }
    if (name == QLatin1String("FILITRE")) return fit(QString());
    if (name.compare(QLatin1String("UNVAN1"), Qt::CaseInsensitive) == 0) return fit(m_context.hotelName);
    if (name == QLatin1String("UNVAN2")) return fit(m_context.title2);
    if (name == QLatin1String("BUSAAT")) return fit(LongTimeText(now().time()));
    if (name.compare(QLatin1String("KESTROM"), Qt::CaseInsensitive) == 0) return fit(kestromTitle());

    int field = -1;
    if (m_header) {
        bool isIndex = false;
        // A name that starts with "." and a number is a field number, so ".2" is field 2; a number
        // outside the fields matches no field.
        const int n = name.startsWith(u'.') ? name.mid(1).toInt(&isIndex) : 0;
        field = isIndex ? (n >= 0 && n < m_header->fieldCount() ? n : -1) : m_header->fieldIndex(name);
    }
    // With no header or no such field, the token shows UNDEFINED cut to its width. A header that
    // is past its end gives spaces.
    if (field < 0 || m_header->eof()) return fit(field < 0 ? QStringLiteral("UNDEFINED") : QString());
    const ReportCursor& c = *m_header;
    const ReportFieldKind kind = c.fieldKind(field);
    if (words) return fit(AmountInWords(c.number(field), m_context.translate));
    // A field whose name contains SAAT or TIME shows hours and minutes. These come from a valid
    // date-time, or else from the five characters around the text's first colon, so "14:30:00"
    // gives "14:30".
    if (isTimeName(c.fieldName(field))) {
        const QString text = isDateTimeKind(kind) && c.dateTime(field).isValid()
                                 ? c.dateTime(field).toString(QStringLiteral("HH:mm"))
                                 : c.text(field);
        const int colon = text.indexOf(u':');
        return fit(colon < 0 ? text : text.mid(std::max(0, colon - 2), 5));
    }
    if (kind == ReportFieldKind::Float || kind == ReportFieldKind::Currency) {
        if (c.isNull(field)) return fit(QString());
        // A "$" or a euro sign anywhere in the token also counts as currency, and a currency value
        // with no decimals asked for gets two.
        const bool currency =
            kind == ReportFieldKind::Currency || token.contains(u'$') || token.contains(QChar(euroChar));
        if (decimals == 0 && currency) decimals = 2;
        return fit(formatNumber(c.number(field) * scale, decimals));
    }
    return fit(c.text(field));
}

// Each value has its token's length, so the line keeps its length. The search resumes behind the
// written value. A "[" with no "]" after it ends the filling and leaves the rest of the line as it
// is.
QString TextReportEngine::fillFixed(QString line) {
    int from = 0;
    for (;;) {
        const int open = line.indexOf(u'[', from);
        if (open < 0) return line;
        const int close = line.indexOf(u']', open);
        if (close < 0) return line;
        const QString value = headerValue(line.mid(open, close - open + 1));
        line.replace(open, close - open + 1, value);
        from = open + int(value.size());
    }
}

QString TextReportEngine::statementOf(QString sql) {
    sql.replace(QLatin1String("BUGUN"), SQLDate(m_context.workingDate()));
    return InsertAfterWhere(sql, filterCondition);
}

QStringList TextReportEngine::fill(const QString& templateName, QStringList lines, ReportCursor* header,
                                   ReportCursor* lineData) {
    m_header = header;
    m_lines = lineData;
    m_upperName = templateName.toUpper();
    // lines changes size as the loop runs. After an SQL pair is removed, i steps back so that the
    // line which moved into place is visited next.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(sqlMarker)) {
            lines.removeAt(i);
            if (i >= lines.size()) break;
            const QString sql = statementOf(lines[i]);
            lines.removeAt(i);
            if (!openStatement) throw Error(QStringLiteral("Rapor şablonundaki SQL satırı çalıştırılamadı."));
            // Every detail line after this point reads the new cursor.
            m_lines = openStatement(sql);
            --i;
            continue;
        }
        lines[i] = convertPrinterCodes(lines[i]);
        // expandDetail replaces the line with its section's lines and leaves i on the blank line
        // that stood in its place, so the loop carries on after that line.
        if (lines[i].contains(u'{') && lines[i].contains(u'}'))
            expandDetail(lines, i);
        else
            lines[i] = fillFixed(lines[i]);
    }
    return lines;
}

} // namespace tavio
