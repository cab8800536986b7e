// The detail sections of the text report engine: a detail line's tokens read, its records
// written with group, subgroup and grand totals.
#include "framework/reports/TextReportEngine.h"

#include "framework/data/AmountWords.h"
#include "framework/data/TField.h"
#include "framework/reports/TextReportParts.h"
#include "platform/Errors.h"
#include "platform/ReportCursor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tavio {

using namespace textreport;

namespace {

// A line holding this character is written as two lines, cut at that point, and the character
// itself is dropped.
constexpr char16_t splitChar = 0x00E9; // "é" (code 233 of the Windows code page)
// Tokens are numbered from 1 into slots of the sums arrays, and parsing stops at 200 tokens, so
// slot 0 is never a token's own slot.
constexpr int maxTokens = 201;
// This is added to group and subgroup totals before they are formatted, which nudges values lying
// just below a rounding boundary. Grand totals are formatted unchanged.
constexpr double groupRounding = 0.00000000001;

// "HH:MM" of a value that reads as a date-time or a time of day; the text unchanged otherwise.
QString timeText(const ReportCursor& c, int field) {
    const QString text = c.text(field);
    if (isDateTimeKind(c.fieldKind(field))) {
        const QDateTime dt = c.dateTime(field);
        if (dt.isValid()) return dt.toString(QStringLiteral("HH:mm"));
    }
    // Every format is tried as a date-time and then as a time of day, and the first that parses
    // gives the hours and minutes, so "14:30:15" gives "14:30".
    for (const char* format :
         {"HH:mm:ss", "HH:mm", "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "yyyy-MM-dd HH:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(format));
        if (dt.isValid()) return dt.toString(QStringLiteral("HH:mm"));
        const QTime t = QTime::fromString(text, QString::fromLatin1(format));
        if (t.isValid()) return t.toString(QStringLiteral("HH:mm"));
    }
    return text;
}

// Where a section's lines go: behind the lines above it in a new list, or with a sink, to the
// sink as they are made, the last two held back (the next section's heading looks at them).
class SectionOutput {
public:
    // The output holds references to the list and to the sink, so both must outlive it.
    SectionOutput(QStringList& list, const std::function<void(const QString&)>& sink)
        : m_list(list), m_sink(sink) {}
    // With a sink, the first two lines are only held. Each later line sends the oldest held line
    // on, so the sink stays two lines behind: after A, B, C and D, the sink has A and B and holds
    // C and D.
    SectionOutput& operator<<(const QString& line) {
        if (!m_sink) {
            m_list << line;
        } else if (m_held < 2) {
            m_last[m_held++] = line;
        } else {
            m_sink(m_last[0]);
            m_last[0] = std::move(m_last[1]);
            m_last[1] = line;
        }
        return *this;
    }
    // The lines held back, in order.
    QStringList held() const { return QStringList(m_last, m_last + m_held); }

private:
    QStringList& m_list;
    const std::function<void(const QString&)>& m_sink;
    QString m_last[2];
    int m_held = 0;
};

// Cuts a line in two at the first "é".
void appendSplit(SectionOutput& out, const QString& line) {
    const int p = line.indexOf(QChar(splitChar));
    if (p < 0) {
        out << line;
        return;
    }
    out << line.left(p) << line.mid(p + 1);
}

// The sign is judged after rounding to the shown decimals, so a value that prints as zero is
// marked "(-)". With 2 decimals, -0.004 gives " (-)" and 12.5 gives " (B)".
QString debitCreditMark(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(value * scale);
    return r > 0 ? QStringLiteral(" (B)") : r < 0 ? QStringLiteral(" (A)") : QStringLiteral(" (-)");
}

} // namespace

// --- detail sections -----------------------------------------------------------------------------

struct TextReportEngine::Token {
    int start = 0, width = 0; // in the template
    bool right = false, centred = false;
    // The value of a group or subgroup key token opens a new group or subgroup whenever it
    // changes.
    bool group = false, subgroup = false, rowNumber = false;
    // A computed token combines the values of tokens a and b with op. A running one instead keeps
    // the difference of their sums.
    bool computed = false, running = false, debitCredit = false;
    bool totalled = false;     // group and subgroup totals
    bool grandTotal = false;   // grand total
    bool currencyFlag = false; // "$" or "€"
    // Decimals for the value in each row and for the totals lines.
    int rowDecimals = 0, totalDecimals = 0;
    // Token numbers counted from 1, read from the two digits on each side of op.
    int a = 0, b = 0;
    QChar op;
    QString name;
    // -1 when the name matches no field of the data.
    int field = -1;
    bool numeric = false, currencyField = false, timeField = false, dateField = false;
    double scale = 1;
};

