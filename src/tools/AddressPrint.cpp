/*
 * Turns a phone book dataset into address prints. AddressCursor wraps the dataset's cursor and
 * appends five address fields, picked per record from the business or home columns.
 * FillAddressPrint makes sure the template file exists, reads it once and has the text report
 * engine fill it for each record, joining the results. PrintAddresses asks first, then follows the
 * session's default output kind: it runs a designed report, opens the template for editing, or
 * fills the template and delivers the text. Record controls are disabled while filling, and the
 * dataset is rewound to its first record afterwards.
 */
#include "tools/AddressPrint.h"

#include "framework/data/TDDSet.h"
#include "framework/forms/RightsDialogs.h"
#include "framework/reports/Cp1254Lines.h"
#include "framework/reports/DataSetCursor.h"
#include "framework/reports/TextReportEngine.h"
#include "framework/reportscreens/DesignedReports.h"
#include "framework/reportscreens/ReportOutputs.h"
#include "framework/reportscreens/TextOutputs.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/rights/Rights.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <array>

namespace tavio {

namespace {

// The address fields a template can use besides the table's own.
const std::array<const char*, 5> kAddressFields = {"ADRES1", "ADRES2", "ADRES3", "PKODU", "TEL"};
// These arrays run parallel to kAddressFields: index i names the column behind the i-th added
// field. So part 0 (ADRES1) reads ISADRES or EVADRES, and part 4 (TEL) reads ISTEL or EVTEL.
const std::array<const char*, 5> kBusiness = {"ISADRES", "ISADRES2", "ISADRES3", "ISPKODU", "ISTEL"};
const std::array<const char*, 5> kHome = {"EVADRES", "EVADRES2", "EVADRES3", "EVPKODU", "EVTEL"};

// A phone book record as the engine reads it, with the address to write to added as fields.
class AddressCursor : public ReportCursor {
public:
    // Only a reference is kept, so the base cursor must outlive this wrapper; navigation and
    // control calls pass straight through.
    explicit AddressCursor(ReportCursor& base) : m_base(base) {}

