/*
 * Runs the single help window shared by the whole program. ShowHelp creates or reuses g_help,
 * points it at a form by putting the form's name in LDosya, and then shows or reloads it. FormShow
 * reads that form's manual and notes files from the home Help folder, and saveManual and saveNotes
 * write them back through QSaveFile. The notes' modified flag drives the prompts: closing, Esc, or
 * switching to another form asks before changed notes are saved, and every load or save clears the
 * flag.
 */
#include "framework/forms/TFHelp.h"

#include "framework/forms/WindowPlacement.h"
#include "framework/session/TFSDM.h"
#include "platform/CodePage.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "platform/QtInteraction.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QStringDecoder>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavio {

namespace {

QPointer<TFHelp> g_help;

// Asks through the session data module when one exists, otherwise through the platform
// interaction.
bool ask(const QString& text) { return FSDM ? FSDM->AskYesNo(text) : interaction().askYesNo(text); }

// Text of a file: UTF-8, or Windows-1254 for older files; empty when missing or unreadable.
QString loadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    // A UTF-8 byte-order mark is dropped and the rest is decoded as UTF-8.
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    // The stateless decoder takes the whole buffer in one call; any invalid sequence sets
    // hasError, and then the same bytes are read again as Windows-1254.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromCp1254(bytes) : text;
}

// Written whole or not at all; failures are ignored, as the window has nowhere to report them.
void saveText(const QString& path, const QString& text) {
    // The folder is created first because QSaveFile cannot open a file in a missing directory.
    ensureFolder(homePath(QStringLiteral("Help")));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    const QByteArray bytes = text.toUtf8();
    // On a short write the temporary file is discarded and the existing file stays as it was.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return;
    }
    f.commit();
}

// Slashes become underscores, and a name of "." or ".." becomes all underscores, so each form name
// maps to one file directly inside Help. For example, "a/b" becomes "a_b" and ".." becomes "__".
QString safeName(QString name) {
    name.replace(u'/', u'_');
    name.replace(u'\\', u'_');
    if (name == QLatin1String("..") || name == QLatin1String(".")) name.replace(u'.', u'_');
    return name;
}

} // namespace

TFHelp::TFHelp(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FHelp"));
    setWindowTitle(QStringLiteral("Yardım"));
    // As a non-modal tool window it stays usable beside the forms it describes.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setModal(false);
    resize(560, 460);

    auto* root = new QVBoxLayout(this);
    LDosya = new QLabel(this);
    LDosya->setObjectName(QStringLiteral("LDosya"));
    LDosya->hide();

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    HelpText = new QPlainTextEdit(PC);
    HelpText->setObjectName(QStringLiteral("HelpText"));
    HelpText->setReadOnly(true);
    KullaniciText = new QPlainTextEdit(PC);
    KullaniciText->setObjectName(QStringLiteral("KullaniciText"));
    PC->addTab(HelpText, QStringLiteral("Manual"));
    PC->addTab(KullaniciText, QStringLiteral("User Notes"));
    root->addWidget(PC, 1);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    Kaydet = PopupMenu->addAction(QStringLiteral("Kaydet"));
    Kaydet->setObjectName(QStringLiteral("Kaydet"));
    Kaydet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Adding the action to the window with a window shortcut makes Ctrl+S work anywhere in the
    // window, not only while the menu is open.
    Kaydet->setShortcutContext(Qt::WindowShortcut);
    addAction(Kaydet);
    YazilabilirYap = PopupMenu->addAction(QStringLiteral("Yazılabilir Yap"));
    YazilabilirYap->setObjectName(QStringLiteral("YazilabilirYap"));
    for (QPlainTextEdit* edit : {HelpText, KullaniciText}) {
        // Both editors share one popup menu, placed at the click point after it is mapped from
        // viewport to global coordinates.
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit](const QPoint& at) { PopupMenu->popup(edit->viewport()->mapToGlobal(at)); });
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnKapat = new QPushButton(QStringLiteral("&Close"), this);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
    // With auto-default off, the button does not become the dialog's default button for Enter.
    BtnKapat->setAutoDefault(false);
    buttons->addWidget(BtnKapat);
    root->addLayout(buttons);

    connect(Kaydet, &QAction::triggered, this, [this] { guarded([this] { KaydetClick(); }); });
    connect(YazilabilirYap, &QAction::triggered, this,
            [this] { guarded([this] { YazilabilirYapClick(); }); });
    connect(BtnKapat, &QPushButton::clicked, this, [this] { guarded([this] { BtnKapatClick(); }); });
}