namespace {

// Sums per token slot. A closing group or subgroup line is written while the record that opens the
// next one is being built, after some of that record's tokens have already added to the sums.
// stamp and the saved arrays let the totals leave that record out.
struct Sums {
    // cur holds the current record's numbers, which computed tokens read.
    std::array<double, maxTokens> cur{}, sub{}, group{}, grand{};
    // Group and subgroup sums as they stood before the current record touched them.
    std::array<double, maxTokens> savedSub{}, savedGroup{};
    std::array<int, maxTokens> stamp{};
    int row = 0;

    void touch(int l) {
        // Only the first touch in a record saves the sums, so later adds in the same record do not
        // change what before returns.
        if (stamp[size_t(l)] != row) {
            stamp[size_t(l)] = row;
            savedSub[size_t(l)] = sub[size_t(l)];
            savedGroup[size_t(l)] = group[size_t(l)];
        }
    }
    void add(int l, double v) {
        touch(l);
        sub[size_t(l)] += v;
        group[size_t(l)] += v;
        grand[size_t(l)] += v;
    }
    // Total of the records before the current one at a level.
    double before(const std::array<double, maxTokens>& sums, const std::array<double, maxTokens>& saved,
                  int l) const {
        // Example: a group sum of 35, after the current record added 5 to 30, gives 30.
        return stamp[size_t(l)] == row ? saved[size_t(l)] : sums[size_t(l)];
    }
    // A new group (subgroup) starts with what the current record has contributed so far.
    void restart(std::array<double, maxTokens>& sums, std::array<double, maxTokens>& saved) {
        // A slot touched in this record keeps only this record's share: 35 with 30 saved becomes
        // 5, and saved becomes 0, so before then returns 0 for this record.
        for (int l = 0; l < maxTokens; ++l) {
            if (stamp[size_t(l)] == row) {
                sums[size_t(l)] -= saved[size_t(l)];
                saved[size_t(l)] = 0;
            } else {
                sums[size_t(l)] = 0;
            }
        }
    }
};

// The section length: two digits after the first "}" (0 when there are none); the line is cut
// behind the "}".
int takeSectionLength(QString& line) {
    const int close = line.indexOf(u'}');
    int length = 0;
    // Example: "{...}05" gives 5 and drops the "05", while a single digit or text that is not a
    // number after the "}" gives 0.
    if (line.size() - close - 1 >= 2) {
        bool ok = false;
        length = line.mid(close + 1, 2).toInt(&ok);
        if (!ok) length = 0;
    }
    line.truncate(close + 1);
    return length;
}

} // namespace

struct TextReportEngine::Section {
    QString templ; // the detail line without braces and section length
    std::vector<Token> tokens;
    std::vector<QString> literals; // text before each token, and after the last one
    // The column of "{" in the detail line; when no line is split, the grand total's rule starts
    // behind it.
    int bracePos = 0;
    // The section is padded with empty lines until this many records' worth of lines have been
    // written.
    int minRecords = 0;
    bool hasGroup = false, hasSub = false;
};

