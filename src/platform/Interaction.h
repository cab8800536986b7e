#pragma once
// The one way the program talks to the user in modal form: message boxes, questions,
// input boxes, file dialogs and modal dialogs. The desktop uses Qt dialogs, tests a scripted
// implementation, batch mode a console one.
#include <QString>
#include <optional>

class QDialog;

namespace tavio {

enum class MsgIcon { Information, Warning, Error, None };
enum class Answer { Yes, No, Cancel };

class Interaction {
public:
    virtual ~Interaction() = default;

    // A modal message box captioned with the application title; None is a plain message.
    virtual void message(MsgIcon icon, const QString& text) = 0;
    // Question with Yes and No; true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    virtual Answer askYesNoCancel(const QString& text) = 0;
    // Input box; nullopt when cancelled. password hides the typed characters.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& initial, bool password = false) = 0;
    // File dialogs; an empty result means cancelled. startPath is a folder or a proposed file.
    virtual QString openFileName(const QString& caption, const QString& startPath, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& startPath, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    // Shows a dialog modally and returns its result (QDialog::Accepted / Rejected or done() code).
    virtual int execDialog(QDialog& dialog) = 0;
    // Busy (wait) cursor on or off.
    virtual void setBusy(bool busy) = 0;
};

// The interaction in use; a console interaction until another is set.
Interaction& interaction();
// Sets the interaction in use (not owned); nullptr goes back to the console one.
void setInteraction(Interaction* ui);
// The interaction set with setInteraction, nullptr when the console one is in use.
Interaction* installedInteraction();

// Opens a file with the desktop's program for its kind; when the desktop has none, tells the
// user where the file is, so that a saved file is never lost from sight.
void openWithDesktop(const QString& path);

// Caption of every message box.
QString applicationTitle();

// Keeps the busy cursor for a scope, also when an exception leaves it.
class BusyScope {
public:
    BusyScope() { interaction().setBusy(true); }
    ~BusyScope() { interaction().setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// Uses an interaction for a scope and puts the previous one back afterwards.
class ScopedInteraction {
public:
    explicit ScopedInteraction(Interaction& ui) : m_previous(installedInteraction()) { setInteraction(&ui); }
    ~ScopedInteraction() { setInteraction(m_previous); }
    ScopedInteraction(const ScopedInteraction&) = delete;
    ScopedInteraction& operator=(const ScopedInteraction&) = delete;

private:
    Interaction* m_previous;
};

} // namespace tavio
