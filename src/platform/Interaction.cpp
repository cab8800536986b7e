#include "platform/Interaction.h"

#include "platform/ConsoleInteraction.h"

#include <atomic>

namespace tavio {
namespace {

std::atomic<Interaction*> installed{nullptr};

} // namespace

Interaction& interaction() {
    if (Interaction* ui = installed.load()) return *ui;
    static ConsoleInteraction console;
    return console;
}

void setInteraction(Interaction* ui) { installed.store(ui); }

Interaction* installedInteraction() { return installed.load(); }

QString applicationTitle() { return QStringLiteral("Tavio Polis Kimlik Bildirimi"); }

} // namespace tavio
