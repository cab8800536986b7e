/*
 * Reads text report files and turns them into runnable, filtered statements. The first line of a
 * file is the SQL statement, an optional second line gives the output kind, and the rest is a
 * layout whose detail lines carry bracketed field tokens. `LoadReportFile` reads and parses a
 * file, backs it up and writes the layout for the text engine. `BuildReportStatement` adds the
 * user's condition rows, extra condition, group and order to the statement. `CheckReportStatement`
 * vets the result, and `RunReportStatement` sets the report session heading and opens the rows.
 * Menu files (".MNU") of "title=report" lines are read and appended here too.
 */
#include "framework/reports/FilterReport.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/StatementPolicy.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "framework/data/TurkishOrder.h"
#include "framework/reports/Cp1254Lines.h"
#include "framework/reports/OutputKind.h"
#include "framework/reports/ReportContext.h"
#include "framework/reports/ReportSession.h"
#include "framework/reports/Workbench.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringConverter>

namespace tavio {

namespace {

// Any line holding both braces counts as a detail line.
bool isDetailLine(const QString& line) { return line.contains(u'{') && line.contains(u'}'); }

// A bracketed token reduced to its field name: modifiers, brackets, blanks and a ":X" type marker
// removed. Empty for a token that is not a field.
QString tokenField(QString token) {
    // A "#" marks a token as not a field. Removing modifiers and the colon with the character
    // after it turns "[>Amount:N]" into "Amount".
    if (token.contains(u'#')) return {};
    for (QChar c : {u'~', u'>', u'+', u'^', u'[', u']', u' '})
        token.remove(c);
    const int colon = token.indexOf(u':');
    if (colon >= 0) token.remove(colon, 2);
    return token;
}

// Positions of the bracketed tokens of a line: (start of "[", length up to and with "]").
QList<std::pair<int, int>> tokensOf(const QString& line) {
    QList<std::pair<int, int>> r;
    // Scanning resumes after the "]", and a "[" with no closing bracket ends the scan.
    for (int open = line.indexOf(u'['); open >= 0; open = line.indexOf(u'[', open + 1)) {
        const int close = line.indexOf(u']', open);
        if (close < 0) break;
        r.append({open, close - open + 1});
        open = close;
    }
    return r;
}

const QStringList& titleWords() {
    // A line is matched against these words in upper case by `ReadLayoutHeadings`.
    static const QStringList w = {QStringLiteral("LİSTESİ"),     QStringLiteral("R A P O R U"),
                                  QStringLiteral("RAPORU"),      QStringLiteral("L İ S T E S İ"),
                                  QStringLiteral("L I S T"),     QStringLiteral("LIST"),
                                  QStringLiteral("R E P O R T"), QStringLiteral("REPORT")};
    return w;
}

QString decodeReportText(const QByteArray& bytes) {
    // Strict UTF-8 is tried first. Any invalid byte makes the whole file be read as code page 1254
    // instead, and a leading byte order mark is dropped.
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) text = fromCp1254(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

// A name a condition, sort or group may use: letters, digits and "_", optionally in brackets or
// with a table prefix. Anything else would change the statement.
bool isFieldName(const QString& name) {
    // Passes "Kod", "[Cari].[Kod]" and "c.Kod"; rejects "Kod+1", "a.b.c" and anything with spaces
    // or quotes.
    static const QRegularExpression re(
        QStringLiteral("^\\[?[\\p{L}_][\\p{L}\\p{N}_]*\\]?(\\.\\[?[\\p{L}_][\\p{L}\\p{N}_]*\\]?)?$"));
    return re.match(name).hasMatch();
}

bool parseNumber(QString text, QString* literal) {
    text.remove(u' ');
    bool ok = false;
    QLocale c = QLocale::c();
    // With group separators rejected, "1,5" fails in the C locale instead of reading as 15. It
    // then goes to the Turkish locale, where "1,5" is 1.5 and "1.234,5" is 1234.5.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    double v = c.toDouble(text, &ok);
    if (!ok) v = QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(text, &ok);
    if (!ok) return false;
    *literal = SqlDialect::number(v);
    return true;
}

bool isToday(const QString& value) { return value.trimmed().compare(u"BUGUN", Qt::CaseInsensitive) == 0; }

// The statement of the file prepared to run: "BUGUN" becomes today's literal, double quotes
// single ones, an asterisk before a closing quote the SQL wildcard.
QString prepareStatement(QString sql, const SqlDialect& dialect, const QDate& today) {
    // The order matters: quotes become single before the wildcard step, so "AB*" becomes 'AB%'.
    // "BUGUN" is replaced wherever it appears with this exact case, including inside literals.
    sql.replace(QLatin1String("BUGUN"), dialect.date(today));
    sql.replace(u'"', u'\'');
    sql.replace(QLatin1String("*'"), QLatin1String("%'"));
    return sql;
}

} // namespace

bool ReportFile::isTemplate() const { return name.contains(QLatin1String(".SBL"), Qt::CaseInsensitive); }

bool ReportFile::isNumeric(const QString& field) const {
    // The type comes from a "field:N" marker anywhere in the layout, compared without case.
    return !field.isEmpty() && layout.join(u'\n').contains(field + QStringLiteral(":N"), Qt::CaseInsensitive);
}

bool ReportFile::isDate(const QString& field) const {
    return !field.isEmpty() && layout.join(u'\n').contains(field + QStringLiteral(":D"), Qt::CaseInsensitive);
}

QString ReportFilePath(const QString& name, bool sqlServer) {
    // A name with a separator is a path, resolved as absolute or relative to the home folder. For
    // a plain name, SQL Server looks first in "RprSS" and falls back to "Rpr".
    if (name.contains(u'\\') || name.contains(u'/')) {
        const QString n = QString(name).replace(u'\\', u'/');
        return QDir::isAbsolutePath(n) ? resolvePathCase(n) : homePath(n);
    }
    if (sqlServer) {
        const QString ss = homePath(QStringLiteral("RprSS/") + name);
        if (QFileInfo::exists(ss)) return ss;
    }
    return homePath(QStringLiteral("Rpr/") + name);
}

LayoutHeadings ReadLayoutHeadings(const QStringList& layout) {
    LayoutHeadings h;
    for (const QString& line : layout) {
        const QString upper = line.toUpper();
        // `toUpper` turns "i" into a dotless "I", so a second form with "İ" is tested as well.
        // Later matching lines overwrite earlier ones, so the last match becomes the title.
        const QString turkish = line.toUpper().replace(u'I', QChar(0x130));
        for (const QString& w : titleWords())
            if (upper.contains(w) || turkish.contains(w)) {
                h.title = line.trimmed();
                break;
            }
    }
    const auto detail = std::find_if(layout.begin(), layout.end(), isDetailLine);
    if (detail == layout.end()) return h;
    static const QRegularExpression dashes(QStringLiteral("^[\\s-]*-[\\s-]*$"));
    QString titles;
    // Walks up from the first detail line to the nearest dash-only line that has a line above it.
    // That line holds the column titles.
    for (auto it = detail; it != layout.begin() && titles.isEmpty();) {
        --it;
        if (dashes.match(*it).hasMatch() && it != layout.begin()) titles = *(it - 1);
    }
    for (const auto& [start, len] : tokensOf(*detail)) {
        QString f = tokenField(detail->mid(start, len));
        while (!f.isEmpty() && !f.front().isLetter()) // "$", "€", "|2", "_" ... before the name
            f.remove(0, 1);
        // A column's title is the text in the same character columns as its token: a token at 0–5
        // under "Kod   Ad" gets "Kod".
        const QString t = titles.mid(start, len).trimmed();
        if (!f.isEmpty() && !t.isEmpty()) h.columns.insert(f.toUpper(), t);
    }
    return h;
}

ReportFile ParseReportText(const QString& name, const QString& text) {
    ReportFile r;
    r.name = name;
    r.text = text;
    r.templateName = QFileInfo(QString(name).replace(u'\\', u'/')).fileName();
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = t.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) return r;
    // The first line is always the statement. The next line is taken as the output kind only if,
    // without blanks, it is an integer from 0 to fkDesign; otherwise it stays in the layout.
    r.statement = lines.takeFirst();
    if (!lines.isEmpty()) {
        QString kind = lines.first();
        kind.remove(u' ');
        bool ok = false;
        const int k = kind.toInt(&ok);
        if (ok && k >= 0 && k <= fkDesign) {
            r.outputKind = k;
            lines.removeFirst();
        }
    }
    r.layout = lines;
    r.title = ReadLayoutHeadings(lines).title;
    // Templates collect tokens from every line, other reports from detail lines only. A repeated
    // field is skipped without regard to case, keeping its first spelling.
    const bool all = r.isTemplate();
    for (const QString& line : lines) {
        if (!all && !isDetailLine(line)) continue;
        for (const auto& [start, len] : tokensOf(line)) {
            const QString f = tokenField(line.mid(start, len));
            if (!f.isEmpty() && !r.fields.contains(f, Qt::CaseInsensitive)) r.fields << f;
        }
    }
    return r;
}

ReportFile LoadReportFile(const QString& name, bool sqlServer) {
    ensureFolder(homePath(QStringLiteral("Rpr")));
    ensureFolder(homePath(QStringLiteral("Rprs")));
    const QString path = ReportFilePath(name, sqlServer);
    QFile f(path);
    // Throws when the file cannot be opened.
    if (!f.open(QIODevice::ReadOnly)) throw Error(path + QStringLiteral(" Rapor Dosyasi Bulunamadi"));
    const QByteArray bytes = f.readAll();
    ReportFile r = ParseReportText(name, decodeReportText(bytes));
    r.path = path;
    // The backup copy and the layout the text report engine prints.
    QSaveFile backup(homePath(QStringLiteral("Rprs/") + r.templateName));
    // The backup stores the bytes unchanged, and failing to write it is ignored. Failing to write
    // the code page 1254 layout under "Tsr", by contrast, throws.
    if (backup.open(QIODevice::WriteOnly)) {
        backup.write(bytes);
        backup.commit();
    }
    ensureFolder(homePath(QStringLiteral("Tsr")));
    if (!WriteCp1254Lines(homePath(QStringLiteral("Tsr/") + r.templateName), r.layout))
        throw Error(homePath(QStringLiteral("Tsr/") + r.templateName) + QStringLiteral(" yazılamadı."));
    if (r.outputKind == fkDesign) {
        // The stem is the name before its last dot, "SATIS.SBL" → "SATIS". A design report with no
        // matching ".FR3" file is output as a spreadsheet instead.
        const QString stem = r.templateName.left(
            r.templateName.lastIndexOf(u'.') < 0 ? r.templateName.size() : r.templateName.lastIndexOf(u'.'));
        if (!QFileInfo::exists(homePath(QStringLiteral("FR3/") + stem + QStringLiteral(".FR3"))))
            r.outputKind = okSpreadsheet;
    }
    return r;
}

int ReportTimeoutSeconds(const ReportContext& context) {
    bool ok = false;
    const int seconds =
        context
            .setting(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("300"))
            .trimmed()
            .toInt(&ok);
    // A missing or non-numeric setting gives 300 seconds.
    return ok ? seconds : 300;
}

void SetReportHeading(const ReportFile& report, const ReportStatement& statement) {
    ReportSession& rs = reportSession();
    rs.ReportConditions = statement.description;
    rs.ReportTitle = report.title.trimmed();
    rs.FilterCondition = statement.condition;
}

void RunReportStatement(const ReportContext& context, const ReportFile& report,
                        const ReportStatement& statement, const std::function<void(TDDSet& rows)>& deliver) {
    if (!context.db) throw Error(QStringLiteral("Rapor için veri tabanı bağlantısı yok."));
    SetReportHeading(report, statement);
    // The guard clears the filter condition on every way out, including an exception, so it does
    // not linger into the next report.
    struct Reset {
        ~Reset() { reportSession().FilterCondition.clear(); }
    } reset;
    // A statement that lists no records is only executed, and `deliver` is not called. The opened
    // rows exist only while `deliver` runs.
    if (!isWorkbenchQuery(statement.sql)) {
        context.db->execute(statement.sql);
        return;
    }
    // The report runs on a query of its own, closed when the run ends: the rights checks and row
    // tests the outputs make on the data module's shared queries cannot replace its rows.
    TDDSet rows;
    rows.connection = context.db;
    rows.commandText = statement.sql;
    rows.commandTimeout = ReportTimeoutSeconds(context);
    rows.open();
    deliver(rows);
}

QString SelectedExpression(const QString& statement, const QString& field) {
    const QString upper = statement.toUpper();
    const QString needle = QStringLiteral("AS ") + field.toUpper();
    // Matches "AS field" only as a whole word after whitespace. The expression is the text between
    // the nearest earlier comma or SELECT and the "AS", with blanks removed. With "SELECT c.Kod AS
    // Kod, SUM(t.Tutar) AS Toplam", "Toplam" gives "SUM(t.Tutar)". Without a match, the field
    // itself is returned.
    for (int p = upper.indexOf(needle); p >= 0; p = upper.indexOf(needle, p + 1)) {
        const int end = p + int(needle.size());
        const bool wordEnd = end >= upper.size() || !(upper[end].isLetterOrNumber() || upper[end] == u'_');
        const bool wordStart = p > 0 && upper[p - 1].isSpace();
        if (!wordEnd || !wordStart) continue;
        const int comma = upper.lastIndexOf(u',', p);
        const int select = upper.lastIndexOf(QLatin1String("SELECT"), p);
        const int start = std::max(comma >= 0 ? comma + 1 : 0, select >= 0 ? select + 6 : 0);
        QString expr = statement.mid(start, p - start);
        expr.remove(u' ');
        if (!expr.isEmpty()) return expr;
    }
    return field;
}

QString InsertAfterWhere(QString sql, const QString& condition) {
    if (condition.isEmpty()) return sql;
    const QString insert = condition + QStringLiteral(" AND ");
    // Every "WHERE" gets the condition, matched with this exact case; the next search starts past
    // the inserted text so it is not matched again. "… WHERE x=1" becomes "… WHERE cond AND x=1",
    // and a "WHERE" at the very end first gets a space.
    for (int p = sql.indexOf(QLatin1String("WHERE")); p >= 0;
         p = sql.indexOf(QLatin1String("WHERE"), p + 6 + insert.size())) {
        if (p + 6 > sql.size()) sql.append(u' ');
        sql.insert(p + 6, insert);
    }
    return sql;
}

void CheckReportStatement(TKestromDB& db, const ReportStatement& st) {
    const bool extra = !st.extra.isEmpty();
    // An extra condition is allowed only in listing queries and is then checked read-only; without
    // one, writes are allowed. A statement the checker cannot understand passes and fails later in
    // the database.
    if (extra && !isWorkbenchQuery(st.sql))
        throw Error(QStringLiteral("Ek Koşullar yalnız kayıt listeleyen raporlarda kullanılabilir."));
    const StatementCheck check =
        db.checkStatement(st.sql, extra ? StatementPolicy::readOnly() : StatementPolicy::writesAllowed());
    if (check.forbiddenTable) throw Error(QStringLiteral("Bu tablolarla rapor alinamaz"));
    // A statement the database cannot read fails when it runs, with the database's error.
    if (!check.allowed && !check.notUnderstood)
        throw Error(extra ? QStringLiteral("Ek Koşullar: ") + check.why : check.why);
}

QDate ParseConditionDate(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format :
         {"dd.MM.yyyy", "d.M.yyyy", "dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd.MM.yy"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid()) {
            if (qstrcmp(format, "dd.MM.yy") == 0 && d.year() < 1950) d = d.addYears(100);
            return d;
        }
    }
    return {};
}

