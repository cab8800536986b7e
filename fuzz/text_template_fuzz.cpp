// The text report engine's template reader on any template: the first byte chooses the kind
// (list, record form, report, template printed once per row), the rest is the template in
// Windows-1254. Filling it from a few header and list rows (and from an SQL line's rows) never
// crashes; a question the template makes the engine ask is answered no.
#include "FuzzSupport.h"
#include "framework/reports/ReportContext.h"
#include "framework/reports/TableCursor.h"
#include "framework/reports/TextReportEngine.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/ScriptedInteraction.h"

using namespace tavio;

namespace {

// The engine runs on a context of its own: a user, a hotel, a fixed working date, the default
// settings; its questions go to the scripted dialogs.
struct Context {
    ScriptedInteraction ui;
    ScopedInteraction scope{ui};
    ReportContext report;
    Context() {
        report.userCode = QStringLiteral("FUZZ");
        report.hotelName = QStringLiteral("Otel");
        report.title2 = QStringLiteral("İkinci Unvan");
        report.workingDate = [] { return QDate(2026, 12, 12); };
    }
};

TableCursor rows() {
    TableCursor t({{QStringLiteral("AD"), ReportFieldKind::Text},
                   {QStringLiteral("G"), ReportFieldKind::Text},
                   {QStringLiteral("ADET"), ReportFieldKind::Integer},
                   {QStringLiteral("TUTAR"), ReportFieldKind::Float},
                   {QStringLiteral("TARIH"), ReportFieldKind::DateTime}});
    t.addRow(
        {QStringLiteral("Ayşe"), QStringLiteral("X"), 3, 12.5, QDateTime(QDate(2026, 1, 2), QTime(10, 0))});
    t.addRow({QStringLiteral("İsmail [x]"), QStringLiteral("X"), -4, 1e15, QVariant()});
    t.addRow(
        {QStringLiteral("Şule"), QStringLiteral("Y"), 0, -0.005, QDateTime(QDate(1899, 12, 30), QTime())});
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureGuiApplication();
    static Context context;
    if (size == 0) return 0;
    static const char* const names[] = {"F.Lst", "F.Rpf", "F.Rpr", "F.SBL"};
    const QString name = QString::fromLatin1(names[data[0] % 4]);
    QString text =
        fromCp1254(QByteArray::fromRawData(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = text.split(u'\n');
    TableCursor header = rows(), list = rows(), statement = rows();
    TextReportEngine engine(context.report);
    engine.clock = [] { return QDateTime(QDate(2026, 12, 12), QTime(0, 30)); };
    engine.openStatement = [&](const QString&) -> ReportCursor* {
        statement.first();
        return &statement;
    };
    engine.reportConditions = QStringLiteral("Koşullar : AD: A .. Z");
    try {
        engine.fill(name, lines, &header, &list);
    } catch (const Error&) {
        // A template the engine stops with a message is a fine outcome.
    } catch (const Abort&) {
    }
    context.ui.clear();
    return 0;
}
