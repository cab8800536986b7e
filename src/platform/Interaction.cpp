/*
 * Holds the interaction in use in an atomic pointer and falls back to a single console
 * interaction, so interaction() always returns one.
 */
#include "platform/Interaction.h"

#include "platform/ConsoleInteraction.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <atomic>

namespace tavio {
namespace {

std::atomic<Interaction*> installed{nullptr};

} // namespace

Interaction& interaction() {
    if (Interaction* ui = installed.load()) return *ui;
    // Built on first use, and only when nothing is installed at that point.
    static ConsoleInteraction console;
    return console;
}

void setInteraction(Interaction* ui) { installed.store(ui); }

Interaction* installedInteraction() { return installed.load(); }

void openWithDesktop(const QString& path) {
    // On failure the path is shown in native form.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        interaction().message(
            MsgIcon::Information,
            QStringLiteral("Dosya açılamadı; bu türden dosyaları açacak bir program bulunamadı:\n") +
                QDir::toNativeSeparators(path));
}

QString applicationTitle() { return QStringLiteral("Tavio Polis Kimlik Bildirimi"); }

} // namespace tavio
