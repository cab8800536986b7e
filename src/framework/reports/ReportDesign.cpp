/*
 * Stores a ReportDesign as XML and reads it back, and finds or removes bands and objects by name.
 * toXml writes a root holding variables and pages, the pages holding bands and the bands holding
 * objects, and leaves out attributes at their default. The Reader walks the same shape and applies
 * those defaults. It checks each attribute's range, counts variables, pages, bands and objects
 * against the ReportDesign limits, and throws Error on the first fault, so no partial design is
 * returned. load and save put a file in front of these two, with the size checked before anything
 * is parsed.
 */
#include "framework/reports/ReportDesign.h"

#include "framework/reports/ReportFormat.h"
#include "platform/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tavio {

namespace {

constexpr const char* RootName = "TavioReport";
// Files with a version from 1 up to this are read; files are always written with it.
constexpr int FormatVersion = 1;

// Position i names enum value i in both directions, through kindName and kindFromName. A file
// stores the name, so the order here must follow BandKind and ObjectKind.
const char* const BandNames[] = {"ReportTitle", "PageHeader",  "Header", "GroupHeader", "MasterData",
                                 "DetailData",  "GroupFooter", "Footer", "Summary",     "PageFooter"};
const char* const ObjectNames[] = {"Text", "Picture", "Line", "Rect", "CheckBox"};

// The match is exact and case-sensitive; kind is left untouched when no name matches.
template <class E, size_t N> bool kindFromName(const char* const (&names)[N], QStringView name, E* kind) {
    for (size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i])) {
            *kind = E(i);
            return true;
        }
    return false;
}

// Uses up to 10 significant digits: 210 is written as "210" and 12.5 as "12.5".
QString number(double v) { return QString::number(v, 'g', 10); }

// Right wins over centre; any other horizontal flag is written as left.
QString alignName(Qt::Alignment a) {
    if (a & Qt::AlignRight) return QStringLiteral("right");
    if (a & Qt::AlignHCenter) return QStringLiteral("center");
    return QStringLiteral("left");
}

// Top wins over bottom. AlignVCenter and no vertical flag both write "middle", which reads back as
// AlignVCenter.
QString valignName(Qt::Alignment a) {
    if (a & Qt::AlignTop) return QStringLiteral("top");
    if (a & Qt::AlignBottom) return QStringLiteral("bottom");
    return QStringLiteral("middle");
}

// Reading: every failure names the file and what is wrong; the caller keeps nothing of it.
class Reader {
public:
    Reader(const QByteArray& xml, const QString& origin) : m_xml(xml), m_origin(origin), m_size(xml.size()) {}

