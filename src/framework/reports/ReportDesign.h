#pragma once
// A designed report: pages of bands holding objects, and the report's variables. Positions and
// sizes are in report units (pixels at 96 per inch, the paper's margins excluded); paper sizes
// and margins in millimetres. Saved as our own XML format (docs/report-design-format.md).
#include "framework/reports/ReportFormat.h"

#include <QColor>
#include <QMap>
#include <QRectF>
#include <QString>
#include <vector>

namespace tavio {

enum class BandKind {
    ReportTitle,
    PageHeader,
    Header,
    GroupHeader,
    MasterData,
    DetailData,
    GroupFooter,
    Footer,
    Summary,
    PageFooter
};

enum class ObjectKind { Text, Picture, Line, Rect, CheckBox };

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect;  // within the band
    QString text; // text with [expressions]; the condition of a check box
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 8;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    QColor fill; // invalid: transparent
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = true;
    bool frame = false; // a line round the object (texts, pictures)
    double lineWidth = 1;
    // Display format of values: empty, "number" with a format such as "%2.2f" or "###,###.##",
    // or "datetime" with a format such as "dd.mm.yyyy" or "hh:nn".
    QString formatKind;
    QString format;
    QString pictureFile;    // picture: a file (relative names from the home folder)
    QByteArray pictureData; // picture: the image itself, when loaded or embedded

    static const char* kindName(ObjectKind k);
};

struct ReportBand {
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 20;
    QString condition;                        // group header: the expression whose change starts a group
    QString dataSet = QStringLiteral("frDB"); // master and detail data
    bool reprintOnNewPage = false;            // header, group header: again on each new page
    std::vector<ReportObject> objects;

    static const char* kindName(BandKind k);
};

struct ReportPage {
    QString name = QStringLiteral("Page1");
    double widthMm = 210, heightMm = 297;
    bool landscape = false;
    double leftMm = 10, topMm = 10, rightMm = 10, bottomMm = 10;
    std::vector<ReportBand> bands;

    // Paper size as printed (turned for landscape), in millimetres.
    double paperWidthMm() const { return landscape ? heightMm : widthMm; }
    double paperHeightMm() const { return landscape ? widthMm : heightMm; }
    // Printable area in report units.
    double contentWidth() const;
    double contentHeight() const;
};

class ReportDesign {
public:
    std::vector<ReportPage> pages{ReportPage()};
    QMap<QString, QString> variables; // name -> value (expressions or plain text)

    // Looks-ups by name (case-insensitive); nullptr when missing. Pages are searched in order.
    ReportBand* findBand(QStringView name);
    ReportObject* findObject(QStringView name);
    const ReportObject* findObject(QStringView name) const;
    ReportBand* findBand(BandKind kind);
    bool removeBand(QStringView name);
    bool hasVariable(const QString& name) const;

    // Bounds a design is read within, so that no small file can make a report run for minutes
    // or fill the memory; a design beyond them is refused.
    static constexpr qint64 MaxFileBytes = 32 << 20;
    static constexpr int MaxObjects = 5000; // in the whole design
    static constexpr int MaxBands = 1000;   // in the whole design
    static constexpr int MaxPages = 100;
    static constexpr int MaxObjectText = 16 * 1024;       // characters of one object's text
    static constexpr int MaxFormatLength = 64;            // characters of a display format
    static constexpr int MaxDecimals = MaxNumberDecimals; // decimals a number format may show
    static constexpr int MaxVariables = 1000;
    static constexpr int MaxVariableText = 64 * 1024; // characters of one variable's value

    // XML text of the design.
    QByteArray toXml() const;
    // Reads a design; throws Error with a Turkish text (naming origin, and the object when one is
    // at fault) when the text is not a design of this format, is damaged or lies beyond the
    // bounds above. Nothing is half-read.
    static ReportDesign fromXml(const QByteArray& xml, const QString& origin);

    // Files. save() writes through a temporary file, so a failed save leaves the old file.
    static ReportDesign load(const QString& path);
    void save(const QString& path) const;
};

// Band and object kinds by name ("MasterData", "Text", ...); false when the name is unknown.
bool bandKindFromName(QStringView name, BandKind* kind);
bool objectKindFromName(QStringView name, ObjectKind* kind);

// Report units per millimetre.
constexpr double UnitsPerMm = 96.0 / 25.4;

} // namespace tavio
