#pragma once
// Interaction for batch runs without a screen: messages go to stderr (or the given stream), every
// question is answered No, input boxes, file dialogs and dialogs are cancelled.
#include "platform/Interaction.h"

#include <cstdio>

namespace tavio {

class ConsoleInteraction : public Interaction {
public:
    explicit ConsoleInteraction(std::FILE* out = stderr) : m_out(out) {}

    void message(MsgIcon icon, const QString& text) override;
    bool askYesNo(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial,
                                     bool password = false) override;
    QString openFileName(const QString& caption, const QString& startPath, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& startPath, const QString& filter,
                         const QString& defaultSuffix) override;
    int execDialog(QDialog& dialog) override;
    void setBusy(bool) override {}

private:
    void print(const QString& line);
    std::FILE* m_out;
};

} // namespace tavio
