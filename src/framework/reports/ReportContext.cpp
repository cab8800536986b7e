/*
 * Default dialog hooks of ReportContext: only Yes gives true, so No and Cancel both give false.
 */
#include "framework/reports/ReportContext.h"

#include "platform/Interaction.h"

namespace tavio {

bool AskYesNoCancelDialog(const QString& question) {
    return interaction().askYesNoCancel(question) == Answer::Yes;
}

void InformDialog(const QString& text) { interaction().message(MsgIcon::Information, text); }

} // namespace tavio
