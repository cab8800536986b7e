/*
 * Lays out the first page of a design against bound datasets and returns rendered pages of
 * positioned items. Impl::run sorts the bands by kind and binds the master and detail datasets. It
 * then compiles every text's [expressions], which tells each Source which fields to read, loads
 * the data into rows, and walks the master rows, emitting group headers and footers, master and
 * detail bands, and page breaks as the running position passes the free height. Compiled texts,
 * pictures and sources are cached per run. Total-page marks are replaced once the page count is
 * known.
 */
#include "framework/reports/ReportEngine.h"

#include "framework/reports/ReportFormat.h"
#include "platform/Errors.h"
#include "platform/ReportCursor.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <unordered_map>

namespace tavio {

namespace {

// Stands for the page count until the last page is known.
const QChar TotalPagesMark(0xE000);

// The values a report reads from one bound dataset: every record of a walked dataset, else its
// current record; only the fields the design refers to are read.
struct Source {
    // A cursor bound to the engine, looked up by dataset name in sourceOf.
    ReportCursor* cursor = nullptr;
    // Set when every record must be read: for master and detail datasets, and for any dataset an
    // aggregate refers to.
    bool walk = false;
    // Distinct column indexes, collected by need() while texts are compiled; load() reads only
    // these.
    std::vector<int> fields; // fields to read
    // One vector per read record, sized to the cursor's field count; columns not in fields stay
    // null.
    std::vector<std::vector<QVariant>> rows;