// The first character inside the brackets picks the token's role. "^" keys groups, "_" keys
// subgroups, and "~" right-aligns and totals, with an optional digit for the decimals (totals use
// 2 when there is none). "|" right-aligns with an optional digit, "$" totals currency with two
// decimals, the euro sign does the same without a grand total, "+" totals with no decimals, ">"
// right-aligns and ":" centres. A second character "#" makes a row number and "&" a computed
// column.
TextReportEngine::Token TextReportEngine::parseToken(const QString& line, int open, int end,
                                                     const ReportCursor& data) {
    Token t;
    t.start = open;
    t.width = end - open + 1;
    QString work = line.mid(open, t.width);
    work[0] = u' ';
    work[t.width - 1] = u' ';
    t.scale = takeScale(work);
    const QString content = work.mid(1, t.width - 2);
    const QChar first = content.size() > 0 ? content[0] : QChar(u' ');
    const QChar second = content.size() > 1 ? content[1] : QChar(u' ');
    t.rowNumber = second == u'#';
    t.computed = second == u'&';
    int nameFrom = 0;
    if (first == u'^') {
        t.group = true;
        nameFrom = 1;
    } else if (first == u'_') {
        t.subgroup = true;
        nameFrom = 1;
    } else if (first == u'~') {
        t.right = t.totalled = t.grandTotal = true;
        if (isDigit(second)) {
            t.rowDecimals = t.totalDecimals = second.digitValue();
            nameFrom = 2;
        } else {
            t.totalDecimals = 2;
            nameFrom = 1;
        }
    } else if (first == u'|') {
        t.right = true;
        if (isDigit(second)) {
            t.rowDecimals = second.digitValue();
            nameFrom = 2;
        } else {
            nameFrom = 1;
        }
    } else if (first == u'$' || first == QChar(euroChar)) {
        t.right = t.totalled = t.currencyFlag = true;
        t.grandTotal = first == u'$';
        t.rowDecimals = t.totalDecimals = 2;
        nameFrom = 1;
    } else if (first == u'+') {
        t.right = t.totalled = t.grandTotal = true;
        nameFrom = 1;
    } else if (first == u'>') {
        t.right = true;
        nameFrom = 1;
    } else if (first == u':') {
        t.centred = true;
        nameFrom = 1;
    }
    if (t.computed) {
        // After "&", or "&&" for a running difference, come two digits, the operator and two
        // digits. Example: "[>&01-02]" subtracts token 2 from token 1 in each record.
        const int at = content.size() > 2 && content[2] == u'&' ? 3 : 2;
        t.running = at == 3;
        t.a = content.mid(at, 2).toInt();
        t.op = at + 2 < content.size() ? content[at + 2] : QChar();
        t.b = content.mid(at + 3, 2).toInt();
        t.debitCredit = content.contains(QLatin1String("BA"));
        t.numeric = true;
        // Computed values always show at least two decimals.
        t.rowDecimals = std::max(t.rowDecimals, 2);
        if (t.debitCredit) t.totalDecimals = 2;
    } else if (!t.rowNumber) {
        // The ":" pairs and spaces are removed from the name, so ":N" and ":D" do not reach the
        // field lookup.
        t.name = nameOf(content.mid(nameFrom));
        bool isIndex = false;
        const int n = t.name.startsWith(u'.') ? t.name.mid(1).toInt(&isIndex) : 0;
        t.field = isIndex ? (n >= 0 && n < data.fieldCount() ? n : -1) : data.fieldIndex(t.name);
        if (t.field >= 0) {
            const ReportFieldKind k = data.fieldKind(t.field);
            // ":N" and ":D" mark a number and a date where the result does not say so (a
            // column of a sub-select, or text the embedded database keeps dates in).
            t.numeric = k == ReportFieldKind::SmallInt || k == ReportFieldKind::Integer ||
                        k == ReportFieldKind::Float || k == ReportFieldKind::Currency ||
                        content.mid(nameFrom).contains(QLatin1String(":N"), Qt::CaseInsensitive);
            t.currencyField = k == ReportFieldKind::Currency;
            t.timeField = isTimeName(data.fieldName(t.field));
            // A numeric or time field is never treated as a date, whatever ":D" says.
            t.dateField = !t.numeric && !t.timeField &&
                          (k == ReportFieldKind::Date || k == ReportFieldKind::DateTime ||
                           content.mid(nameFrom).contains(QLatin1String(":D"), Qt::CaseInsensitive));
            if (t.currencyField) {
                t.rowDecimals = std::max(t.rowDecimals, 2);
                t.totalDecimals = 2;
            }
        }
    }
    return t;
}