QString WeekdayName(const QDate& date) {
    static const char* const names[] = {"Pazartesi", "Salı",      "Çarşamba", "Perşembe",
                                        "Cuma",      "Cumartesi", "Pazar"};
    // `dayOfWeek` is 1 for Monday, so the list starts with Monday; an invalid date gives an empty
    // string.
    return date.isValid() ? QString::fromUtf8(names[date.dayOfWeek() - 1]) : QString();
}

ReportStatement BuildReportStatement(const ReportFile& report, const ReportRequest& request,
                                     const SqlDialect& dialect, const QDate& today) {
    const QString upper = report.statement.toUpper();
    // Any occurrence of these words, even inside another name, rejects the report.
    if (upper.contains(QLatin1String("USER")) || upper.contains(QLatin1String("CONFIG")))
        throw Error(QStringLiteral("Bu tablolarla rapor alinamaz"));
    ReportStatement out;
    out.layout = report.layout;

    QStringList conditions;
    for (int i = 0; i < request.rows.size(); ++i) {
        const ConditionRow& row = request.rows[i];
        const QString field = row.field.trimmed();
        const QString first = row.first.trimmed(), second = row.second.trimmed();
        // A row needs a field and at least one value. Both values give BETWEEN, only the first
        // gives ">=", and only the second gives "<=". Row numbers in errors are 1-based.
        if (field.isEmpty() || (first.isEmpty() && second.isEmpty())) continue;
        const QString rowName = QString::number(i + 1) + QStringLiteral(". satır");
        if (!isFieldName(field))
            throw Error(rowName + QStringLiteral(": \"") + field + QStringLiteral("\" bir alan adı değil."));
        const QString op = !first.isEmpty() && !second.isEmpty() ? QStringLiteral(" BETWEEN ")
                           : !first.isEmpty()                    ? QStringLiteral(" >= ")
                                                                 : QStringLiteral(" <= ");
        const auto literal = [&](const QString& value, bool rangeEnd) {
            QString lit;
            // The literal follows the field's layout marker: ":N" is parsed as a number, ":D" as a
            // date or BUGUN, and anything else is quoted as text.
            if (report.isNumeric(field)) {
                if (!parseNumber(value, &lit))
                    throw Error(rowName + QStringLiteral(" (") + field + QStringLiteral("): \"") + value +
                                QStringLiteral("\" bir sayı değil."));
            } else if (report.isDate(field)) {
                const QDate d = isToday(value) ? today : ParseConditionDate(value);
                if (!d.isValid())
                    throw Error(rowName + QStringLiteral(" (") + field + QStringLiteral("): \"") + value +
                                QStringLiteral("\" bir tarih değil (GG.AA.YYYY ya da BUGUN)."));
                // The last day of a range counts whole: stored moments carry a time of day.
                lit = rangeEnd && !dialect.isSqlServer() ? dialect.dateTime(QDateTime(d, QTime(23, 59, 59)))
                                                         : dialect.date(d);
            } else {
                lit = QuoteSQL(value);
            }
            return lit;
        };
        QString values;
        if (!first.isEmpty() && !second.isEmpty())
            values = literal(first, false) + QStringLiteral(" AND ") + literal(second, true);
        else
            values = first.isEmpty() ? literal(second, true) : literal(first, false);
        // The left side is the expression the field is selected as, so a condition on an alias
        // such as "Toplam" tests the expression behind it.
        conditions << SelectedExpression(report.statement, field) + QStringLiteral("  ") + op + values +
                          QStringLiteral("  ");
        if (out.description.isEmpty()) out.description = QStringLiteral(" Koşullar : ");
        out.description +=
            field + QStringLiteral(": ") + first + QStringLiteral(" .. ") + second + QStringLiteral(", ");
    }

    QString extra = request.extra.trimmed();
    if (!extra.isEmpty()) {
        extra = prepareStatement(extra, dialect, today);
        // Trailing semicolons go, and a leading AND/OR is stripped only to test the condition on
        // its own. When rows exist, the text with its joiner is appended to the last row's
        // condition; when there are none, the stripped form is the condition. `out.extra` always
        // keeps the stripped form.
        while (extra.endsWith(u';'))
            extra = extra.chopped(1).trimmed();
        // The box is written to follow the rows ("AND ..."); alone it is the whole condition.
        static const QRegularExpression leadingJoiner(QStringLiteral("^(AND|OR)\\b\\s*"),
                                                      QRegularExpression::CaseInsensitiveOption);
        const QString alone = QString(extra).remove(leadingJoiner);
        const QString fault = TKestromDB::expressionFault(alone, dialect.isSqlServer());
        if (!fault.isEmpty()) throw Error(QStringLiteral("Ek Koşullar: ") + fault);
        if (conditions.isEmpty()) extra = alone;
        if (!extra.isEmpty()) {
            out.extra = alone;
            if (conditions.isEmpty())
                conditions << extra;
            else
                conditions.last() += extra;
        }
    }
    out.condition = conditions.join(QStringLiteral("  AND  "));

    QString sql = prepareStatement(report.statement, dialect, today);
    // Conditions go after WHERE; a statement without one would list every row as if filtered.
    if (!out.condition.isEmpty() && !sql.contains(QLatin1String("WHERE")))
        throw Error(QStringLiteral("Raporun komutunda WHERE olmadığı için koşullar uygulanamaz; komuta "
                                   "\"WHERE 1=1\" ekleyiniz."));
    sql = InsertAfterWhere(sql, out.condition);

    QString order = request.orderBy.trimmed();
    const QString group = request.groupBy.trimmed();
    if (!group.isEmpty()) {
        // A group field must be a plain name. Only the last detail line is changed: its "^" marks
        // are removed, and one is put right after the "[" of the group field's token.
        if (!isFieldName(group))
            throw Error(QStringLiteral("Göre Grupla: \"") + group + QStringLiteral("\" bir alan adı değil."));
        // The group mark "^" goes into the token of the group field on the last detail line.
        for (int i = int(out.layout.size()) - 1; i >= 0; --i) {
            QString& line = out.layout[i];
            if (!isDetailLine(line)) continue;
            line.remove(u'^');
            for (const auto& [start, len] : tokensOf(line))
                if (tokenField(line.mid(start, len)).compare(group, Qt::CaseInsensitive) == 0) {
                    line.insert(start + 1, u'^');
                    break;
                }
            break;
        }
        // The group leads the order unless the order already mentions it, tested as a substring.
        if (order.isEmpty())
            order = group;
        else if (!order.contains(group, Qt::CaseInsensitive))
            order = group + u',' + order;
    }
    if (!order.isEmpty()) {
        static const QRegularExpression direction(QStringLiteral("\\s+(ASC|DESC)$"),
                                                  QRegularExpression::CaseInsensitiveOption);
        // Each part of the order is validated with its ASC/DESC removed. The last "ORDER BY" of
        // the statement is cut off, and the new one is built for Turkish collation from the
        // expression the order names.
        for (const QString& part : order.split(u',')) {
            const QString name = part.trimmed().remove(direction);
            if (!isFieldName(name))
                throw Error(QStringLiteral("Göre Sırala: \"") + part.trimmed() +
                            QStringLiteral("\" bir alan adı değil."));
        }
        const int cut = sql.toUpper().lastIndexOf(QLatin1String("ORDER BY"));
        if (cut >= 0) sql.truncate(cut);
        sql += QStringLiteral(" ORDER BY ") +
               turkishOrderBy(dialect, SelectedExpression(report.statement, order));
    }
    out.sql = sql;
    return out;
}

