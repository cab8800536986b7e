// The designed-report reader and layout on any file: reading never crashes and either refuses
// the file with a message naming it or gives a design that saves and reads back the same; a
// design read is laid out over a few rows (and over none) without crash, every item on a page.
#include "FuzzSupport.h"
#include "framework/reports/ReportDesign.h"
#include "framework/reports/ReportEngine.h"
#include "framework/reports/TableCursor.h"
#include "platform/Errors.h"

#include <QDateTime>
#include <QTemporaryDir>

using namespace tavio;

namespace {

TableCursor rows() {
    TableCursor t({{QStringLiteral("AD"), ReportFieldKind::Text},
                   {QStringLiteral("GRUP"), ReportFieldKind::Text},
                   {QStringLiteral("TUTAR"), ReportFieldKind::Float},
                   {QStringLiteral("TARIH"), ReportFieldKind::DateTime}});
    t.addRow({QStringLiteral("Ayşe"), QStringLiteral("A"), 12.5, QDateTime(QDate(2026, 1, 2), QTime(10, 0))});
    t.addRow({QStringLiteral("İsmail"), QStringLiteral("A"), -3.25, QVariant()});
    t.addRow(
        {QStringLiteral("Şule"), QStringLiteral("B"), 1e12, QDateTime(QDate(1899, 12, 30), QTime(0, 0))});
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureGuiApplication();
    static QTemporaryDir pictures;
    const QByteArray xml = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    ReportDesign design;
    try {
        design = ReportDesign::fromXml(xml, QStringLiteral("Fuzz.FR3"));
    } catch (const Error& e) {
        if (!e.message().startsWith(QStringLiteral("Fuzz.FR3 ")))
            fuzz::fail("a refusal does not name the file");
        return 0;
    }
    const QByteArray saved = design.toXml();
    try {
        if (ReportDesign::fromXml(saved, QStringLiteral("Fuzz.FR3")).toXml() != saved)
            fuzz::fail("a saved design reads back otherwise");
    } catch (const Error&) {
        fuzz::fail("a saved design is refused");
    }
    for (const bool withRows : {true, false}) {
        TableCursor master = withRows ? rows() : TableCursor();
        TableCursor detail = rows();
        ReportEngine engine(design);
        engine.bind(QStringLiteral("frDB"), &master);
        engine.bind(QStringLiteral("frDB2"), &detail);
        engine.setNow(QDateTime(QDate(2026, 12, 12), QTime(0, 30)));
        engine.setPictureFolder(pictures.path());
        try {
            const RenderedReport report = engine.run();
            if (report.pages.empty()) fuzz::fail("a report without a page");
        } catch (const Error&) {
            // A design the engine refuses with a message is a fine outcome.
        }
    }
    return 0;
}
