#pragma once
// The desktop's interaction: Qt message boxes, input boxes and file dialogs, all in Turkish and
// captioned with the application title.
#include "platform/Interaction.h"

class QApplication;
class QWidget;

namespace tavio {

class QtInteraction : public Interaction {
public:
    void message(MsgIcon icon, const QString& text) override;
    bool askYesNo(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial,
                                     bool password = false) override;
    QString openFileName(const QString& caption, const QString& startPath, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& startPath, const QString& filter,
                         const QString& defaultSuffix) override;
    int execDialog(QDialog& dialog) override;
    void setBusy(bool busy) override;

private:
    int m_busy = 0;
};

// Loads Qt's own Turkish texts (dialog buttons, file dialogs) when they are installed.
void installTurkishTranslations(QApplication& app);

// Window that parents the dialogs: the active window, else the first visible top-level one.
QWidget* dialogParent();

} // namespace tavio