// Braces become spaces, so the token columns keep their places. literals holds one more entry than
// tokens, and a record is written as literal, token, literal, …, and then the last literal.
// Parsing stops at a "[" with no "]" after it, or at 200 tokens, and the rest of the line stays
// literal.
TextReportEngine::Section TextReportEngine::parseSection(QString line, const ReportCursor& data) {
    Section s;
    s.bracePos = int(line.indexOf(u'{'));
    line.replace(u'{', u' ');
    line.replace(u'}', u' ');
    s.templ = line;
    int from = 0;
    for (;;) {
        const int open = line.indexOf(u'[', from);
        const int end = open < 0 ? -1 : line.indexOf(u']', open);
        if (open < 0 || end < 0 || int(s.tokens.size()) >= maxTokens - 1) break;
        s.literals.push_back(line.mid(from, open - from));
        const Token t = parseToken(line, open, end, data);
        s.hasGroup = s.hasGroup || t.group;
        s.hasSub = s.hasSub || t.subgroup;
        s.tokens.push_back(t);
        from = end + 1;
    }
    s.literals.push_back(line.mid(from));
    return s;
}

void TextReportEngine::insertConditions(QStringList& lines, int& i, int width) const {
    const bool isList =
        m_upperName.contains(QLatin1String(".LST")) || m_upperName.contains(QLatin1String(".RPR"));
    // Only templates whose names contain .LST or .RPR get the conditions.
    if (!isList || reportConditions.isEmpty()) return;
    const QString text = QString(u' ' + reportConditions.trimmed()).left(std::max(0, width - 1));
    // The condition text and then an empty line go two lines above the detail line, above the
    // column titles. i moves down two, so it still points at the detail line.
    const int at = std::max(0, i - 2);
    lines.insert(at, QString());
    lines.insert(at, text);
    i += 2;
}

// The rows of one detail section with their group, subgroup and grand totals.
class TextReportEngine::SectionWriter {
public:
    SectionWriter(TextReportEngine& engine, const Section& section, ReportCursor& rows, SectionOutput& output)
        : m_engine(engine), s(section), data(rows), out(output), templLen(int(section.templ.size())),
          splitPos(int(section.templ.indexOf(QChar(splitChar)))) {
        readBoldCodes();
    }

    int splitPosition() const { return splitPos; }

    // Every record, then the closing lines; the number of records written.
    int write() {
        // Restore returns the cursor to its first record and enables its controls even when a
        // record throws.
        struct Restore {
            ReportCursor& c;
            ~Restore() {
                c.first();
                c.enableControls();
            }
        } restore{data};
        data.disableControls();
        data.first();
        // Missing fields are asked about only when there is at least one record; finish still runs
        // for an empty section.
        if (!data.eof()) askMissingFields();
        while (!data.eof()) {
            writeRow();
            data.next();
        }
        finish();
        return sectionCount;
    }

private:
    enum class Level { Sub, Group, Grand };

    // Rows whose "Font" field is 1 are printed bold when the setting asks for it.
    void readBoldCodes() {
        const ReportContext& context = m_engine.m_context;
        const bool boldRows =
            context.stationSetting(QStringLiteral("Printer"), QStringLiteral("FONT Alanina Göre Koyu Yaz"),
                                   QStringLiteral("0")) == QLatin1String("1");
        // fontField stays -1, and no record is bolded, unless the station setting is 1 and the
        // data has a Font field.
        fontField = boldRows ? data.fieldIndex(u"Font") : -1;
        if (fontField < 0) return;
        // Each code is ESC followed by the character whose number the station setting gives, with
        // 71 and 72 as the defaults.
        const auto code = [&](const char* key, const char* def) {
            return QChar(27) +
                   QChar(char16_t(context
                                      .stationSetting(QStringLiteral("Printer"), QString::fromUtf8(key),
                                                      QString::fromLatin1(def))
                                      .toInt()));
        };
        boldOn = code("Dos Çıktısında Koyu Yazı Modu", "71");
        boldOff = code("Dos Çıktısında Koyu Yazı Modu İptali", "72");
    }

    // Fields the data lacks: asked about once, before the first record.
    void askMissingFields() {
        const ReportContext& context = m_engine.m_context;
        for (const Token& t : s.tokens) {
            // Computed, row-number and matched tokens need no field, and names that start with "3"
            // are skipped. Answering no aborts the report; answering yes goes on with the token
            // left empty.
            if (t.computed || t.rowNumber || t.field >= 0 || t.name.startsWith(u'3')) continue;
            if (!context.askYesNoCancel(
                    t.name + context.translate(QStringLiteral(" isimli alan hatali ; Devam Edilsin mi ?"))))
                throw Error(t.name + QStringLiteral(" alanı bulunamadı"));
        }
    }

