/*
 * Keeps the program's single set of command hooks, built on first use, and the not-available
 * message.
 */
#include "framework/forms/StdFormServices.h"

namespace tavio {

StdFormServices& stdFormServices() {
    static StdFormServices services;
    return services;
}

QString notAvailableText(const QString& command) {
    return command + QStringLiteral(" bu sürümde henüz kullanılamıyor.");
}

} // namespace tavio
