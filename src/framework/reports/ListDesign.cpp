/*
 * Turns the head of a text list template into a designed report. parseListTemplate reads the lines
 * up to the ">>>>>>>>>" marker into a title and into columns taken from the bracketed tokens of
 * the last detail line. builtInBaseDesign gives a one-page design whose bands and memos carry
 * fixed names. applyListTemplate finds those names again, keeps or drops the group bands, scales
 * the columns to the page and puts one memo per column into the header, data, footer and group
 * footer bands.
 */
#include "framework/reports/ListDesign.h"

#include "framework/reports/ReportDesign.h"
#include "platform/ReportCursor.h"
#include "platform/TurkishText.h"

namespace tavio {

namespace {

// Both braces may sit anywhere on the line, in any order; only the first pair is read later.
bool isDetailLine(const QString& line) { return line.contains(u'{') && line.contains(u'}'); }

// Takes text already in upper case and uses substring tests, so "LIST" also matches any longer
// word that holds it.
bool isTitleLine(const QString& upper) {
    static const char* const words[] = {"LİSTESİ", "R A P O R U", "RAPORU",      "L İ S T E S İ",
                                        "L I S T", "LIST",        "R E P O R T", "REPORT"};
    for (const char* w : words)
        if (upper.contains(QString::fromUtf8(w))) return true;
    return false;
}

bool isAnalysisLine(const QString& upper) {
    static const char* const words[] = {"A N A L İ Z İ", "ANALİZİ", "A N A L Y ", "ANALY"};
    for (const char* w : words)
        if (upper.contains(QString::fromUtf8(w))) return true;
    return false;
}

// The field a token names: flags, brackets, spaces, a ":" with the character after it, an early
// "_" and the digit after "~" or "|" taken away.
QString tokenField(const QString& token, const ReportCursor* cursor) {
    // Example: "[~2 TUTAR:N]" loses "[", the "~2" pair, the space, ":N" and "]", giving "TUTAR".
    QString s;
    for (qsizetype i = 0; i < token.size(); ++i) {
        const QChar c = token[i];
        if (c == u':') {
            ++i;
            continue;
        }
        if ((c == u'~' || c == u'|') && i + 1 < token.size() && token[i + 1].isDigit()) {
            ++i;
            continue;
        }
        if (c == u'[' || c == u']' || c == u' ' || c == u'$' || c == QChar(0x20AC) || c == u'>' ||
            c == u'~' || c == u'|' || c == u'^' || c == u'+')
            continue;
        s += c;
    }
    // Only one "_" is dropped, and only as the first or second character: "_AD" and "A_D" both
    // give "AD".
    for (int i = 0; i < 2 && i < s.size(); ++i)
        if (s[i] == u'_') {
            s.remove(i, 1);
            break;
        }
    // ".3" and ".03" both ask the cursor for field 3. No cursor, a non-number or a number outside
    // fieldCount gives an empty field, which leaves the column out of the design.
    if (s.startsWith(u'.')) {
        bool ok = false;
        const int n = s.mid(1, 2).toInt(&ok);
        if (!ok || !cursor || n < 0 || n >= cursor->fieldCount()) return {};
        return cursor->fieldName(n);
    }
    return s;
}

// "~1" gives one decimal, "~3" and "~4" three and four, and any other "~" or "|" two. "+" and ">"
// give whole numbers, "$" and the euro sign two decimals, and other flags no format.
QString numberFormatOf(const QString& content) {
    if (content.isEmpty()) return {};
    const QChar c = content[0];
    if (c == u'~' || c == u'|') {
        const QChar next = content.size() > 1 ? content[1] : QChar();
        if (next == u'1') return QStringLiteral("###,###.#");
        if (next == u'3') return QStringLiteral("###,###.###");
        if (next == u'4') return QStringLiteral("###,###.####");
        return QStringLiteral("###,###.##");
    }
    if (c == u'+' || c == u'>') return QStringLiteral("###,###");
    if (c == u'$' || c == QChar(0x20AC)) return QStringLiteral("###,###.##");
    return {};
}

ReportObject memo(const QString& name, QRectF rect, const QString& text, double size = 8) {
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.rect = rect;
    o.text = text;
    o.fontSize = size;
    return o;
}

ReportBand band(BandKind kind, const QString& name, double height) {
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    return b;
}

// The name lookup is case-insensitive over all pages. Kind and height apply only to a band that
// must be created, and that band goes to the end of the first page.
ReportBand& ensureBand(ReportDesign& d, BandKind kind, const QString& name, double height) {
    if (ReportBand* b = d.findBand(name)) return *b;
    d.pages.front().bands.push_back(band(kind, name, height));
    return d.pages.front().bands.back();
}

QString fieldExpr(const QString& field) { return QStringLiteral("frDB.\"") + field + u'"'; }

} // namespace

// Each later title or detail line overwrites the earlier one, so the last ones before the marker
// win; the marker line itself is still read before the loop stops.
ListTemplateInfo parseListTemplate(const QStringList& lines, const ReportCursor* cursor) {
    ListTemplateInfo info;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        const bool detail = isDetailLine(line);
        const QString upper = turkishUpper(line);
        // Title words count only on lines that are not detail lines; analysis words count on any
        // line.
        if ((!detail && isTitleLine(upper)) || isAnalysisLine(upper)) info.title = line.trimmed();
        if (detail) {
            info.columns.clear();
            info.groupField.clear();
            const qsizetype open = line.indexOf(u'{');
            const qsizetype close = line.indexOf(u'}', open);
            if (open >= 0 && close > open) {
                const QString part = line.mid(open + 1, close - open - 1);
                // Titles come from the line two above, cut at the braces' offsets so they line up
                // character by character with the tokens; a short or missing line gives empty
                // titles.
                const QString titles = n >= 2 ? lines[n - 2].mid(open + 1, close - open - 1) : QString();
                qsizetype i = 0;
                // A token runs from "[" to the next "]", both kept, so "[AD      ]" is 10 wide; a
                // "[" with no "]" after it ends the scan of this line.
                while ((i = part.indexOf(u'[', i)) >= 0) {
                    const qsizetype end = part.indexOf(u']', i);
                    if (end < 0) break;
                    const QString token = part.mid(i, end - i + 1);
                    DesignColumn col;
                    col.width = int(token.size());
                    // Title: from the start of the word standing at the token's first column.
                    qsizetype start = i;
                    // Example: titles "ADI SOYADI  TUTARI" over "[AD      ]  [$TUTAR ]" give "ADI
                    // SOYADI" for columns 0 to 9 and "TUTARI" for the token at column 12. A word
                    // that starts left of the token is taken from its first letter.
                    if (start < titles.size() && titles[start] != u' ')
                        while (start > 0 && titles[start - 1] != u' ')
                            --start;
                    col.title = titles.mid(start, end + 1 - start).trimmed();
                    col.field = tokenField(token, cursor);
                    // The flag is the first character after "[" and any spaces. "$", "+" and "~"
                    // columns are summed, while "|", ">" and the euro sign are only right-aligned.
                    const QString content = token.mid(1).trimmed();
                    const QChar first = content.isEmpty() ? QChar() : content[0];
                    col.rightAlign = first == u'$' || first == u'+' || first == u'>' || first == u'|' ||
                                     first == u'~' || first == QChar(0x20AC);
                    col.numberFormat = numberFormatOf(content);
                    col.summed = first == u'$' || first == u'+' || first == u'~';
                    col.group = first == u'^';
                    // With several "^" columns the last one names the group.
                    if (col.group) info.groupField = col.field;
                    info.columns.push_back(col);
                    i = end + 1;
                }
            }
        }
        if (line.contains(QLatin1String(">>>>>>>>>"))) break;
    }
    return info;
}