    // A totals line from the template: totalled tokens get their sum, all others spaces.
    QString totalsLine(Level level) const {
        // The totals line is built from the same literals and widths as a record, so each total
        // stands under its column.
        QString t;
        t.reserve(templLen);
        for (size_t k = 0; k < s.tokens.size(); ++k) {
            const Token& tok = s.tokens[k];
            t += s.literals[k];
            const bool shown = level == Level::Grand ? tok.grandTotal : tok.totalled;
            if (!shown) {
                t += QString(tok.width, u' ');
                continue;
            }
            const int l = int(k) + 1;
            // Group and subgroup totals use before, which leaves out the record that has just
            // opened the next group. finish bumps the row first, so that at the end before returns
            // the full sums.
            double v = level == Level::Grand   ? sums.grand[size_t(l)]
                       : level == Level::Group ? sums.before(sums.group, sums.savedGroup, l)
                                               : sums.before(sums.sub, sums.savedSub, l);
            // The mark's sign is taken before the rounding nudge is added.
            const double sign = v;
            if (level != Level::Grand) v += groupRounding;
            QString text = formatNumber(v, tok.totalDecimals);
            if (tok.computed && tok.debitCredit && level != Level::Sub)
                text += debitCreditMark(sign, tok.totalDecimals);
            appendFitted(t, text, tok.width, true, false);
        }
        t += s.literals.back();
        return t;
    }

    void closeSub(bool closing, bool opening, const QString& key) {
        if (closing && !prevSub.isEmpty()) {
            out << QStringLiteral("   ") + QString(std::max(0, templLen - 4), u'.');
            QString totals = totalsLine(Level::Sub);
            // The count takes the first 12 characters, so the line keeps its length; 7 records
            // give "   Adet:   7".
            totals.replace(0, 12, QStringLiteral("   Adet:") + QString::number(subCount).rightJustified(4));
            out << totals << QString();
        }
        // The heading is padded with dots to one less than the template's length, with the key cut
        // to leave room for its label.
        if (opening && !data.eof())
            out << QString(QStringLiteral("   Alt Grup : ") + key.left(std::max(0, templLen - 12)))
                       .leftJustified(templLen - 1, u'.');
        // The subgroup sums restart with the current record's contribution, so that record counts
        // in the new subgroup.
        sums.restart(sums.sub, sums.savedSub);
        subCount = 0;
    }

    void closeGroup(const QString& key) {
        if (!prevGroup.isEmpty()) {
            // The rule runs up to the split column when the lines are split, and otherwise to the
            // end of the template.
            out << u' ' + QString(std::max(0, (splitPos >= 0 ? splitPos : templLen - 1) - 1), u'_');
            QString totals = totalsLine(Level::Group);
            totals.replace(0, 12, QStringLiteral(" Adet : ") + QString::number(groupCount).rightJustified(4));
            appendSplit(out, totals);
            out << QString();
        }
        if (!data.eof()) {
            const QString head = QStringLiteral(" Grup : ") + key.left(std::max(0, templLen - 12));
            // Behind a space come as many dots as the heading has characters after its first, so
            // the dots end under its last character.
            out << head << u' ' + QString(head.size() - 1, u'.');
        }
        sums.restart(sums.group, sums.savedGroup);
        groupCount = 0;
    }

