#pragma once
// The guarded opening of forms: create the form, check the right to open it, prepare its list
// dataset for the kind of opening, and show it modally or as a tab of the main window.
//
// The form reference is the caller's pointer to the open form: set while the form exists and
// cleared when it is freed, so it tells whether an instance is open.
#include <QPointer>
#include <QString>
#include <functional>

class QTabWidget;

namespace tavio {

class TForm;

// Open modes of OpenForm.
enum OpenMode {
    omList = 0,      // list page
    omRecord = 1,    // the records matching the where text on the record page, in edit
    omNewRecord = -1 // a new record on the record page
    // any other value: list with the where text, starting on page |mode|
};

namespace detail {
struct FormSlot {
    const char* className;
    std::function<TForm*()> create;
    std::function<void(TForm*)> assign;
};
int openModal(const FormSlot& slot, int page);
int openForm(const FormSlot& slot, int mode, bool modal, const QString& where);
} // namespace detail

// Creates the form, checks the right (simple and standard forms while the rights system is on;
// the user definitions always need level 5), shows it modally on the given page and frees it.
// Returns the modal result (QDialog::Rejected when refused).
template <class K> int OpenModal(QPointer<K>& ref, int page = 0) {
    return detail::openModal({K::staticMetaObject.className(), [] { return new K; },
                              [&ref](TForm* f) { ref = qobject_cast<K*>(f); }},
                             page);
}

// Opens a form in a mode (see OpenMode) with a where text, modally or as a tab of the main
// window (tabs when MdiActive and not modal). A form already open as a tab is brought forward
// untouched. Returns the modal result when shown modally, else QDialog::Rejected.
template <class K> int OpenForm(QPointer<K>& ref, int mode, bool modal = false, const QString& where = {}) {
    return detail::openForm({K::staticMetaObject.className(), [] { return new K; },
                             [&ref](TForm* f) { ref = qobject_cast<K*>(f); }},
                            mode, modal, where);
}

// The main window's tab strip "PCForms"; created on the window named "FMain" when asked to and
// missing. nullptr without a main window.
QTabWidget* formsTabStrip(bool create);
// Gives a tab strip the look of the forms strip: tabs at the bottom, one per open form.
void setupFormsTabStrip(QTabWidget* tabs);
// The open form with a component name, as a window or as a tab; nullptr when none.
TForm* findOpenForm(const QString& componentName);

// A filter with a further condition: "filter AND where" (just where when the filter is empty).
// A side holding OR is put in parentheses so the condition binds to the whole filter.
QString AndFilter(const QString& filter, const QString& where);

} // namespace tavio
