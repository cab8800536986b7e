#pragma once
// The output dialog "Rapor Çiktisi": the report in a fixed-pitch text view with its keys F1 to F9
// (save, font, open, Windows print, plain-text print, mail, settings, close).
#include "framework/forms/TForm.h"

#include <QStringList>

class QAction;
class QGroupBox;
class QLineEdit;
class QPrinter;
class QStatusBar;
class QTextEdit;
class QToolBar;

namespace tavio {

class TFCikti : public TForm {
    Q_OBJECT
public:
    explicit TFCikti(QWidget* parent = nullptr);
    ~TFCikti() override;

    QTextEdit* M = nullptr; // the report text
    QToolBar* ToolBar = nullptr;
    QStatusBar* StatusBar = nullptr;
    QGroupBox* GBWindows = nullptr; // "Windowsta Yazdirirken"
    QLineEdit* ESS = nullptr;       // "Satir": lines per page of Windows printing
    QLineEdit* EFB = nullptr;       // "Font": font size of Windows printing
    QAction* SendMail1 = nullptr;   // sends the text by mail

    void setLines(const QStringList& lines);
    QStringList lines() const;

    // The dialog's operations, by key.
    void save();          // F1
    void enlarge();       // F2: the font dialog, starting from the text's font
    void changeFont();    // popup "Fontu Degistir"
    void openFile();      // F3
    bool printWindows();  // F4: the printer dialog, then printWindowsTo
    bool printText();     // F5
    void mail();          // F7
    void settings();      // F8
    void showLineCount(); // double click on the tool bar

    // Prints the lines on a prepared printer with the page rules of Windows printing; asks
    // about the orientation first.
    void printWindowsTo(QPrinter& printer);
    // Applies a screen font (F8 settings saved while this dialog is open).
    void applyScreenFont(const QString& name, int size);

    // The output dialog open at the moment, nullptr when none.
    static TFCikti* current();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseFont(bool fromCurrent);
};

// Prints lines on a printer with the Windows page rules (page length, bold heading, page footer
// "Sayfa : n" and the page header repeated), in the given font size.
void PrintLinesOnPrinter(QPrinter& printer, const QStringList& lines, int pageLength, int fontSize,
                         const QString& fontName, bool fixedPitch);

} // namespace tavio
