#pragma once
// Base of the program's forms: a dialog that can run modally or sit as a page of the main
// window's tab strip. It carries the caption by which rights know it, the kind of form (plain,
// simple dialog, standard list form), the list dataset of a standard form, and finds the page
// control named "PC" when the form has one.
#include "platform/Errors.h"

#include <QDialog>

class QTabWidget;

namespace tavio {

class TDDSet;

class TForm : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Plain, Simple, Standard };

    explicit TForm(QWidget* parent = nullptr, Kind kind = Kind::Plain);
    ~TForm() override;

    Kind formKind() const { return m_kind; }
    bool isSimpleForm() const { return m_kind == Kind::Simple; }
    bool isStandardForm() const { return m_kind == Kind::Standard; }

    // The caption shown in the title bar; rights are granted per caption.
    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    // List dataset of a standard form (not owned here).
    TDDSet* tDBG = nullptr;
    // Set by the form opening: the form runs modally (else as a tab of the main window).
    bool RunsModal = true;
    // The form opens where the user left it (false: where its own code puts it).
    bool KeepsPlacement = true;
    // Set when the opening restored the form's placement: closing stores it again.
    bool RemembersPlacement = false;

    // The page control: a child named "PC" that is a QTabWidget or a QStackedWidget; nullptr
    // when the form has none.
    QWidget* pageControl() const;
    int activePage() const;
    // Makes a page of "PC" active; out-of-range pages are ignored.
    void setActivePage(int page);

    // The tab strip holding this form when it is shown as a tab, else nullptr.
    QTabWidget* hostTabs() const;
    // The strip's page the form sits on (a scroll area around it), else nullptr.
    QWidget* tabPage() const;
    // Takes the form out of its tab and frees it with its page.
    void leaveTab();

    // Component name of a form class: the class name without namespace and its first letter
    // ("tavio::TFMisafir" gives "FMisafir").
    static QString componentName(const char* className);

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Kind m_kind;
};

// The standard display of a failure: an error box with its text. Abort shows nothing.
void ShowException(const Error& e);

// Runs a handler of a form; a failure is shown and the form stays as it is.
template <class F> void guarded(F&& handler) {
    try {
        handler();
    } catch (const Error& e) {
        ShowException(e);
    } catch (const Abort&) {
    }
}

} // namespace tavio