QList<MenuReport> ReadReportMenus() {
    QList<MenuReport> r;
    const QDir dir(homePath(QStringLiteral("MNU")));
    // Only ".MNU" files are read, in name order without regard to case; unreadable files are
    // skipped. In each line, the text before the first "=" is the title and the rest is the
    // report. Lines with an empty title or report are skipped.
    const QStringList files = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        if (!file.endsWith(QLatin1String(".MNU"), Qt::CaseInsensitive)) continue;
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) continue;
        QString text = decodeReportText(f.readAll());
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        for (const QString& line : text.split(u'\n')) {
            const int eq = line.indexOf(u'=');
            if (eq <= 0) continue;
            const QString report = line.mid(eq + 1).trimmed();
            if (!report.isEmpty()) r.append({line.left(eq).trimmed(), report});
        }
    }
    return r;
}

bool AddReportToMenu(const QString& menuFile, const QString& title, const QString& report) {
    // Returns false for an empty menu file name or report, or when any read or write fails.
    if (menuFile.isEmpty() || report.trimmed().isEmpty()) return false;
    ensureFolder(QFileInfo(menuFile).absolutePath());
    QFile f(menuFile);
    QByteArray existing;
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) return false;
        existing = f.readAll();
        f.close();
    }
    // A report of the home folder is kept by its name under "Rpr/", else relative to the home.
    QString name = report.trimmed();
    // A report directly inside the home's "Rpr" folder is kept by its bare name. A report
    // elsewhere under the home keeps its path relative to the home, for example "Rpr/sub/X". Any
    // other report keeps its full path.
    if (QDir::isAbsolutePath(name)) {
        const QString rpr = QFileInfo(homePath(QStringLiteral("Rpr"))).absoluteFilePath() + u'/';
        const QString home = QFileInfo(homeFolder()).absoluteFilePath() + u'/';
        const QString file = QFileInfo(name).absoluteFilePath();
        if (file.startsWith(rpr) && !file.mid(rpr.size()).contains(u'/'))
            name = file.mid(rpr.size());
        else if (file.startsWith(home))
            name = file.mid(home.size());
    }
    QString t = title.trimmed();
    // "=" is removed from the title because it separates title from report; an empty title falls
    // back to the report name.
    t.remove(u'=');
    if (t.isEmpty()) t = name;
    // The new line goes on a line of its own, written as UTF-8, which `decodeReportText` tries
    // first when the menu is read. Nothing replaces the file until `commit` succeeds.
    if (!existing.isEmpty() && !existing.endsWith('\n')) existing += "\r\n";
    existing += (t + u'=' + name + QStringLiteral("\r\n")).toUtf8();
    QSaveFile out(menuFile);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(existing);
    return out.commit();
}

} // namespace tavio
