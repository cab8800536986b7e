/*
 * Keeps the one installed DesignedOutputs engine in a file-level pointer, and hands out a fallback
 * that refuses every output while none is installed.
 */
#include "framework/reportscreens/ReportOutputs.h"

#include "framework/session/TFSDM.h"
#include "platform/Interaction.h"

namespace tavio {
namespace {

// Stands in until the designed-report engine is installed.
class UnavailableOutputs : public DesignedOutputs {
public:
    bool previewListAsDesignedReport(const ReportJob&) override { return refuse(); }
    bool runDesignedReport(const QString&, const ReportJob&) override { return refuse(); }
    bool exportReportToExcel(const ReportJob&) override { return refuse(); }

private:
    // The message goes through the session when there is one, otherwise through the interaction
    // layer; either way the call returns false.
    static bool refuse() {
        const QString text = QStringLiteral("Bu çıktı türü henüz kullanılamıyor.");
        if (FSDM)
            FSDM->ShowInfo(text);
        else
            interaction().message(MsgIcon::Information, text);
        return false;
    }
};

DesignedOutputs* installedOutputs = nullptr;

} // namespace

void setDesignedOutputs(DesignedOutputs* outputs) { installedOutputs = outputs; }

DesignedOutputs& designedOutputs() {
    // A function-local static, so the fallback is built once, on first request.
    static UnavailableOutputs unavailable;
    return installedOutputs ? *installedOutputs : unavailable;
}

} // namespace tavio