// Rows are 718 units wide: right-aligned memos at x 518 with width 200 end at 718. Header1 and
// MasterData1 start empty; applyListTemplate fills them and looks up every name set here.
ReportDesign builtInBaseDesign() {
    ReportDesign d;
    ReportPage& p = d.pages.front();
    p.name = QStringLiteral("Page1");

    ReportBand title = band(BandKind::ReportTitle, QStringLiteral("ReportTitle1"), 84);
    ReportObject date = memo(QString(), QRectF(518, 0, 200, 16), QStringLiteral("Tarih : [Date]"));
    date.align = Qt::AlignRight | Qt::AlignVCenter;
    title.objects.push_back(date);
    ReportObject user = memo(QStringLiteral("Yetkili"), QRectF(518, 16, 200, 16), QString());
    user.align = Qt::AlignRight | Qt::AlignVCenter;
    title.objects.push_back(user);
    ReportObject heading = memo(QStringLiteral("Memo1"), QRectF(0, 38, 718, 24), QString(), 12);
    heading.bold = true;
    heading.align = Qt::AlignHCenter | Qt::AlignVCenter;
    title.objects.push_back(heading);
    ReportObject conditions = memo(QStringLiteral("Kosullar"), QRectF(0, 64, 718, 16), QString(), 7);
    conditions.align = Qt::AlignHCenter | Qt::AlignVCenter;
    title.objects.push_back(conditions);
    p.bands.push_back(title);

    ReportBand header = band(BandKind::Header, QStringLiteral("Header1"), 20);
    header.reprintOnNewPage = true;
    p.bands.push_back(header);

    ReportBand group = band(BandKind::GroupHeader, QStringLiteral("GroupHeader1"), 22);
    ReportObject gmemo = memo(QStringLiteral("GMemo"), QRectF(0, 3, 718, 16), QString(), 9);
    gmemo.bold = true;
    group.objects.push_back(gmemo);
    p.bands.push_back(group);

    p.bands.push_back(band(BandKind::MasterData, QStringLiteral("MasterData1"), 18));
    p.bands.push_back(band(BandKind::GroupFooter, QStringLiteral("GroupFooter1"), 22));
    p.bands.push_back(band(BandKind::Footer, QStringLiteral("Footer1"), 22));

    ReportBand footer = band(BandKind::PageFooter, QStringLiteral("PageFooter1"), 20);
    ReportObject pageNo =
        memo(QString(), QRectF(518, 2, 200, 16), QStringLiteral("Sayfa [Page#] / [TotalPages#]"));
    pageNo.align = Qt::AlignRight | Qt::AlignVCenter;
    footer.objects.push_back(pageNo);
    ReportObject rule;
    rule.kind = ObjectKind::Line;
    rule.rect = QRectF(0, 0, 718, 0);
    footer.objects.push_back(rule);
    p.bands.push_back(footer);
    return d;
}