    // A negative index is skipped, as is a column already listed.
    void need(int field) {
        if (field >= 0 && std::find(fields.begin(), fields.end(), field) == fields.end())
            fields.push_back(field);
    }
    // A null field gives an invalid QVariant. Integer kinds become qint64, and float and currency
    // become double. A date whose QDateTime is invalid falls back to the field's text.
    QVariant read(int field) const {
        if (cursor->isNull(field)) return {};
        switch (cursor->fieldKind(field)) {
        case ReportFieldKind::SmallInt:
        case ReportFieldKind::Integer:
        case ReportFieldKind::LargeInt:
            return qint64(cursor->number(field));
        case ReportFieldKind::Float:
        case ReportFieldKind::Currency:
            return cursor->number(field);
        case ReportFieldKind::Date:
        case ReportFieldKind::DateTime: {
            const QDateTime dt = cursor->dateTime(field);
            return dt.isValid() ? QVariant(dt) : QVariant(cursor->text(field));
        }
        default:
            return cursor->text(field);
        }
    }
    void readRow() {
        std::vector<QVariant> row(size_t(cursor->fieldCount()));
        for (int f : fields)
            row[size_t(f)] = read(f);
        rows.push_back(std::move(row));
    }
    // Without walk, only the current record is read, and none at eof. With walk, the cursor runs
    // from first() to eof with controls disabled, so it is left at eof afterwards.
    void load() {
        if (!walk) {
            if (!cursor->eof()) readRow();
            return;
        }
        cursor->disableControls();
        rows.reserve(size_t(cursor->recordCount()));
        for (cursor->first(); !cursor->eof(); cursor->next())
            readRow();
        cursor->enableControls();
    }
    // A row outside rows, or a negative field, gives a null value.
    QVariant value(int row, int field) const {
        return row >= 0 && row < int(rows.size()) && field >= 0 ? rows[size_t(row)][size_t(field)]
                                                                : QVariant();
    }
};

// One piece of a compiled text: literal text, a field, an aggregate or a built-in value.
struct Expr {
    enum Kind { Literal, Field, Aggregate, Page, TotalPages, Date, Time, Line };
    // The order matches the names array in compileExpr, which casts an index to Fn.
    enum Fn { Sum, Count, Avg, Min, Max };
    Kind kind = Literal;
    QString text;             // literal text
    // Points into Impl::sources, a std::map, so the pointer stays valid as more datasets are
    // added.
    Source* source = nullptr; // field, aggregate
    int column = -1;
    Fn fn = Sum;
};

// hasTotalPages marks texts whose placed items must be patched once the last page is known.
struct Compiled {
    std::vector<Expr> parts;
    bool hasTotalPages = false;
};

// Accepts "ds.field" or ds."quoted field", optionally inside <...>, with spaces allowed around the
// dot. For example, "<Orders.Total>" gives dataSet "Orders" and field "Total". An unquoted field
// may hold word characters and '#'.
bool parseFieldRef(QString s, QString* dataSet, QString* field) {
    s = s.trimmed();
    if (s.startsWith(u'<') && s.endsWith(u'>')) s = s.mid(1, s.size() - 2).trimmed();
    static const QRegularExpression re(
        QString::fromUtf8(R"re(^([A-Za-z_]\w*)\s*\.\s*(?:"([^"]*)"|([\w#]+))$)re"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = re.match(s);
    if (!m.hasMatch()) return false;
    *dataSet = m.captured(1);
    *field = m.hasCaptured(2) ? m.captured(2) : m.captured(3);
    return true;
}

} // namespace

// Item texts in item order, one per line; empty texts are skipped.
QString RenderedPage::plainText() const {
    QStringList lines;
    for (const RenderedItem& it : items)
        if (!it.text.isEmpty()) lines << it.text;
    return lines.join(u'\n');
}

// State of one run. run() builds a fresh Impl each time, so no cache or loaded data outlives it.
struct ReportEngine::Impl {
    struct Ctx {
        // At -1, master fields fall back to row 0.
        int row = -1;                                 // master row of a master band
        // A half-open range [begin, end) of master rows.
        int begin = 0, end = 0;                       // rows an aggregate covers
        int detailRow = -1;                           // detail row of the detail band
        const std::vector<int>* detailRows = nullptr; // the master row's details
    };

    ReportEngine& e;
    // The design's first page, owned by the engine's shared design; items and caches point into
    // its objects.
    const ReportPage& page;
    RenderedReport out;
    std::unordered_map<const ReportObject*, Compiled> compiled;
    QHash<const ReportObject*, QImage> pictures;
    // Pairs of page index and item index, not pointers, since the page and item vectors keep
    // growing.
    std::vector<std::pair<size_t, size_t>> totalPageItems;

    // A std::map, so Source pointers held by Expr stay stable.
    std::map<QString, Source> sources;
    Source* master = nullptr;
    Source* detail = nullptr;
    // Number of master rows; 0 without a bound master dataset.
    int rows = 0;
    // Detail rows by the text of their link fields; every detail row when unlinked.
    std::vector<int> masterLink, detailLink;
    // Detail row indexes in dataset order, keyed by linkKey.
    std::unordered_map<QString, std::vector<int>> detailsByKey;
    std::vector<int> allDetails;
    // The first band of each kind in design order; every group header and footer is kept.
    const ReportBand *title = nullptr, *pageHeader = nullptr, *header = nullptr, *masterBand = nullptr,
                     *detailBand = nullptr, *footer = nullptr, *summary = nullptr, *pageFooter = nullptr;
    std::vector<const ReportBand*> groupHeaders, groupFooters;
    // Parallel to groupHeaders: one compiled condition per level.
    std::vector<Compiled> groupConditions;

    // left and top are the margins in report units. y is the running position from the top of the
    // content area. avail is the content height less the page footer.
    double left = 0, top = 0, y = 0, avail = 0;
    // Master rows placed on the current page, giving the page footer's aggregate range; -1 when
    // none.
    int pageFirstRow = -1, pageLastRow = -1;
    // True between the header and the end of the master rows; only then does newPage reprint
    // headers.
    bool inData = false;
    // Number of group levels currently open, counted from the outermost.
    int openGroups = 0;
    // First master row of each group level.
    std::vector<int> groupStart;

    Impl(ReportEngine& engine, const ReportPage& p) : e(engine), page(p) {}

    // Resolution order: field reference, aggregate, built-in name (Page, TotalPages, Date, Time,
    // Line, each with an optional trailing '#'), engine value, design variable. Anything else
    // stays literal with its brackets restored.
    Expr compileExpr(const QString& raw) {
        Expr x;
        const QString s = raw.trimmed();
        QString ds, field;
        if (parseFieldRef(s, &ds, &field)) {
            Source* src = sourceOf(ds);
            // The default Expr is an empty literal, so the bracketed text disappears from the
            // output.
            if (!src) return x; // an unbound dataset: empty
            x.kind = Expr::Field;
            x.source = src;
            x.column = src->cursor->fieldIndex(field);
            src->need(x.column);
            return x;
        }
        // The greedy .* runs to the last ')', so the match must span the whole expression.
        static const QRegularExpression agg(QString::fromUtf8(R"(^(SUM|COUNT|AVG|MIN|MAX)\s*\((.*)\)$)"),
                                            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = agg.match(s);
        if (m.hasMatch()) {
            static const char* const names[] = {"SUM", "COUNT", "AVG", "MIN", "MAX"};
            const QString fn = m.captured(1).toUpper();
            for (int i = 0; i < 5; ++i)
                if (fn == QLatin1String(names[i])) x.fn = Expr::Fn(i);
            x.kind = Expr::Aggregate;
            // Only the first argument counts: for "SUM(Orders.Total, 1)", Orders.Total is summed.
            const QString first = m.captured(2).section(u',', 0, 0);
            // COUNT with no field reference stays an Aggregate with no source and counts the row
            // range. Other functions without a field reference fall back to literal text.
            if (x.fn != Expr::Count || parseFieldRef(first, &ds, &field)) {
                if (!parseFieldRef(first, &ds, &field)) {
                    x.kind = Expr::Literal;
                    x.text = u'[' + raw + u']';
                    return x;
                }
                x.source = sourceOf(ds);
                if (x.source) {
                    x.column = x.source->cursor->fieldIndex(field);
                    x.source->need(x.column);
                    // Aggregates need every record of their dataset, not only the current one.
                    x.source->walk = true;
                }
            }
            return x;
        }
        // The '#' is dropped only for the built-in names; values and variables are looked up with
        // s as written.
        const QString key = s.endsWith(u'#') ? s.chopped(1) : s;
        if (key.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0)
            x.kind = Expr::Page;
        else if (key.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0)
            x.kind = Expr::TotalPages;
        else if (key.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
            x.kind = Expr::Date;
        else if (key.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0)
            x.kind = Expr::Time;
        else if (key.compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0)
            x.kind = Expr::Line;
        else if (const auto v = e.m_values.constFind(s); v != e.m_values.cend())
            x.text = *v;
        else if (e.m_design->variables.contains(s))
            x.text = e.m_design->variables.value(s);
        else
            x.text = u'[' + raw + u']';
        return x;
    }

    // Creates a Source the first time a name is used. Returns null when the name is not bound, or
    // is bound to a null cursor. The lookup is case-sensitive.
    Source* sourceOf(const QString& name) {
        auto it = sources.find(name);
        if (it != sources.end()) return &it->second;
        const auto c = e.m_cursors.constFind(name);
        if (c == e.m_cursors.cend() || !*c) return nullptr;
        Source src;
        src.cursor = *c;
        return &sources.emplace(name, std::move(src)).first->second;
    }

    // Brackets do not nest: a '[' is closed by the first ']' after it, and an unmatched '[' keeps
    // the rest as literal. Literal results join the surrounding text. For example, "Page [Page] of
    // [TotalPages]" becomes Literal "Page ", Page, Literal " of ", TotalPages, with hasTotalPages
    // set.
    Compiled compileText(const QString& text) {
        Compiled c;
        qsizetype i = 0;
        QString literal;
        while (i < text.size()) {
            const qsizetype open = text.indexOf(u'[', i);
            const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open + 1);
            if (open < 0 || close < 0) {
                literal += text.mid(i);
                break;
            }
            literal += text.mid(i, open - i);
            Expr x = compileExpr(text.mid(open + 1, close - open - 1));
            if (x.kind == Expr::Literal) {
                literal += x.text;
            } else {
                if (!literal.isEmpty()) {
                    c.parts.push_back(Expr{Expr::Literal, literal});
                    literal.clear();
                }
                c.hasTotalPages |= x.kind == Expr::TotalPages;
                c.parts.push_back(std::move(x));
            }
            i = close + 1;
        }
        if (!literal.isEmpty()) c.parts.push_back(Expr{Expr::Literal, literal});
        return c;
    }

    // Compiles each object once. The returned reference survives later inserts, since
    // unordered_map elements are not moved on rehash.
    const Compiled& compiledOf(const ReportObject& o) {
        auto it = compiled.find(&o);
        if (it == compiled.end()) it = compiled.emplace(&o, compileText(o.text)).first;
        return it->second;
    }

    // Range choice: a detail dataset covers the current master row's detail list; any other
    // non-master dataset covers all its rows; the master dataset, or no source, covers
    // ctx.begin..ctx.end. COUNT is the range size, nulls included. The other functions skip nulls.
    // SUM is 0 and AVG is 0.0 over no values, while MIN and MAX give null.
    QVariant aggregate(const Expr& x, const Ctx& ctx) const {
        int begin = ctx.begin, end = ctx.end;
        // Over a detail dataset: the current master row's details.
        const std::vector<int>* picked = x.source && x.source == detail ? ctx.detailRows : nullptr;
        if (picked) {
            begin = 0;
            end = int(picked->size());
        } else if (x.source && x.source != master) {
            begin = 0;
            end = int(x.source->rows.size());
        }
        if (x.fn == Expr::Count) return end - begin;
        if (!x.source || x.column < 0) return QVariant();
        double total = 0, best = 0;
        int n = 0;
        for (int i = begin; i < end; ++i) {
            // With a detail list, i indexes the list, and the list gives the detail row.
            const int r = picked ? (*picked)[size_t(i)] : i;
            const QVariant& v = x.source->rows[size_t(r)][size_t(x.column)];
            if (v.isNull()) continue;
            const double d = v.toDouble();
            // For MIN over 5, 3, 7: best becomes 5, then 3, and 7 is not smaller.
            if (n == 0 || (x.fn == Expr::Min ? d < best : d > best)) best = d;
            total += d;
            ++n;
        }
        switch (x.fn) {
        case Expr::Sum:
            return total;
        case Expr::Avg:
            return n ? total / n : 0.0;
        default:
            return n ? QVariant(best) : QVariant();
        }
    }

    // A detail field uses ctx.detailRow when it is set. Master fields use ctx.row. Every other
    // case reads row 0, which for an unwalked dataset is its one current record.
    QVariant value(const Expr& x, const Ctx& ctx) const {
        switch (x.kind) {
        case Expr::Field: {
            if (x.column < 0) return QVariant();
            if (x.source == detail && ctx.detailRow >= 0) return x.source->value(ctx.detailRow, x.column);
            return x.source->value(x.source == master && ctx.row >= 0 ? ctx.row : 0, x.column);
        }
        case Expr::Aggregate:
            return aggregate(x, ctx);
        case Expr::Page:
            // Pages made so far, which is the 1-based number of the page being filled.
            return int(out.pages.size());
        case Expr::Date:
            return e.m_now.date();
        case Expr::Time:
            return e.m_now.time().toString(QStringLiteral("HH:mm:ss"));
        case Expr::Line:
            // The 1-based master row number; 0 outside a master row.
            return ctx.row + 1;
        default:
            return x.text;
        }
    }

    // Without an object, as for group keys and check-box conditions, values are written
    // unformatted. TotalPages always writes the mark for a later patch.
    QString evaluate(const Compiled& c, const ReportObject* o, const Ctx& ctx) const {
        QString s;
        for (const Expr& x : c.parts) {
            if (x.kind == Expr::Literal)
                s += x.text;
            else if (x.kind == Expr::TotalPages)
                s += TotalPagesMark;
            else if (o)
                s += formatReportValue(value(x, ctx), o->formatKind, o->format);
            else
                s += reportValueText(value(x, ctx));
        }
        return s;
    }

    // The result is cached per object, including a null image when loading fails, so each picture
    // is tried once. Embedded data wins over a file, and a relative file name is joined to the
    // engine's picture folder.
    QImage pictureOf(const ReportObject& o) {
        auto it = pictures.find(&o);
        if (it != pictures.end()) return *it;
        QImage img;
        if (!o.pictureData.isEmpty()) {
            img.loadFromData(o.pictureData);
        } else if (!o.pictureFile.isEmpty()) {
            QString path = o.pictureFile;
            if (QFileInfo(path).isRelative() && !e.m_pictureFolder.isEmpty())
                path = e.m_pictureFolder + u'/' + path;
            // Only a picture file: never a device or a pipe, which could be read for ever.
            const QFileInfo file(path);
            if (file.isFile() && file.size() <= ReportDesign::MaxFileBytes) img.load(path);
        }
        pictures.insert(&o, img);
        return img;
    }

    // Places the band's objects at the running position without moving y. Lines and rectangles
    // carry only their object and rect.
    void place(const ReportBand& b, const Ctx& ctx) {
        RenderedPage& p = out.pages.back();
        for (const ReportObject& o : b.objects) {
            RenderedItem it;
            it.object = &o;
            it.rect = o.rect.translated(left, top + y);
            if (o.kind == ObjectKind::Text || o.kind == ObjectKind::CheckBox) {
                const Compiled& c = compiledOf(o);
                if (o.kind == ObjectKind::Text) {
                    it.text = evaluate(c, &o, ctx);
                    // p.items.size() is taken before the push_back below, so it is this item's
                    // index.
                    if (c.hasTotalPages) totalPageItems.emplace_back(out.pages.size() - 1, p.items.size());
                } else {
                    const QString text = evaluate(c, nullptr, ctx).trimmed();
                    // After trimming, "1", "-1" or "true" in any case checks the box; anything
                    // else leaves it unchecked.
                    it.checked = text == QLatin1String("1") || text == QLatin1String("-1") ||
                                 text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
                }
            } else if (o.kind == ObjectKind::Picture) {
                it.picture = pictureOf(o);
            }
            p.items.push_back(std::move(it));
        }
    }

    // Order on a page: page header, then the title on the first page only, then, inside the data,
    // the header and each open group header marked for reprint. A reprinted group header sees the
    // group's first row as ctx.row.
    void newPage() {
        RenderedPage p;
        p.widthMm = page.paperWidthMm();
        p.heightMm = page.paperHeightMm();
        out.pages.push_back(std::move(p));
        y = 0;
        pageFirstRow = pageLastRow = -1;
        // The page footer's height is reserved below the free height.
        avail = page.contentHeight() - (pageFooter ? pageFooter->height : 0);
        if (pageHeader) placeAtY(*pageHeader, Ctx{});
        if (out.pages.size() == 1 && title) placeAtY(*title, Ctx{});
        if (inData) {
            if (header && header->reprintOnNewPage) placeAtY(*header, Ctx{});
            for (int level = 0; level < openGroups; ++level)
                if (groupHeaders[size_t(level)]->reprintOnNewPage)
                    placeAtY(*groupHeaders[size_t(level)], Ctx{groupStart[size_t(level)], 0, 0});
        }
    }

    void placeAtY(const ReportBand& b, const Ctx& ctx) {
        place(b, ctx);
        y += b.height;
    }

    // The page footer is drawn at avail, the bottom of the free height, and y is restored
    // afterwards. Its aggregates cover the master rows placed on this page; with none, the range
    // is empty.
    void endPage() {
        if (!pageFooter) return;
        const double saved = y;
        y = avail;
        Ctx ctx;
        ctx.begin = pageFirstRow < 0 ? 0 : pageFirstRow;
        ctx.end = pageFirstRow < 0 ? 0 : pageLastRow + 1;
        place(*pageFooter, ctx);
        y = saved;
    }

    // A band at the running position; a band that does not fit starts a new page first.
    void emitBand(const ReportBand* b, const Ctx& ctx) {
        if (!b) return;
        // A band with nothing to show (a footer without totals) is only room: never a new page.
        if (b->objects.empty() && y + b->height > avail + 0.01) return;
        if (y + b->height > avail + 0.01 && y > 0) {
            endPage();
            newPage();
        }
        placeAtY(*b, ctx);
    }

    // Columns of link fields; a field the dataset lacks stops the report.
    static void linkFields(const QStringList& names, Source& src, std::vector<int>* columns) {
        for (const QString& name : names) {
            const int column = src.cursor->fieldIndex(name.trimmed());
            if (column < 0)
                throw Error(QStringLiteral("Detay bağlantı alanı bulunamadı : ") + name.trimmed());
            src.need(column);
            columns->push_back(column);
        }
    }

    // Each value ends with the 0x1F separator, so ("ab","c") and ("a","bc") give different keys.
    static QString linkKey(const Source& src, int row, const std::vector<int>& columns) {
        QString key;
        for (int c : columns)
            key += src.value(row, c).toString() + QChar(0x1F);
        return key;
    }

    // Linking applies only when both field lists are non-empty and of equal length. Otherwise,
    // every master row gets all detail rows, and masterLink is cleared so detailsOf takes that
    // path.
    void indexDetails() {
        const int n = int(detail->rows.size());
        const bool linked = !masterLink.empty() && masterLink.size() == detailLink.size();
        for (int r = 0; r < n; ++r) {
            if (linked)
                detailsByKey[linkKey(*detail, r, detailLink)].push_back(r);
            else
                allDetails.push_back(r);
        }
        if (!linked) masterLink.clear();
    }

    // Null when there is no detail dataset or band. A master row whose key matches no detail row
    // gets the shared empty list.
    const std::vector<int>* detailsOf(int masterRow) const {
        if (!detail || !detailBand) return nullptr;
        if (masterLink.empty()) return &allDetails;
        static const std::vector<int> none;
        const auto it = detailsByKey.find(linkKey(*master, masterRow, masterLink));
        return it == detailsByKey.end() ? &none : &it->second;
    }

    // The condition evaluated, unformatted, against one master row.
    QString groupKey(size_t level, int row) const {
        Ctx ctx;
        ctx.row = row;
        return evaluate(groupConditions[level], nullptr, ctx);
    }

    // Closes levels from the innermost open one down to fromLevel. Footers pair in reverse: level
    // L uses groupFooters[size - 1 - L], so with two levels, level 1 takes footers[0] and level 0
    // takes footers[1]. A level with no footer closes silently. The footer sees the group's last
    // row and the range [groupStart, endRow).
    void closeGroups(size_t fromLevel, int endRow) {
        for (size_t level = size_t(openGroups); level-- > fromLevel;) {
            const size_t footerIndex =
                groupFooters.size() >= level + 1 ? groupFooters.size() - 1 - level : size_t(-1);
            Ctx ctx;
            ctx.row = endRow - 1;
            ctx.begin = groupStart[level];
            ctx.end = endRow;
            if (footerIndex < groupFooters.size()) emitBand(groupFooters[footerIndex], ctx);
            openGroups = int(level);
        }
    }

    void run() {
        for (const ReportBand& b : page.bands) {
            switch (b.kind) {
            case BandKind::ReportTitle:
                title = title ? title : &b;
                break;
            case BandKind::PageHeader:
                pageHeader = pageHeader ? pageHeader : &b;
                break;
            case BandKind::Header:
                header = header ? header : &b;
                break;
            case BandKind::GroupHeader:
                groupHeaders.push_back(&b);
                break;
            case BandKind::MasterData:
                masterBand = masterBand ? masterBand : &b;
                break;
            case BandKind::DetailData:
                detailBand = detailBand ? detailBand : &b;
                break;
            case BandKind::GroupFooter:
                groupFooters.push_back(&b);
                break;
            case BandKind::Footer:
                footer = footer ? footer : &b;
                break;
            case BandKind::Summary:
                summary = summary ? summary : &b;
                break;
            case BandKind::PageFooter:
                pageFooter = pageFooter ? pageFooter : &b;
                break;
            }
        }
        // Without a bound master dataset, rows stays 0 and no data or group bands print.
        if (masterBand) {
            master = sourceOf(masterBand->dataSet);
            if (master) master->walk = true;
        }
        if (master && detailBand) {
            detail = sourceOf(detailBand->dataSet);
            // A detail band on the master's own dataset is treated as having no detail.
            if (detail == master) detail = nullptr;
            if (detail) {
                detail->walk = true;
                linkFields(e.m_masterLinkFields, *master, &masterLink);
                linkFields(e.m_detailLinkFields, *detail, &detailLink);
            }
        }
        for (const ReportBand* g : groupHeaders) {
            QString cond = g->condition.trimmed();
            // A bare condition such as "Orders.City" becomes "[Orders.City]".
            if (!cond.startsWith(u'[')) cond = u'[' + cond + u']';
            groupConditions.push_back(compileText(cond));
        }
        // Every text is compiled first, so the fields to read are known before the data is read.
        for (const ReportBand& b : page.bands)
            for (const ReportObject& o : b.objects)
                if (o.kind == ObjectKind::Text || o.kind == ObjectKind::CheckBox) compiledOf(o);
        // Reading happens only after every text is compiled. A dataset read here without walk
        // gives only its current record.
        for (auto& [name, src] : sources)
            src.load();
        rows = master ? int(master->rows.size()) : 0;
        if (detail) indexDetails();
        groupStart.assign(groupHeaders.size(), 0);
        left = page.leftMm * UnitsPerMm;
        top = page.topMm * UnitsPerMm;

        newPage();
        std::vector<QString> keys(groupHeaders.size());
        // The header prints only when there are master rows.
        if (rows > 0) {
            emitBand(header, Ctx{});
            inData = true;
        }
        // A change at level L closes and reopens L and every inner level; row 0 opens all of them.
        // With levels Country and City and rows (TR, Ankara), (TR, Izmir), row 1 finds changed =
        // 1: the City footer is emitted, then a City header.
        for (int r = 0; r < rows; ++r) {
            size_t changed = groupHeaders.size();
            for (size_t level = 0; level < groupHeaders.size(); ++level) {
                QString k = groupKey(level, r);
                if (r == 0 || k != keys[level]) {
                    changed = std::min(changed, level);
                }
                keys[level] = std::move(k);
            }
            if (changed < groupHeaders.size()) {
                if (r > 0) closeGroups(changed, r);
                for (size_t level = changed; level < groupHeaders.size(); ++level) {
                    groupStart[level] = r;
                    Ctx ctx;
                    ctx.row = r;
                    emitBand(groupHeaders[level], ctx);
                    openGroups = int(level) + 1;
                }
            }
            Ctx ctx;
            ctx.row = r;
            ctx.begin = r;
            ctx.end = r + 1;
            // The master band breaks here rather than in emitBand, so pageFirstRow below counts
            // the row on the new page. An empty master band is always placed.
            if (masterBand && y + masterBand->height > avail + 0.01 && y > 0) {
                endPage();
                newPage();
            }
            if (pageFirstRow < 0) pageFirstRow = r;
            pageLastRow = r;
            ctx.detailRows = detailsOf(r);
            if (masterBand) placeAtY(*masterBand, ctx);
            // Detail bands follow their master row, and each may start a new page.
            if (ctx.detailRows)
                for (int d : *ctx.detailRows) {
                    Ctx dctx = ctx;
                    dctx.detailRow = d;
                    emitBand(detailBand, dctx);
                }
        }
        if (rows > 0) closeGroups(0, rows);
        inData = false;
        // Footer and summary aggregates cover every master row, with the last row as ctx.row.
        Ctx all;
        all.row = rows - 1;
        all.end = rows;
        // The summary prints even without data; the footer prints only with master rows.
        if (rows > 0) emitBand(footer, all);
        emitBand(summary, all);
        endPage();

        // Only the recorded items are patched; the mark can appear nowhere else.
        const QString count = QString::number(out.pages.size());
        for (const auto& [pageIndex, itemIndex] : totalPageItems)
            out.pages[pageIndex].items[itemIndex].text.replace(TotalPagesMark, count);
    }
};

ReportEngine::ReportEngine(ReportDesign design)
    : m_design(std::make_shared<ReportDesign>(std::move(design))) {}

ReportEngine::~ReportEngine() = default;

// Binding a name again replaces the earlier cursor; a null cursor acts as unbound.
void ReportEngine::bind(const QString& name, ReportCursor* cursor) { m_cursors.insert(name, cursor); }

// Master and detail fields pair by position; the lists must be equally long and non-empty for
// linking to apply.
void ReportEngine::linkDetail(const QStringList& masterFields, const QStringList& detailFields) {
    m_masterLinkFields = masterFields;
    m_detailLinkFields = detailFields;
}

// Values override design variables of the same name in expressions.
void ReportEngine::setValue(const QString& name, const QString& value) { m_values.insert(name, value); }

// Only the design's first page is rendered.
RenderedReport ReportEngine::run() {
    Impl impl(*this, m_design->pages.front());
    impl.out.design = m_design;
    impl.run();
    return std::move(impl.out);
}

} // namespace tavio