    // A computed column's value: the two columns it names combined, or their running difference.
    double computedValue(const Token& t, int l) {
        // A running token's slots hold the difference of the sums of a and b at each level, and
        // the record shows the innermost level present. With no groups, sums of 100 for a and 40
        // for b show 60.
        if (t.running) {
            sums.touch(l);
            const auto diff = [&](const std::array<double, maxTokens>& a) {
                return (t.a > 0 && t.a < maxTokens ? a[size_t(t.a)] : 0) -
                       (t.b > 0 && t.b < maxTokens ? a[size_t(t.b)] : 0);
            };
            sums.sub[size_t(l)] = diff(sums.sub);
            sums.group[size_t(l)] = diff(sums.group);
            sums.grand[size_t(l)] = diff(sums.grand);
            return s.hasSub     ? sums.sub[size_t(l)]
                   : s.hasGroup ? sums.group[size_t(l)]
                                : sums.grand[size_t(l)];
        }
        // Numbers out of range read 0. cur is cleared for each record and filled in token order,
        // so a token that comes later than this one also reads 0.
        const double va = t.a > 0 && t.a < maxTokens ? sums.cur[size_t(t.a)] : 0;
        const double vb = t.b > 0 && t.b < maxTokens ? sums.cur[size_t(t.b)] : 0;
        double v = 0;
        switch (t.op.unicode()) {
        case u'+':
            v = va + vb;
            break;
        case u'-':
            v = va - vb;
            break;
        case u'*':
            v = va * vb;
            break;
        case u'/':
            // Division by zero gives 0.
            v = vb == 0 ? 0 : va / vb;
            break;
        default:
            v = 0;
        }
        // The computed value is summed like a field value, so its totals are the sums of its
        // values in the records.
        sums.add(l, v);
        return v;
    }

    // The text of a token for the current record into value; numbers are summed.
    void tokenText(const Token& t, int l) {
        value.resize(0);
        if (t.rowNumber) {
            // Row numbers count the records of this section from 1.
            value = QString::number(rowNo + 1);
        } else if (t.computed) {
            const double v = computedValue(t, l);
            sums.cur[size_t(l)] = v;
            appendNumber(value, v * t.scale, t.rowDecimals);
            if (t.debitCredit) value += debitCreditMark(v * t.scale, t.rowDecimals);
        } else if (t.field >= 0) {
            if (t.numeric) {
                // A NULL number prints as spaces, adds nothing to the sums and leaves cur at 0.
                if (!data.isNull(t.field)) {
                    const double v = data.number(t.field);
                    sums.add(l, v);
                    sums.cur[size_t(l)] = v;
                    appendNumber(value, v * t.scale, t.rowDecimals);
                }
            } else if (t.timeField) {
                value = timeText(data, t.field);
            } else if (const QDateTime dt = t.dateField ? data.dateTime(t.field) : QDateTime();
                       dt.isValid()) {
                value = variantText(dt); // the regional form: 12.12.2026
            } else {
                // Any other value is appended by the cursor straight into the buffer.
                data.appendText(t.field, value);
            }
        }
    }

    // A row is written straight into its line, which has the template's length; values pass
    // through one reused buffer. A new group or subgroup closes the one before.
    void writeRow() {
        // The row counter moves first, so touch saves the sums afresh for this record.
        ++sums.row;
        std::fill_n(sums.cur.begin(), s.tokens.size() + 1, 0.0); // the slots the tokens write
        // literals and token widths add up to the template's length, because the braces were
        // blanked rather than removed; every character is therefore written.
        QString row(templLen, Qt::Uninitialized);
        QChar* at = row.data();
        for (size_t k = 0; k < s.tokens.size(); ++k) {
            const Token& t = s.tokens[k];
            at = std::copy(s.literals[k].cbegin(), s.literals[k].cend(), at);
            tokenText(t, int(k) + 1);
            writeFitted(at, value, t.width, t.right, t.centred);
            at += t.width;
            // A change of group key, or the first record, first closes an open subgroup and then
            // the group. The subgroup key is then forgotten, so the next subgroup opens afresh.
            if (t.group && (!groupOpen || value != prevGroup)) {
                if (s.hasSub && subCount > 0) closeSub(true, false, QString());
                closeGroup(value);
                if (s.hasSub) {
                    prevSub.clear();
                    subOpen = false;
                }
                prevGroup = value;
                groupOpen = true;
            }
            if (t.subgroup) {
                subKey.resize(0);
                // The key is copied because value is reused by the next token.
                subKey += QStringView(value);
            }
        }
        std::copy(s.literals.back().cbegin(), s.literals.back().cend(), at);
        // The subgroup is checked once the record is built, so a new group's heading comes before
        // the subgroup heading. Closing is skipped when the group has no records yet, because the
        // group change has already closed the subgroup.
        if (s.hasSub && (!subOpen || subKey != prevSub)) {
            closeSub(groupCount > 0, true, subKey);
            prevSub = subKey;
            subOpen = true;
        }
        if (fontField >= 0 && data.number(fontField) == 1) row = boldOn + row + boldOff;
        appendSplit(out, row);
        // Each record counts in the section, in its group and in its subgroup.
        ++sectionCount;
        ++groupCount;
        ++subCount;
        ++rowNo;
    }