void applyListTemplate(ReportDesign& d, const ListTemplateInfo& info, const ReportCursor* cursor,
                       const ListDesignTexts& texts) {
    ReportPage& page = d.pages.front();
    // Bands are added and removed first: references into the band list are taken afterwards.
    if (!info.groupField.isEmpty()) {
        ensureBand(d, BandKind::GroupHeader, QStringLiteral("GroupHeader1"), 22).condition =
            fieldExpr(info.groupField);
        ensureBand(d, BandKind::GroupFooter, QStringLiteral("GroupFooter1"), 22);
        if (ReportObject* g = d.findObject(u"GMemo")) g->text = u'[' + fieldExpr(info.groupField) + u']';
    } else {
        d.removeBand(u"GroupHeader1");
        d.removeBand(u"GroupFooter1");
    }
    ensureBand(d, BandKind::Header, QStringLiteral("Header1"), 20);
    ensureBand(d, BandKind::MasterData, QStringLiteral("MasterData1"), 18);
    ensureBand(d, BandKind::Footer, QStringLiteral("Footer1"), 22);
    // ReportTitle1 is only needed to hold a new Unvan1; a design that already has Unvan1 keeps
    // whatever title band it has.
    if (!d.findObject(u"Unvan1")) ensureBand(d, BandKind::ReportTitle, QStringLiteral("ReportTitle1"), 84);
    ReportBand& header = *d.findBand(u"Header1");
    ReportBand& data = *d.findBand(u"MasterData1");
    ReportBand& footer = *d.findBand(u"Footer1");
    ReportBand* groupFooter = d.findBand(u"GroupFooter1");

    // Columns without a field stay out of the sum. Above 139 characters the page turns landscape
    // and the row widens from 718 to 1060 units.
    int sum = 0;
    for (const DesignColumn& c : info.columns)
        if (!c.field.isEmpty()) sum += c.width;
    if (sum > 139) page.landscape = true;
    const int count = int(info.columns.size());
    // Gives units per character after a 3-unit gap between each pair of parsed columns: 5 columns
    // of 100 characters give (718 - 12) / 100 = 7.06, so a 10-character column is round(70.6) = 71
    // units.
    const double k = sum > 0 ? ((sum < 140 ? 718.0 : 1060.0) - 3.0 * (count - 1)) / sum : 0;
    double x = 0;
    for (const DesignColumn& c : info.columns) {
        if (c.field.isEmpty()) continue;
        const double a = std::round(k * c.width);
        // Without a cursor, or for a field the cursor lacks, the kind is Other and the cell gets
        // no format.
        const int col = cursor ? cursor->fieldIndex(c.field) : -1;
        const ReportFieldKind kind = col >= 0 ? cursor->fieldKind(col) : ReportFieldKind::Other;
        const bool isFloat = kind == ReportFieldKind::Float || kind == ReportFieldKind::Currency;
        const bool isDate = kind == ReportFieldKind::Date || kind == ReportFieldKind::Time ||
                            kind == ReportFieldKind::DateTime;
        const Qt::Alignment align = (c.rightAlign ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;

        ReportObject title = memo(QString(), QRectF(x, 1, a, 16), c.title);
        title.fill = QColor(128, 0, 0);
        title.color = Qt::white;
        title.wordWrap = false;
        header.objects.push_back(title);

        // A "#" column keeps its title and width, but its data memo stays empty.
        ReportObject cell =
            memo(QString(), QRectF(x, 2, a, 15),
                 c.field == QLatin1String("#") ? QString() : u'[' + fieldExpr(c.field) + u']');
        cell.align = align;
        if (isDate) {
            cell.formatKind = QStringLiteral("datetime");
            // The test is case-sensitive: "GIRIS_SAAT" prints HH:MM and "TARIH" prints dd.mm.yyyy;
            // a name holding "Date" is never time-only.
            const bool timeOnly =
                (c.field.contains(QLatin1String("TIME")) || c.field.contains(QLatin1String("Time")) ||
                 c.field.contains(QLatin1String("SAAT"))) &&
                !c.field.contains(QLatin1String("Date"));
            cell.format = timeOnly ? QStringLiteral("HH:MM") : QStringLiteral("dd.mm.yyyy");
        } else if (isFloat && !c.numberFormat.isEmpty()) {
            cell.formatKind = QStringLiteral("number");
            // Any "." gives two decimals: "###,###.#" becomes %2.2f and "###,###" becomes %2.0f.
            cell.format = c.numberFormat.contains(u'.') ? QStringLiteral("%2.2f") : QStringLiteral("%2.0f");
        }
        data.objects.push_back(cell);

        if (c.summed) {
            ReportObject total =
                memo(QString(), QRectF(x, 2, a, 16),
                     QStringLiteral("[SUM(<") + fieldExpr(c.field) + QStringLiteral(">,MasterData1)]"));
            total.align = align;
            if (isFloat && !c.numberFormat.isEmpty()) {
                total.formatKind = QStringLiteral("number");
                total.format =
                    c.numberFormat.contains(u'.') ? QStringLiteral("%2.2f") : QStringLiteral("%2.0f");
            }
            footer.objects.push_back(total);
            if (groupFooter && !info.groupField.isEmpty()) {
                ReportObject groupTotal = total;
                // The group total copies the footer total, but any float total gets %2.2f here,
                // even when the template asked for no decimals.
                if (isFloat) {
                    groupTotal.formatKind = QStringLiteral("number");
                    groupTotal.format = QStringLiteral("%2.2f");
                }
                groupFooter->objects.push_back(groupTotal);
            }
        }
        x += a + 3;
    }

    // Memo1 takes the title even when it is empty; Kosullar keeps its earlier text when no
    // conditions are given.
    if (ReportObject* o = d.findObject(u"Memo1")) o->text = info.title;
    if (ReportObject* o = d.findObject(u"Yetkili")) o->text = QStringLiteral("Yetkili:") + texts.userCode;
    if (ReportObject* o = d.findObject(u"Kosullar"); o && !texts.conditions.isEmpty())
        o->text = texts.conditions;
    ReportObject* unvan = d.findObject(u"Unvan1");
    // Unvan1 is created in ReportTitle1, which was ensured above for this case; the pointer is
    // taken right after the push.
    if (!unvan) {
        ReportBand& title = *d.findBand(u"ReportTitle1");
        ReportObject o = memo(QStringLiteral("Unvan1"), QRectF(0, 0, 400, 32), QString());
        o.wordWrap = false;
        o.align = Qt::AlignLeft | Qt::AlignTop;
        title.objects.push_back(o);
        unvan = &title.objects.back();
    }
    // The text is replaced on every call, an existing Unvan1 included; the hotel name goes on a
    // second line.
    unvan->text = QStringLiteral("Kestrom \n") + texts.hotelName;
}

} // namespace tavio
