/*
 * Opens application forms either as modal dialogs or as pages of a tab strip in the main window,
 * creating each form through a FormSlot whose assign keeps the caller's reference current.
 * openForm reuses or discards an open form with the same component name, checks rights when
 * security is on, prepares a standard form's dataset for the requested mode, then runs the form
 * modally or hands it to a tab. FormGuard deletes the created form and clears the slot on every
 * return or exception, unless ownership has passed to the tab. AndFilter joins dataset filter
 * strings.
 */
#include "framework/forms/FormOpening.h"

#include "framework/data/TDDSet.h"
#include "framework/forms/TForm.h"
#include "framework/forms/WindowPlacement.h"
#include "framework/rights/Rights.h"
#include "framework/session/TFSDM.h"
#include "platform/Interaction.h"
#include "platform/QtInteraction.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

namespace tavio {

namespace {

// The main window is the top-level widget named FMain; without one the result is null.
QWidget* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FMain")) return w;
    return nullptr;
}

// Takes a form out of sight and frees it once control is back in the event loop.
void discard(TForm* form) {
    // The name is cleared first so findOpenForm cannot return this form while it waits to be
    // freed. A tabbed form leaves its tab; any other form is hidden and deleted later.
    if (!form) return;
    form->setObjectName(QString());
    if (form->hostTabs()) {
        form->leaveTab();
        return;
    }
    form->hide();
    form->deleteLater();
}

void bringForward(TForm* form) {
    QWidget* window = form;
    // For a tabbed form, the tab holding it becomes current and the window containing the strip is
    // brought forward, restored first if minimized.
    if (QTabWidget* tabs = form->hostTabs()) {
        tabs->setCurrentWidget(form->tabPage());
        window = tabs->window();
    }
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

// Modal forms are parented to the active window, so they appear over it.
void parentForModal(TForm* form) {
    // A form that already has a parent keeps it. The Dialog flag keeps a reparented form a
    // separate window instead of embedding it in the parent.
    if (form->parentWidget()) return;
    if (QWidget* parent = dialogParent())
        if (parent != form) form->setParent(parent, form->windowFlags() | Qt::Dialog);
}

QString noRightText(const QString& caption, bool accented) {
    // A configured message takes precedence. Otherwise the text is composed from the rights code
    // and the caption, in accented or plain-letter spelling.
    if (!FSDM->NoRightMessage.isEmpty()) return FSDM->NoRightMessage;
    return FSDM->RightsCode +
           (accented ? QStringLiteral(" Kodlu Grup veya Kullanıcının ")
                     : QStringLiteral(" Kodlu Grup veya Kullanicinin ")) +
           caption +
           (accented ? QStringLiteral(" Formunu Açma Yetkisi Yok")
                     : QStringLiteral(" Formunu Acma Yetkisi Yok"));
}

void checkUserDefinitions(const QString& name) {
    // Only the FUser form is restricted. A UserLevel below 5 throws Error, and the guard then
    // frees the form.
    if (name == QLatin1String("FUser") && FSDM->UserLevel < 5)
        throw Error(QStringLiteral("Yetki Seviyeniz 4 ten büyük olmalıdır"));
}

// Frees a form made by the opening and clears the caller's reference.
struct FormGuard {
    // A reference to the caller's slot, which outlives the guard because the guard is local to the
    // opening function.
    const detail::FormSlot& slot;
    // Held as a QPointer, so a form destroyed elsewhere becomes null and deleting it is a no-op.
    QPointer<TForm> form;
    // Set only when a tab takes ownership of the form.
    bool keep = false;
    ~FormGuard() {
        if (keep) return;
        delete form.data();
        slot.assign(nullptr);
    }
};

} // namespace

// A blank side returns the other side unchanged. A side containing the whole word OR, in any case,
// is parenthesised: "A=1 OR B=2" with "C=3" gives "(A=1 OR B=2) AND C=3". ORDER does not match,
// because of the word boundaries.
QString AndFilter(const QString& filter, const QString& where) {
    if (filter.trimmed().isEmpty()) return where;
    if (where.trimmed().isEmpty()) return filter;
    static const QRegularExpression orWord(QStringLiteral("\\bOR\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto side = [](const QString& s) { return s.contains(orWord) ? u'(' + s + u')' : s; };
    return side(filter) + QStringLiteral(" AND ") + side(where);
}

void setupFormsTabStrip(QTabWidget* tabs) {
    // formsTabStrip finds the strip by this object name.
    tabs->setObjectName(QStringLiteral("PCForms"));
    tabs->setTabPosition(QTabWidget::South);
    tabs->setDocumentMode(true);
    tabs->setUsesScrollButtons(true);
    tabs->tabBar()->setExpanding(false);
}

// Returns the existing strip, or creates one only when create is true. A new strip becomes the
// central widget of a QMainWindow without one, or is added to the main window's layout, otherwise
// it stays a plain child. Without a main window the result is null.
QTabWidget* formsTabStrip(bool create) {
    QWidget* main = mainWindow();
    if (!main) return nullptr;
    auto* tabs = main->findChild<QTabWidget*>(QStringLiteral("PCForms"));
    if (tabs || !create) return tabs;
    tabs = new QTabWidget(main);
    setupFormsTabStrip(tabs);
    if (auto* mw = qobject_cast<QMainWindow*>(main); mw && !mw->centralWidget())
        mw->setCentralWidget(tabs);
    else if (QLayout* layout = main->layout())
        layout->addWidget(tabs);
    tabs->show();
    return tabs;
}

// The search covers top-level forms by name, then every descendant, so tabbed forms inside the
// main window are found. An empty name never matches.
TForm* findOpenForm(const QString& componentName) {
    if (componentName.isEmpty()) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<TForm*>(w); form && form->objectName() == componentName) return form;
        if (auto* form = w->findChild<TForm*>(componentName)) return form;
    }
    return nullptr;
}

int detail::openModal(const FormSlot& slot, int page) {
    const QString name = TForm::componentName(slot.className);
    // The form is named and published through the slot before any check, so it is visible to the
    // caller during the run. The guard deletes it and clears the slot when the function returns.
    FormGuard guard{slot, slot.create()};
    TForm* form = guard.form;
    form->setObjectName(name);
    slot.assign(form);
    checkUserDefinitions(name);
    form->setActivePage(page);
    const QString caption = form->caption();
    bool allowed = true;
    // Rights are checked only for simple and standard forms. Page 0 needs the list right; any
    // other page needs the edit right.
    if (FSDM->SecurityOn && (form->isSimpleForm() || form->isStandardForm()))
        allowed = page != 0 ? CanEdit(FSDM->RightsCode, caption) : CanList(FSDM->RightsCode, caption);
    if (!allowed) {
        FSDM->ShowInfo(noRightText(caption, false));
        return QDialog::Rejected;
    }
    form->RunsModal = true;
    parentForModal(form);
    RestorePlacement(*form);
    return interaction().execDialog(*form);
}

int detail::openForm(const FormSlot& slot, int mode, bool modal, const QString& where) {
    const QString name = TForm::componentName(slot.className);
    // In MDI mode every non-modal open becomes a tab. An already open form is then only brought
    // forward and handed back through the slot, with Rejected as the result.
    const bool tabbed = FSDM->MdiActive && !modal;
    if (TForm* existing = findOpenForm(name)) {
        if (tabbed) {
            bringForward(existing);
            slot.assign(existing);
            return QDialog::Rejected;
        }
        discard(existing);
    }

    FormGuard guard{slot, slot.create()};
    TForm* form = guard.form;
    form->setObjectName(name);
    slot.assign(form);
    checkUserDefinitions(name);
    const QString caption = form->caption();
    if (form->isStandardForm()) {
        form->RunsModal = !tabbed;
        // The page is the absolute value of the mode, so a mode of -2 opens page 2.
        form->setActivePage(std::abs(mode));
    }

    if (FSDM->SecurityOn) {
        bool allowed;
        // Forms other than standard ones need the edit right. List mode needs the list right, and
        // other modes accept either the edit or the select right.
        if (!form->isStandardForm())
            allowed = CanEdit(FSDM->RightsCode, caption);
        else if (mode == omList)
            allowed = CanList(FSDM->RightsCode, caption);
        else
            allowed = CanEdit(FSDM->RightsCode, caption) || CanSelect(FSDM->RightsCode, caption);
        if (!allowed) {
            FSDM->ShowInfo(noRightText(caption, true));
            return QDialog::Rejected;
        }
    }

    // The filter is remembered so restore can put it back after a modal run or a failure. The
    // QPointer guards against the dataset being deleted meanwhile.
    QPointer<TDDSet> list = form->isStandardForm() ? form->tDBG : nullptr;
    const QString remembered = list ? list->eFilter : QString();
    const auto restore = [&] {
        if (list) list->eFilter = remembered;
    };
    if (!form->isStandardForm()) {
        FSDM->NoteFormName(caption);
    } else if (list) {
        try {
            if (mode == omNewRecord) {
                // This filter matches no rows, so the open fetches nothing before the insert.
                list->eFilter = QStringLiteral("1=0");
                list->close();
                list->commandText.clear();
                list->open();
                list->insert();
            } else if (mode == omRecord) {
                // The where clause narrows the filter and the dataset reopens. After one Error,
                // the table fields are ensured and the open is tried once more; a second failure
                // reaches the outer catch.
                list->eFilter = AndFilter(list->eFilter, where);
                list->close();
                list->commandText.clear();
                try {
                    list->open();
                } catch (const Error&) {
                    // The table or some of its columns are missing: create them and open again.
                    FSDM->EnsureTableFields(*list);
                    list->open();
                }
                if (list->isEmpty()) {
                    FSDM->ShowWarning(
                        QStringLiteral("Aradığınız kayıt olmadığından yeni kayıt açılacaktır!"));
                    list->insert();
                } else {
                    list->edit();
                }
            } else if (!where.isEmpty()) {
                if (list->active()) list->close();
                list->eFilter = AndFilter(list->eFilter, where);
            }
        } catch (const Error& e) {
            // Any Error restores the filter, is shown, and gives Rejected; the guard then frees
            // the form.
            restore();
            ShowException(e);
            return QDialog::Rejected;
        }
    }

    if (!tabbed) {
        parentForModal(form);
        RestorePlacement(*form);
        // The modal result is returned after the filter is restored, and the guard deletes the
        // form afterwards.
        const int result = interaction().execDialog(*form);
        restore();
        return result;
    }

    QTabWidget* tabs = formsTabStrip(true);
    // From here the tab or Qt owns the form: the guard keeps it, and WA_DeleteOnClose frees it
    // when it closes. The call returns Rejected without waiting for the form.
    guard.keep = true;
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (tabs) {
        // The form's page scrolls when the form needs more room than the window has, so a large
        // form never stretches the main window past the screen.
        auto* page = new QScrollArea;
        page->setFrameShape(QFrame::NoFrame);
        page->setFocusPolicy(Qt::NoFocus);
        page->setWidgetResizable(true);
        page->setWidget(form);
        tabs->setCurrentIndex(tabs->addTab(page, caption));
        form->show();
        bringForward(form);
    } else {
        // Without a main window the form opens as a window of its own.
        RestorePlacement(*form);
        form->show();
        form->raise();
    }
    return QDialog::Rejected;
}

} // namespace tavio