    // The last totals, the grand total, the empty lines the section length asks for and the count.
    void finish() {
        ++sums.row;
        std::fill(sums.cur.begin(), sums.cur.end(), 0.0);
        if (s.hasSub && subCount > 0) closeSub(true, false, QString());
        // With the data at eof, this writes the last group's totals and no new heading. If no
        // group was ever opened, prevGroup is empty and nothing is written.
        closeGroup(QString());
        // The double rule runs to the split column, or else from the brace column to the end.
        if (splitPos >= 0)
            out << u' ' + QString(splitPos, u'=');
        else
            out << QString(s.bracePos + 1, u' ') + QString(std::max(0, templLen - s.bracePos - 1), u'=');
        appendSplit(out, totalsLine(Level::Grand));
        // Example: a section length of 5 with 3 records adds 2 empty lines.
        for (int k = sectionCount; k < s.minRecords; ++k)
            out << QString();
        const ReportContext& context = m_engine.m_context;
        // Except for .RPF templates, and unless the station setting is not 1, the count of records
        // listed closes the section.
        if (!m_engine.m_upperName.contains(QLatin1String(".RPF")) &&
            context.stationSetting(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"),
                                   QStringLiteral("1")) == QLatin1String("1")) {
            out << QStringLiteral(" ") << QStringLiteral(" _______________")
                << context.translate(QStringLiteral(" Listelenen")) +
                       QString::number(sectionCount).rightJustified(5);
        }
    }

    TextReportEngine& m_engine;
    const Section& s;
    ReportCursor& data;
    SectionOutput& out;
    const int templLen;
    const int splitPos;
    int fontField = -1;
    QString boldOn, boldOff;
    Sums sums;
    int sectionCount = 0, groupCount = 0, subCount = 0, rowNo = 0;
    QString prevGroup, prevSub;
    // These flags separate a first group or subgroup whose key is empty from having none open.
    bool groupOpen = false, subOpen = false;
    QString value, subKey;
};

void TextReportEngine::expandDetail(QStringList& lines, int& i) {
    QString line = lines[i];
    // A single space keeps the detail line's place; without line data, it is all that remains.
    lines[i] = QStringLiteral(" ");
    if (!m_lines) return;
    ReportCursor& data = *m_lines;

    const int minRecords = takeSectionLength(line);
    // The page headers are taken before the conditions are inserted, so they are the two lines
    // that the template had above the detail line.
    pageHeader1 = i >= 2 ? lines[i - 2] : QString();
    pageHeader2 = i >= 1 ? lines[i - 1] : QString();
    // The detail line's length, after the section length has been cut off, limits the condition
    // text.
    insertConditions(lines, i, int(line.size()));
    Section s = parseSection(line, data);
    s.minRecords = minRecords;

    // The lines before the section, then the section's, then the rest: one list that becomes the
    // template's lines. With a sink the lines before go there now, and the section's follow.
    QStringList list;
    SectionOutput out(list, sink);
    SectionWriter writer(*this, s, data, out);
    // With a sink, the lines above go out now and are removed, and i becomes 0, so the result
    // starts with the two lines held back.
    if (sink) {
        for (int k = 0; k < i; ++k)
            sink(lines[k]);
        lines.remove(0, i);
        i = 0;
    } else {
        // Records whose lines are split take two lines each.
        list.reserve(lines.size() + data.recordCount() * (writer.splitPosition() >= 0 ? 2 : 1) + 16);
        list << lines.mid(0, i);
    }
    writer.write();
    // The section's lines stand where the detail line stood, in front of its " ".
    const int before = i;
    // held() is empty without a sink, because every line has already gone into the list.
    list << out.held();
    // i now points at the blank line, which the loop in fill then steps past.
    i = int(list.size());
    list << lines.mid(before);
    lines = std::move(list);
}

} // namespace tavio