    // The size limit is checked on the bytes before parsing, so callers of fromXml get it as well
    // as callers of load.
    ReportDesign read() {
        if (m_size > ReportDesign::MaxFileBytes)
            fail(QStringLiteral("dosya çok büyük (en çok %1 MB)").arg(ReportDesign::MaxFileBytes >> 20));
        ReportDesign d;
        // A fresh design already holds a page (callers use pages.front() on one), so it is cleared
        // to hold only the file's pages.
        d.pages.clear();
        // A wrong or missing root gets its own message, without a line number.
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String(RootName))
            throw Error(m_origin + QStringLiteral(" bu programın rapor tasarım dosyası değil; açılmadı."));
        // version must be present and within 0 to 1000, and then within 1 to FormatVersion. A
        // fractional value is cut, so "1.5" reads as 1.
        const int version = intAttr(QStringLiteral("version"));
        if (version < 1 || version > FormatVersion)
            fail(QStringLiteral("desteklenmeyen sürüm ") + QString::number(version));
        // Variables and pages may appear in any order and mixed.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Variable")) {
                const QString name = requiredAttr(QStringLiteral("name"));
                // The variable count is kept over the whole file and checked before the value is
                // read.
                if (++m_variables > ReportDesign::MaxVariables)
                    fail(QStringLiteral("çok fazla değişken (en çok %1)").arg(ReportDesign::MaxVariables));
                // The default mode of readElementText raises a stream error on a child element;
                // that error surfaces through the hasError check after the loop.
                const QString value = m_xml.readElementText();
                if (value.size() > ReportDesign::MaxVariableText)
                    fail(QStringLiteral("\"%1\" değişkeni çok uzun (en çok %2 karakter)")
                             .arg(name)
                             .arg(ReportDesign::MaxVariableText));
                d.variables.insert(name, value);
            } else if (m_xml.name() == QLatin1String("Page")) {
                if (d.pages.size() >= size_t(ReportDesign::MaxPages))
                    fail(QStringLiteral("çok fazla sayfa (en çok %1)").arg(ReportDesign::MaxPages));
                d.pages.push_back(readPage());
            } else {
                unexpected();
            }
        }
        // readNextStartElement stops on a parse error as well as at the end of the root, so the
        // error is checked here.
        if (m_xml.hasError()) fail(m_xml.errorString());
        // Nothing may follow the root element.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement() || (m_xml.isCharacters() && !m_xml.isWhitespace()))
                fail(QStringLiteral("kök öğeden sonra veri var"));
        }
        if (m_xml.hasError()) fail(m_xml.errorString());
        if (d.pages.empty()) fail(QStringLiteral("sayfa yok"));
        return d;
    }

