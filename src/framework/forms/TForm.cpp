#include "framework/forms/TForm.h"

#include "framework/forms/WindowPlacement.h"
#include "framework/session/TFSDM.h"
#include "platform/Interaction.h"

#include <QCloseEvent>
#include <QStackedWidget>
#include <QTabWidget>

namespace tavio {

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

QTabWidget* TForm::hostTabs() const {
    // A tab's page sits in the tab widget's inner stack.
    QWidget* stack = parentWidget();
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(const_cast<TForm*>(this)) >= 0 ? tabs : nullptr;
}

QString TForm::componentName(const char* className) {
    QString name = QString::fromLatin1(className);
    const int colon = name.lastIndexOf(u':');
    if (colon >= 0) name = name.mid(colon + 1);
    return name.mid(1);
}

void TForm::leaveTab() {
    if (QTabWidget* tabs = hostTabs()) {
        tabs->removeTab(tabs->indexOf(this));
        hide();
        deleteLater();
    }
}

void TForm::done(int result) {
    if (hostTabs()) {
        setResult(result);
        leaveTab();
        return;
    }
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
