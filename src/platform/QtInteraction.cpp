/*
 * Shows the desktop's messages, questions, text inputs and file dialogs as modal Qt dialogs, each
 * parented by dialogParent() and each blocking until it is answered. Button texts are set in
 * Turkish on each message box and input dialog itself, so they read the same whether or not
 * installTurkishTranslations found Qt's own catalogs. setBusy keeps a nesting count, so only the
 * outermost busy period changes the cursor.
 */
#include "platform/QtInteraction.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace tavio {

namespace {

// Turkish button texts, whether or not Qt's translations are installed.
void turkishButtons(QMessageBox& box) {
    // Only the buttons the box actually has are renamed, because box.button() gives null for the
    // others; the & marks the Alt shortcut letter.
    const std::pair<QMessageBox::StandardButton, const char*> texts[] = {{QMessageBox::Yes, "&Evet"},
                                                                         {QMessageBox::No, "&Hayır"},
                                                                         {QMessageBox::Cancel, "&Vazgeç"},
                                                                         {QMessageBox::Ok, "&Tamam"}};
    for (const auto& [b, t] : texts)
        if (QAbstractButton* button = box.button(b)) button->setText(QString::fromUtf8(t));
}

} // namespace

QWidget* dialogParent() {
    // A modal dialog that is already open comes first, so a dialog opened from another dialog is
    // parented by it. With no window at all, the dialog gets no parent.
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow()) return w;
    return nullptr;
}

void QtInteraction::message(MsgIcon icon, const QString& text) {
    QMessageBox::Icon i = QMessageBox::NoIcon;
    switch (icon) {
    case MsgIcon::Information:
        i = QMessageBox::Information;
        break;
    case MsgIcon::Warning:
        i = QMessageBox::Warning;
        break;
    case MsgIcon::Error:
        i = QMessageBox::Critical;
        break;
    case MsgIcon::None:
        break;
    }
    QMessageBox box(i, applicationTitle(), text, QMessageBox::Ok, dialogParent());
    turkishButtons(box);
    box.exec();
}

bool QtInteraction::askYesNo(const QString& text) {
    QMessageBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::Yes | QMessageBox::No,
                    dialogParent());
    box.setDefaultButton(QMessageBox::Yes);
    turkishButtons(box);
    // Any result other than Yes, including closing the box, counts as No.
    return box.exec() == QMessageBox::Yes;
}

Answer QtInteraction::askYesNoCancel(const QString& text) {
    QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, dialogParent());
    box.setDefaultButton(QMessageBox::Yes);
    turkishButtons(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel, and any other way of closing the box, counts as Cancel.
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> QtInteraction::inputText(const QString& caption, const QString& prompt,
                                                const QString& initial, bool password) {
    QInputDialog dlg(dialogParent());
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(initial);
    dlg.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dlg.setOkButtonText(QStringLiteral("&Tamam"));
    dlg.setCancelButtonText(QStringLiteral("&Vazgeç"));
    // A cancelled dialog gives nullopt, while an accepted empty text gives an empty string, so
    // callers can tell the two apart.
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.textValue();
}

QString QtInteraction::openFileName(const QString& caption, const QString& startPath, const QString& filter) {
    return QFileDialog::getOpenFileName(dialogParent(), caption, startPath, filter);
}

QString QtInteraction::saveFileName(const QString& caption, const QString& startPath, const QString& filter,
                                    const QString& defaultSuffix) {
    QFileDialog dlg(dialogParent(), caption, startPath, filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(defaultSuffix);
    dlg.setFileMode(QFileDialog::AnyFile);
    // A start path naming a file rather than a folder is preselected, so its name appears in the
    // name field; a folder path only sets where the dialog opens.
    if (!startPath.isEmpty() && !QFileInfo(startPath).isDir()) dlg.selectFile(startPath);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().front();
}

int QtInteraction::execDialog(QDialog& dialog) { return dialog.exec(); }

void QtInteraction::setBusy(bool busy) {
    if (busy) {
        // Nested busy calls only count. The wait cursor is pushed on the first call and popped
        // when the count returns to zero, so true, true, false still shows it. A false call at
        // zero is ignored.
        if (m_busy++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busy > 0 && --m_busy == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void installTurkishTranslations(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_tr", "qt_tr"}) {
        // Each translator is a child of app, so a loaded one lives as long as the application; a
        // translator whose catalog is missing is deleted at once.
        auto* t = new QTranslator(&app);
        if (t->load(QString::fromLatin1(name), dir))
            QApplication::installTranslator(t);
        else
            delete t;
    }
}

} // namespace tavio