private:
    // The message carries the origin and the parser's current line. [[noreturn]] lets
    // value-returning helpers end in a call to it.
    [[noreturn]] void fail(const QString& why) {
        throw Error(m_origin + QStringLiteral(" rapor tasarımı bozuk (satır ") +
                    QString::number(m_xml.lineNumber()) + QStringLiteral("): ") + why +
                    QStringLiteral("; açılmadı."));
    }
    [[noreturn]] void unexpected() { fail(QStringLiteral("beklenmeyen öğe ") + m_xml.name().toString()); }

    // An attribute that is present but empty is accepted and read as empty.
    QString requiredAttr(const QString& name) {
        if (!m_xml.attributes().hasAttribute(name)) fail(QStringLiteral("eksik nitelik ") + name);
        return m_xml.attributes().value(name).toString();
    }
    QString attr(const QString& name, const QString& def = {}) {
        return m_xml.attributes().hasAttribute(name) ? m_xml.attributes().value(name).toString() : def;
    }
    // A missing optional attribute takes def without any range check. A present one must parse as
    // a number and lie within min and max, which default to ±1e6.
    double numAttr(const QString& name, double def, bool required = false, double min = -1e6,
                   double max = 1e6) {
        if (!m_xml.attributes().hasAttribute(name)) {
            if (required) fail(QStringLiteral("eksik nitelik ") + name);
            return def;
        }
        bool ok = false;
        const double v = m_xml.attributes().value(name).toDouble(&ok);
        if (!ok || v < min || v > max) fail(QStringLiteral("geçersiz sayı ") + name);
        return v;
    }
    int intAttr(const QString& name) { return int(numAttr(name, 0, true, 0, 1000)); }
    // Missing and empty both mean def; only "1", "true", "0" and "false" are accepted.
    bool boolAttr(const QString& name, bool def) {
        const QString v = attr(name);
        if (v.isEmpty()) return def;
        if (v == QLatin1String("1") || v == QLatin1String("true")) return true;
        if (v == QLatin1String("0") || v == QLatin1String("false")) return false;
        fail(QStringLiteral("geçersiz değer ") + name);
    }
    // QColor::fromString takes colour names and hex forms. toXml writes "#rrggbb", so an alpha
    // channel does not survive a save.
    QColor colorAttr(const QString& name, const QColor& def) {
        const QString v = attr(name);
        if (v.isEmpty()) return def;
        const QColor c = QColor::fromString(v);
        if (!c.isValid()) fail(QStringLiteral("geçersiz renk ") + name);
        return c;
    }

    // width and height are required, from 20 to 2000 mm. Margins are optional, default to 10 and
    // may be at most 200. Only Band children are allowed.
    ReportPage readPage() {
        ReportPage p;
        p.name = requiredAttr(QStringLiteral("name"));
        p.widthMm = numAttr(QStringLiteral("width"), 210, true, 20, 2000);
        p.heightMm = numAttr(QStringLiteral("height"), 297, true, 20, 2000);
        const QString orientation = attr(QStringLiteral("orientation"), QStringLiteral("portrait"));
        if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
            fail(QStringLiteral("geçersiz yön"));
        p.landscape = orientation == QLatin1String("landscape");
        p.leftMm = numAttr(QStringLiteral("left"), 10, false, 0, 200);
        p.topMm = numAttr(QStringLiteral("top"), 10, false, 0, 200);
        p.rightMm = numAttr(QStringLiteral("right"), 10, false, 0, 200);
        p.bottomMm = numAttr(QStringLiteral("bottom"), 10, false, 0, 200);
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("Band")) unexpected();
            // The band count runs over all pages, as the object count runs over all bands.
            if (++m_bands > ReportDesign::MaxBands)
                fail(QStringLiteral("çok fazla bant (en çok %1)").arg(ReportDesign::MaxBands));
            p.bands.push_back(readBand());
        }
        return p;
    }

    ReportBand readBand() {
        ReportBand b;
        b.name = requiredAttr(QStringLiteral("name"));
        // kind must be one of BandNames, spelled exactly; height is required, from 0 to 5000.
        if (!bandKindFromName(requiredAttr(QStringLiteral("kind")), &b.kind))
            fail(QStringLiteral("bilinmeyen bant türü"));
        b.height = numAttr(QStringLiteral("height"), 20, true, 0, 5000);
        b.condition = attr(QStringLiteral("condition"));
        // Only DetailData has a default dataSet. toXml writes dataSet for MasterData and
        // DetailData only, so a dataSet read on another kind is dropped at the next save.
        if (b.kind == BandKind::DetailData) b.dataSet = QStringLiteral("frDB2");
        b.dataSet = attr(QStringLiteral("dataSet"), b.dataSet);
        b.reprintOnNewPage = boolAttr(QStringLiteral("reprint"), false);
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("Object")) unexpected();
            if (++m_objects > ReportDesign::MaxObjects)
                fail(QStringLiteral("\"%1\" bandında: tasarımda çok fazla nesne var (en çok %2)")
                         .arg(b.name)
                         .arg(ReportDesign::MaxObjects));
            b.objects.push_back(readObject());
        }
        return b;
    }

    ReportObject readObject() {
        ReportObject o;
        if (!objectKindFromName(requiredAttr(QStringLiteral("kind")), &o.kind))
            fail(QStringLiteral("bilinmeyen nesne türü"));
        o.name = attr(QStringLiteral("name"));
        // x and y are required within ±1e6; width and height are required and may not be negative.
        o.rect = QRectF(numAttr(QStringLiteral("x"), 0, true), numAttr(QStringLiteral("y"), 0, true),
                        numAttr(QStringLiteral("width"), 0, true, 0),
                        numAttr(QStringLiteral("height"), 0, true, 0));
        // A missing font keeps the ReportObject default; size defaults to 8 and runs from 1 to
        // 400.
        o.fontFamily = attr(QStringLiteral("font"), o.fontFamily);
        o.fontSize = numAttr(QStringLiteral("size"), 8, false, 1, 400);
        o.bold = boolAttr(QStringLiteral("bold"), false);
        o.italic = boolAttr(QStringLiteral("italic"), false);
        o.color = colorAttr(QStringLiteral("color"), Qt::black);
        // An invalid QColor stands for no fill; toXml writes fill only when it is valid.
        o.fill = colorAttr(QStringLiteral("fill"), QColor());
        // Missing align and valign mean left and middle; any other spelling fails.
        const QString align = attr(QStringLiteral("align"), QStringLiteral("left"));
        const QString valign = attr(QStringLiteral("valign"), QStringLiteral("middle"));
        Qt::Alignment a;
        if (align == QLatin1String("left"))
            a = Qt::AlignLeft;
        else if (align == QLatin1String("center"))
            a = Qt::AlignHCenter;
        else if (align == QLatin1String("right"))
            a = Qt::AlignRight;
        else
            fail(QStringLiteral("geçersiz hizalama"));
        if (valign == QLatin1String("top"))
            a |= Qt::AlignTop;
        else if (valign == QLatin1String("middle"))
            a |= Qt::AlignVCenter;
        else if (valign == QLatin1String("bottom"))
            a |= Qt::AlignBottom;
        else
            fail(QStringLiteral("geçersiz dikey hizalama"));
        o.align = a;
        // wrap defaults to true, and toXml writes it only for Text and CheckBox objects, so other
        // kinds always read back with wrapping on.
        o.wordWrap = boolAttr(QStringLiteral("wrap"), true);
        o.frame = boolAttr(QStringLiteral("frame"), false);
        o.lineWidth = numAttr(QStringLiteral("lineWidth"), 1, false, 0, 100);
        o.formatKind = attr(QStringLiteral("formatKind"));
        // formatKind is empty, "number" or "datetime". A number format is also held to MaxDecimals
        // through numberFormatDecimals.
        if (!o.formatKind.isEmpty() && o.formatKind != QLatin1String("number") &&
            o.formatKind != QLatin1String("datetime"))
            fail(objectLabel(o) + QStringLiteral("geçersiz biçim türü"));
        o.format = attr(QStringLiteral("format"));
        if (o.format.size() > ReportDesign::MaxFormatLength)
            fail(objectLabel(o) +
                 QStringLiteral("biçim çok uzun (en çok %1 karakter)").arg(ReportDesign::MaxFormatLength));
        if (o.formatKind == QLatin1String("number") &&
            numberFormatDecimals(o.format) > ReportDesign::MaxDecimals)
            fail(objectLabel(o) + QStringLiteral("sayı biçiminde çok fazla ondalık (en çok %1)")
                                      .arg(ReportDesign::MaxDecimals));
        o.pictureFile = attr(QStringLiteral("file"));
        // ErrorOnUnexpectedElement makes a nested element a stream error, which is checked right
        // after.
        const QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError()) fail(m_xml.errorString());
        // Picture content is exempt from the text limit; only MaxFileBytes bounds its size.
        if (o.kind != ObjectKind::Picture && content.size() > ReportDesign::MaxObjectText)
            fail(objectLabel(o) +
                 QStringLiteral("metin çok uzun (en çok %1 karakter)").arg(ReportDesign::MaxObjectText));
        if (o.kind == ObjectKind::Picture) {
            // Base64 text that decodes to no bytes at all fails. An empty element gives an empty
            // picture, which is what toXml writes for a picture that names a file.
            const QByteArray data = QByteArray::fromBase64(content.trimmed().toLatin1());
            if (!content.trimmed().isEmpty() && data.isEmpty()) fail(QStringLiteral("geçersiz resim verisi"));
            o.pictureData = data;
        } else {
            o.text = content;
        }
        return o;
    }

    // "nesne \"Memo1\": " (or the kind of an object without a name), before what is wrong with it.
    static QString objectLabel(const ReportObject& o) {
        return QStringLiteral("nesne \"") +
               (o.name.isEmpty() ? QString::fromLatin1(ReportObject::kindName(o.kind)) : o.name) +
               QStringLiteral("\": ");
    }

    QXmlStreamReader m_xml;
    QString m_origin;
    qsizetype m_size = 0;
    int m_objects = 0, m_bands = 0, m_variables = 0;
};

} // namespace

