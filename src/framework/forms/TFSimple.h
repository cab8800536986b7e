#pragma once
// The simple dialog from which the program's small dialogs derive: a caption panel with the help
// button on top, a client panel for the descendant's controls, and "&Kaydet" / "&Vazgeç" at the
// bottom. Enter moves to the next control; rights may switch the save button.
#include "framework/forms/TForm.h"

#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace tavio {

class TFSimple : public TForm {
    Q_OBJECT
public:
    explicit TFSimple(QWidget* parent = nullptr);

    QFrame* Panel2 = nullptr;         // top panel
    QLabel* LCaption = nullptr;       // the caption on the top panel
    QPushButton* SBHelp = nullptr;    // "&Help"
    QWidget* Panel3 = nullptr;        // client area of the descendant
    QFrame* Panel1 = nullptr;         // bottom panel
    QWidget* Panel44 = nullptr;       // holds the two buttons
    QPushButton* BtnPost = nullptr;   // "&Kaydet": OK result
    QPushButton* BtnVazgec = nullptr; // "&Vazgeç": Cancel result

    // Runs each time the dialog is shown; descendants call the inherited one.
    virtual void FormShow();
    virtual void BtnPostClick();
    virtual void BtnVazgecClick();
    virtual void SBHelpClick();

    // Opens the help window for a form name (ShowHelp unless a test replaces it).
    static std::function<void(const QString& formName)> openHelp;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyRights();
};

} // namespace tavio