QString TFHelp::manualPath(const QString& formName) {
    return homePath(QStringLiteral("Help/") + safeName(formName));
}

// The notes path is the manual path plus "Ek": the form "FCari" uses Help/FCari and Help/FCariEk.
QString TFHelp::notesPath(const QString& formName) { return manualPath(formName) + QStringLiteral("Ek"); }

void TFHelp::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    // Only shows made by code reload the texts; a show the system sends, such as restoring a
    // minimised window, keeps the unsaved edits.
    if (!event->spontaneous()) guarded([this] { FormShow(); });
}

void TFHelp::FormShow() {
    ensureFolder(homePath(QStringLiteral("Help")));
    const QString name = LDosya->text();
    // Loading returns the manual to read-only, even after "Yazılabilir Yap".
    HelpText->setReadOnly(true);
    HelpText->setPlainText(loadText(manualPath(name)));
    KullaniciText->setPlainText(loadText(notesPath(name)));
    // Both flags are cleared so that freshly loaded text counts as unchanged for the close
    // prompts.
    HelpText->document()->setModified(false);
    KullaniciText->document()->setModified(false);
    PC->setCurrentIndex(0);
}

void TFHelp::saveManual() {
    saveText(manualPath(LDosya->text()), HelpText->toPlainText());
    HelpText->document()->setModified(false);
}

void TFHelp::saveNotes() {
    saveText(notesPath(LDosya->text()), KullaniciText->toPlainText());
    KullaniciText->document()->setModified(false);
}

void TFHelp::KaydetClick() {
    // After one confirmation both files are written, whether or not either text was changed.
    if (!ask(QStringLiteral("Değişiklikler Kaydedilecektir; Emin misiniz ?"))) return;
    saveManual();
    saveNotes();
}

void TFHelp::YazilabilirYapClick() { HelpText->setReadOnly(false); }

void TFHelp::BtnKapatClick() {
    // Unchanged notes are written without a question; if the user declines the question for
    // changed notes, the method returns and the window stays open.
    if (KullaniciText->document()->isModified() &&
        !ask(QStringLiteral("Kullanıcı Notlarında Yaptığınız Değişiklikler Kaydedilecektir; Emin misiniz ?")))
        return;
    saveNotes();
    TForm::done(QDialog::Accepted);
}

void TFHelp::reject() {
    // The base reject is not called, so Esc and the title bar close button also leave the window
    // open when the notes prompt is declined.
    guarded([this] { BtnKapatClick(); });
}

TFHelp* helpWindow() { return g_help; }

void ShowHelp(const QString& formName) {
    QWidget* parent = dialogParent();
    // When the current dialog parent is the help window itself, its own parent is used instead, so
    // the window is never made its own parent.
    if (g_help && parent == g_help) parent = g_help->parentWidget();
    // The notes are only saved here when a visible window switches to a different form.
    if (g_help && g_help->isVisible() && g_help->LDosya->text() != formName) {
        // The notes of the form shown so far are kept before another form's are loaded.
        if (g_help->KullaniciText->document()->isModified() &&
            !ask(QStringLiteral(
                "Kullanıcı Notlarında Yaptığınız Değişiklikler Kaydedilecektir; Emin misiniz ?"))) {
            g_help->raise();
            return;
        }
        g_help->saveNotes();
    }
    if (!g_help) {
        g_help = new TFHelp(parent);
        RestorePlacement(*g_help);
        // The window is deleted when the application quits, and g_help then reads null.
        if (qApp) QObject::connect(qApp, &QCoreApplication::aboutToQuit, g_help, &QObject::deleteLater);
    } else if (g_help->parentWidget() != parent) {
        // A window over a modal dialog must belong to it, or the dialog blocks it.
        g_help->setParent(parent, g_help->windowFlags());
    }
    g_help->LDosya->setText(formName);
    // show() on a widget that is already visible sends no show event, so a visible window is
    // reloaded by calling FormShow directly.
    if (g_help->isVisible())
        g_help->FormShow();
    else
        g_help->show();
    g_help->raise();
    g_help->activateWindow();
}

} // namespace tavio
