/*
 * Implements the dialog base that every form shares: it finds the page control named PC, works out
 * whether the form sits as a page of a tab strip, and routes closing to match. A tabbed form is
 * found by walking up its parents: viewport, scroll area, the tab widget's inner stack, then the
 * tab widget. done and closeEvent both check that first and take such a form out of its tab
 * instead of ending a dialog.
 */
#include "framework/forms/TForm.h"

#include "framework/forms/WindowPlacement.h"
#include "framework/session/TFSDM.h"
#include "platform/Interaction.h"

#include <QCloseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>

namespace tavio {

// Uses the session's error display when a session exists, otherwise the platform message box.
void ShowException(const Error& e) {
    if (FSDM)
        FSDM->ShowError(e.message());
    else
        interaction().message(MsgIcon::Error, e.message());
}

TForm::TForm(QWidget* parent, Kind kind) : QDialog(parent), m_kind(kind) {}

TForm::~TForm() = default;

QWidget* TForm::pageControl() const {
    QWidget* pc = findChild<QWidget*>(QStringLiteral("PC"));
    if (qobject_cast<QTabWidget*>(pc) || qobject_cast<QStackedWidget*>(pc)) return pc;
    return nullptr;
}

int TForm::activePage() const {
    QWidget* pc = pageControl();
    if (auto* t = qobject_cast<QTabWidget*>(pc)) return t->currentIndex();
    if (auto* s = qobject_cast<QStackedWidget*>(pc)) return s->currentIndex();
    return -1;
}

void TForm::setActivePage(int page) {
    QWidget* pc = pageControl();
    if (auto* t = qobject_cast<QTabWidget*>(pc)) {
        if (page >= 0 && page < t->count()) t->setCurrentIndex(page);
    } else if (auto* s = qobject_cast<QStackedWidget*>(pc)) {
        if (page >= 0 && page < s->count()) s->setCurrentIndex(page);
    }
}

QWidget* TForm::tabPage() const {
    // The form is the widget of a scroll area (inside its viewport) that is a page of the tab
    // widget's inner stack.
    QWidget* viewport = parentWidget();
    auto* page = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    // The scroll area must hold this form itself, not merely have it somewhere inside its
    // viewport.
    if (!page || page->widget() != this) return nullptr;
    QWidget* stack = page->parentWidget();
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(page) >= 0 ? page : nullptr;
}

QTabWidget* TForm::hostTabs() const {
    QWidget* page = tabPage();
    // tabPage has already checked that the page's grandparent is a QTabWidget.
    return page ? static_cast<QTabWidget*>(page->parentWidget()->parentWidget()) : nullptr;
}

QString TForm::componentName(const char* className) {
    QString name = QString::fromLatin1(className);
    const int colon = name.lastIndexOf(u':');
    if (colon >= 0) name = name.mid(colon + 1);
    // Drops the first letter of whatever follows the last colon: TFStdDev gives FStdDev, and an
    // empty name stays empty.
    return name.mid(1);
}

void TForm::leaveTab() {
    QWidget* page = tabPage();
    if (!page) return;
    QTabWidget* tabs = hostTabs();
    // The tab is removed before the page is freed, so the strip never keeps a deleted page.
    tabs->removeTab(tabs->indexOf(page));
    hide();
    page->deleteLater(); // the form goes with it
}

void TForm::done(int result) {
    if (hostTabs()) {
        setResult(result);
        leaveTab();
        return;
    }
    // Stored before QDialog::done hides the form, because RememberPlacement only stores a visible
    // form.
    if (RemembersPlacement) RememberPlacement(*this);
    QDialog::done(result);
}

void TForm::closeEvent(QCloseEvent* event) {
    if (hostTabs()) {
        event->accept();
        leaveTab();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tavio