// The inverses of kindFromName, indexing the name arrays by enum value.
const char* ReportObject::kindName(ObjectKind k) { return ObjectNames[int(k)]; }
const char* ReportBand::kindName(BandKind k) { return BandNames[int(k)]; }

bool bandKindFromName(QStringView name, BandKind* kind) { return kindFromName(BandNames, name, kind); }
bool objectKindFromName(QStringView name, ObjectKind* kind) { return kindFromName(ObjectNames, name, kind); }

// Paper size minus both margins, in mm, turned into layout units by UnitsPerMm.
double ReportPage::contentWidth() const { return (paperWidthMm() - leftMm - rightMm) * UnitsPerMm; }
double ReportPage::contentHeight() const { return (paperHeightMm() - topMm - bottomMm) * UnitsPerMm; }

// Searches pages and bands in order, case-insensitively; the first match wins.
ReportBand* ReportDesign::findBand(QStringView name) {
    for (ReportPage& p : pages)
        for (ReportBand& b : p.bands)
            if (name.compare(b.name, Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

// Returns the first band of that kind, searching pages in order.
ReportBand* ReportDesign::findBand(BandKind kind) {
    for (ReportPage& p : pages)
        for (ReportBand& b : p.bands)
            if (b.kind == kind) return &b;
    return nullptr;
}

// Every object of every band is searched. Names are case-insensitive and the first match wins, so
// duplicate names hide later objects.
const ReportObject* ReportDesign::findObject(QStringView name) const {
    for (const ReportPage& p : pages)
        for (const ReportBand& b : p.bands)
            for (const ReportObject& o : b.objects)
                if (name.compare(o.name, Qt::CaseInsensitive) == 0) return &o;
    return nullptr;
}

// Reuses the const lookup; the object it finds belongs to this non-const design.
ReportObject* ReportDesign::findObject(QStringView name) {
    return const_cast<ReportObject*>(std::as_const(*this).findObject(name));
}

// Only the first band of that name is removed, together with its objects; false when none matched.
bool ReportDesign::removeBand(QStringView name) {
    for (ReportPage& p : pages)
        for (auto it = p.bands.begin(); it != p.bands.end(); ++it)
            if (name.compare(it->name, Qt::CaseInsensitive) == 0) {
                p.bands.erase(it);
                return true;
            }
    return false;
}

bool ReportDesign::hasVariable(const QString& name) const { return variables.contains(name); }

// Attributes at their reader default are left out: colour when black, lineWidth when 1, reprint
// and frame when off. Font, size, alignment and wrap are written only for Text and CheckBox
// objects.
QByteArray ReportDesign::toXml() const {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QLatin1String(RootName));
    w.writeAttribute(QStringLiteral("version"), QString::number(FormatVersion));
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        w.writeStartElement(QStringLiteral("Variable"));
        w.writeAttribute(QStringLiteral("name"), it.key());
        w.writeCharacters(it.value());
        w.writeEndElement();
    }
    for (const ReportPage& p : pages) {
        w.writeStartElement(QStringLiteral("Page"));
        w.writeAttribute(QStringLiteral("name"), p.name);
        w.writeAttribute(QStringLiteral("width"), number(p.widthMm));
        w.writeAttribute(QStringLiteral("height"), number(p.heightMm));
        w.writeAttribute(QStringLiteral("orientation"),
                         p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        w.writeAttribute(QStringLiteral("left"), number(p.leftMm));
        w.writeAttribute(QStringLiteral("top"), number(p.topMm));
        w.writeAttribute(QStringLiteral("right"), number(p.rightMm));
        w.writeAttribute(QStringLiteral("bottom"), number(p.bottomMm));
        for (const ReportBand& b : p.bands) {
            w.writeStartElement(QStringLiteral("Band"));
            w.writeAttribute(QStringLiteral("name"), b.name);
            w.writeAttribute(QStringLiteral("kind"), QLatin1String(ReportBand::kindName(b.kind)));
            w.writeAttribute(QStringLiteral("height"), number(b.height));
            if (!b.condition.isEmpty()) w.writeAttribute(QStringLiteral("condition"), b.condition);
            if (b.kind == BandKind::MasterData || b.kind == BandKind::DetailData)
                w.writeAttribute(QStringLiteral("dataSet"), b.dataSet);
            if (b.reprintOnNewPage) w.writeAttribute(QStringLiteral("reprint"), QStringLiteral("1"));
            for (const ReportObject& o : b.objects) {
                w.writeStartElement(QStringLiteral("Object"));
                w.writeAttribute(QStringLiteral("kind"), QLatin1String(ReportObject::kindName(o.kind)));
                if (!o.name.isEmpty()) w.writeAttribute(QStringLiteral("name"), o.name);
                w.writeAttribute(QStringLiteral("x"), number(o.rect.x()));
                w.writeAttribute(QStringLiteral("y"), number(o.rect.y()));
                w.writeAttribute(QStringLiteral("width"), number(o.rect.width()));
                w.writeAttribute(QStringLiteral("height"), number(o.rect.height()));
                if (o.kind == ObjectKind::Text || o.kind == ObjectKind::CheckBox) {
                    w.writeAttribute(QStringLiteral("font"), o.fontFamily);
                    w.writeAttribute(QStringLiteral("size"), number(o.fontSize));
                    if (o.bold) w.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
                    if (o.italic) w.writeAttribute(QStringLiteral("italic"), QStringLiteral("1"));
                    w.writeAttribute(QStringLiteral("align"), alignName(o.align));
                    w.writeAttribute(QStringLiteral("valign"), valignName(o.align));
                    w.writeAttribute(QStringLiteral("wrap"),
                                     o.wordWrap ? QStringLiteral("1") : QStringLiteral("0"));
                }
                if (o.color != QColor(Qt::black)) w.writeAttribute(QStringLiteral("color"), o.color.name());
                if (o.fill.isValid()) w.writeAttribute(QStringLiteral("fill"), o.fill.name());
                if (o.frame) w.writeAttribute(QStringLiteral("frame"), QStringLiteral("1"));
                if (o.lineWidth != 1) w.writeAttribute(QStringLiteral("lineWidth"), number(o.lineWidth));
                // format is written only together with formatKind, so a format without a kind is
                // lost on save.
                if (!o.formatKind.isEmpty()) {
                    w.writeAttribute(QStringLiteral("formatKind"), o.formatKind);
                    w.writeAttribute(QStringLiteral("format"), o.format);
                }
                if (!o.pictureFile.isEmpty()) w.writeAttribute(QStringLiteral("file"), o.pictureFile);
                // A picture with a file name stores no data; otherwise its bytes go in as base64.
                if (o.kind == ObjectKind::Picture)
                    w.writeCharacters(QString::fromLatin1(o.pictureFile.isEmpty() ? o.pictureData.toBase64()
                                                                                  : QByteArray()));
                else
                    w.writeCharacters(o.text);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// origin names the source in every message.
ReportDesign ReportDesign::fromXml(const QByteArray& xml, const QString& origin) {
    return Reader(xml, origin).read();
}

ReportDesign ReportDesign::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(path + QStringLiteral(" rapor tasarımı okunamadı: ") + f.errorString());
    // The file size is checked before the whole file is read into memory. This error names only
    // the file name, while an open failure names the full path.
    if (f.size() > MaxFileBytes)
        throw Error(
            QFileInfo(path).fileName() +
            QStringLiteral(" rapor tasarımı çok büyük (en çok %1 MB); açılmadı.").arg(MaxFileBytes >> 20));
    return fromXml(f.readAll(), QFileInfo(path).fileName());
}

void ReportDesign::save(const QString& path) const {
    // QSaveFile writes a temporary file and replaces the target only on commit, so a failed save
    // leaves the old file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(toXml()) < 0 || !f.commit())
        throw Error(path + QStringLiteral(" Tasarımı Kaydedilemedi"));
}

} // namespace tavio
