/*
 * Implements interaction without a screen. Each message or question is written as one UTF-8 line
 * to m_out, and the negative or cancelled answer is returned at once. Each question line ends with
 * the answer that was assumed, so a log shows what the run decided.
 */
#include "platform/ConsoleInteraction.h"

#include <QDialog>

namespace tavio {

void ConsoleInteraction::print(const QString& line) {
    // With a null stream nothing is printed, but every caller still gets its No or cancel answer.
    if (!m_out) return;
    // Each call is one line, flushed at once, so the output is complete even if the run stops
    // right after.
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out);
    std::fflush(m_out);
}

void ConsoleInteraction::message(MsgIcon icon, const QString& text) {
    // The Bilgi, Uyarı or Hata prefix follows the icon, and None prints the text bare.
    switch (icon) {
    case MsgIcon::Information:
        print(QStringLiteral("Bilgi: ") + text);
        break;
    case MsgIcon::Warning:
        print(QStringLiteral("Uyarı: ") + text);
        break;
    case MsgIcon::Error:
        print(QStringLiteral("Hata: ") + text);
        break;
    case MsgIcon::None:
        print(text);
        break;
    }
}

bool ConsoleInteraction::askYesNo(const QString& text) {
    print(text + QStringLiteral(" -> Hayır"));
    return false;
}

Answer ConsoleInteraction::askYesNoCancel(const QString& text) {
    print(text + QStringLiteral(" -> Hayır"));
    return Answer::No;
}

std::optional<QString> ConsoleInteraction::inputText(const QString&, const QString& prompt, const QString&,
                                                     bool) {
    print(prompt + QStringLiteral(" -> İptal"));
    return std::nullopt;
}

QString ConsoleInteraction::openFileName(const QString& caption, const QString&, const QString&) {
    print(caption + QStringLiteral(" -> İptal"));
    return QString();
}

QString ConsoleInteraction::saveFileName(const QString& caption, const QString&, const QString&,
                                         const QString&) {
    print(caption + QStringLiteral(" -> İptal"));
    return QString();
}

int ConsoleInteraction::execDialog(QDialog& dialog) {
    print(dialog.windowTitle() + QStringLiteral(" -> İptal"));
    // The dialog's result is set as well, so code that reads dialog.result() sees Rejected just as
    // after a real cancel.
    dialog.setResult(QDialog::Rejected);
    return QDialog::Rejected;
}

} // namespace tavio