    // Added fields are numbered after the base's own; with 20 base fields, ADRES1 is 20 and TEL is
    // 24.
    int fieldCount() const override { return m_base.fieldCount() + int(kAddressFields.size()); }
    QString fieldName(int field) const override {
        return field < m_base.fieldCount()
                   ? m_base.fieldName(field)
                   : QString::fromLatin1(kAddressFields[size_t(field - m_base.fieldCount())]);
    }
    ReportFieldKind fieldKind(int field) const override {
        return field < m_base.fieldCount() ? m_base.fieldKind(field) : ReportFieldKind::Text;
    }
    // A base column of the same name wins over an added field, so a table with its own ADRES1
    // keeps it; added names match regardless of letter case.
    int fieldIndex(QStringView name) const override {
        const int own = m_base.fieldIndex(name);
        if (own >= 0) return own;
        for (size_t i = 0; i < kAddressFields.size(); ++i)
            if (name.compare(QLatin1String(kAddressFields[i]), Qt::CaseInsensitive) == 0)
                return m_base.fieldCount() + int(i);
        return -1;
    }
    int recordCount() const override { return m_base.recordCount(); }
    void first() override { m_base.first(); }
    void next() override { m_base.next(); }
    bool eof() const override { return m_base.eof(); }
    // Null means empty text, so an added field is null when its chosen column is blank or missing.
    bool isNull(int field) const override { return text(field).isEmpty(); }
    QString text(int field) const override {
        if (field < m_base.fieldCount()) return m_base.text(field);
        const size_t part = size_t(field - m_base.fieldCount());
        // Decided on every call from the current record, and YAZISMA is trimmed and upper-cased
        // first. Example: YAZISMA "is", all ISADRES lines blank, EVADRES "X" gives ADRES1 =
        // EVADRES and TEL = EVTEL. The whole set switches, postcode and phone included.
        const bool business = baseText("YAZISMA").trimmed().toUpper() == QLatin1String("IS");
        const auto& chosen = business ? kBusiness : kHome;
        const auto& other = business ? kHome : kBusiness;
        return baseText(hasAddress(chosen) || !hasAddress(other) ? chosen[part] : other[part]);
    }
    double number(int) const override { return 0; }
    QDateTime dateTime(int field) const override {
        return field < m_base.fieldCount() ? m_base.dateTime(field) : QDateTime();
    }
    void disableControls() override { m_base.disableControls(); }
    void enableControls() override { m_base.enableControls(); }

private:
    // A column the table lacks reads as an empty string; values are trimmed.
    QString baseText(const char* name) const {
        const int i = m_base.fieldIndex(QString::fromLatin1(name));
        return i >= 0 ? m_base.text(i).trimmed() : QString();
    }
    // Only the first three names, the address lines, count; a postcode or phone alone does not
    // make a set present.
    bool hasAddress(const std::array<const char*, 5>& fields) const {
        for (size_t i = 0; i < 3; ++i)
            if (!baseText(fields[i]).isEmpty()) return true;
        return false;
    }
    ReportCursor& m_base;
};

QString pad(int n) { return QString(n, u' '); }

// The block of name and address, each line starting at column indent.
QStringList addressBlock(int indent, const QString& salutation) {
    const QString in = pad(indent);
    // The salutation is right-aligned to end at column indent. With indent 40 and "Sayın " (6
    // characters) there are 34 spaces, so the name starts at column 40 like the lines below it.
    const QString lead = salutation.isEmpty() ? in : pad(indent - int(salutation.size())) + salutation;
    // ADRES1, ADRES2, ADRES3 and PKODU in these lines are the fields AddressCursor adds; ADISOYADI
    // and FIRMA must come from the table itself.
    return {lead + QStringLiteral("[ADISOYADI                               ]"),
            in + QStringLiteral("[FIRMA                                   ]"),
            in + QStringLiteral("[ADRES1                                  ]"),
            in + QStringLiteral("[ADRES2                                  ]"),
            in + QStringLiteral("[ADRES3              ] [PKODU  ]")};
}

} // namespace

namespace {
struct KindText {
    const char* name;
    const char* what; // in the question
};
// Any value other than Label and SmallEnvelope falls through to the large envelope's names.
KindText kindText(AddressPrintKind kind) {
    switch (kind) {
    case AddressPrintKind::Label:
        return {"Etiket", "Etiket"};
    case AddressPrintKind::SmallEnvelope:
        return {"KZarf", "Küçük Zarf"};
    case AddressPrintKind::LargeEnvelope:
        break;
    }
    return {"BZarf", "Büyük Zarf"};
}
} // namespace

// The same name serves the text template (".Rpf") and the designed report (".FR3").
QString addressPrintName(AddressPrintKind kind) { return QString::fromUtf8(kindText(kind).name); }

QString addressTemplateName(AddressPrintKind kind) { return addressPrintName(kind) + QStringLiteral(".Rpf"); }

QString addressPrintQuestion(AddressPrintKind kind) {
    return QStringLiteral("Listedeki Kayıtlara ") + QString::fromUtf8(kindText(kind).what) +
           QStringLiteral(" Basılacaktır ; Onaylar mısınız ?");
}

QStringList defaultAddressTemplate(AddressPrintKind kind) {
    QStringList lines;
    switch (kind) {
    case AddressPrintKind::Label:
        // One label after another, a blank line between them.
        lines << addressBlock(1, {}) << QString();
        break;
    case AddressPrintKind::SmallEnvelope:
        // Address in the lower right of the envelope, then a form feed for the next one.
        lines << QString() << QString() << QString() << QString() << QString();
        lines << addressBlock(40, QStringLiteral("Sayın ")) << QString() << QString();
        lines << QStringLiteral("<012>");
        break;
    case AddressPrintKind::LargeEnvelope:
        lines << QString() << QString() << QString() << QString() << QString() << QString() << QString()
              << QString() << QString() << QString();
        lines << addressBlock(50, QStringLiteral("Sayın ")) << QString() << QString() << QString()
              << QString();
        lines << QStringLiteral("<012>");
        break;
    }
    return lines;
}

// An existing file is never overwritten, so edited templates survive; the folder is created only
// when the file is missing.
QString EnsureAddressTemplate(AddressPrintKind kind) {
    const QString path = homePath(QStringLiteral("Tsr/") + addressTemplateName(kind));
    if (!QFileInfo::exists(path)) {
        ensureFolder(homePath(QStringLiteral("Tsr")));
        if (!WriteCp1254Lines(path, defaultAddressTemplate(kind)))
            throw Error(QStringLiteral("Rapor şablonu yazılamadı: ") + path);
    }
    return path;
}

QStringList FillAddressPrint(AddressPrintKind kind, TDDSet& dataset,
                             const std::function<QDateTime()>& clock) {
    const QString name = addressTemplateName(kind);
    EnsureAddressTemplate(kind);
    // The template is read once and the same lines are filled for every record.
    const QStringList templateLines = ReadTemplate(name);

    DataSetCursor rows(dataset);
    AddressCursor record(rows);
    TextReportEngine engine(SessionReportContext(*FSDM));
    engine.clock = clock;
    QStringList out;
    // On both success and failure the controls are re-enabled and an active dataset returns to its
    // first record. The catch rethrows, so a failing record still leaves that state before the
    // error propagates.
    record.disableControls();
    try {
        for (record.first(); !record.eof(); record.next())
            out << engine.fill(name, templateLines, &record, nullptr);
    } catch (...) {
        record.enableControls();
        if (dataset.active()) dataset.first();
        throw;
    }
    record.enableControls();
    if (dataset.active()) dataset.first();
    return out;
}

// The question comes first; declining returns false before any output kind is looked at.
bool PrintAddresses(AddressPrintKind kind, TDDSet& dataset, const QString& outputFile) {
    TFSDM& s = *FSDM;
    if (!s.AskYesNo(addressPrintQuestion(kind))) return false;
    const int outputKind = s.DefaultOutputKind;
    if (outputKind == okDesignedList || outputKind == okDesignedFile) {
        const DesignedRun run = RunDesignedReport(addressPrintName(kind) + QStringLiteral(".FR3"), &dataset);
        // A designed run counts as printed unless it was cancelled or not created.
        return run.outcome != DesignedOutcome::Cancelled && run.outcome != DesignedOutcome::NotCreated;
    }
    // When the system password is refused, the edit kind falls through to filling and, not
    // matching any case below, shows the preview.
    if (outputKind == okEditTemplate && AskSystemPassword(QStringLiteral("Liste Çıktı Tasarımı"))) {
        EditTemplateFile(EnsureAddressTemplate(kind));
        return true;
    }
    const QStringList lines = FillAddressPrint(kind, dataset);
    switch (outputKind) {
    case okTextFile:
        // Without a file name the lines go through the save dialog; with one they are written
        // directly and a failed write throws.
        if (outputFile.isEmpty()) return SaveLinesAsTextFile(lines);
        if (!WriteCp1254Lines(outputFile, lines))
            throw Error(QStringLiteral("Dosya yazılamadı: ") + outputFile);
        return true;
    case okTextPrinter:
        return PrintLinesToDosPrinter(lines, QString(), QString(), QString());
    default:
        ShowReportPreview(lines, addressTemplateName(kind));
        return true;
    }
}

} // namespace tavio
