#pragma once
// Rights of a rights subject (a group, or a user without group) on the forms, read from table
// USERD at every check; where a form has no row for the subject, the user's level decides.
// System passwords of protected actions; branch filters.
#include <QString>

namespace tavio {

bool CanList(const QString& rightsCode, const QString& caption);
bool CanEdit(const QString& rightsCode, const QString& caption);
bool CanSelect(const QString& rightsCode, const QString& caption);
// Delete right of the logged-in subject; always true while the rights system is off.
bool CanDelete(const QString& caption);

// Whether the logged-in user may use a command that is a right of its own (caption): the list
// right of the subject's row for that caption, without a row only a supervisor (level 7). It
// holds whether the rights system is on or off.
bool CanUseCommand(const QString& caption);
// Whether the logged-in user may write statements of their own (the report workbench):
// CanUseCommand("Rapor Tasarımı").
bool CanRunStatements();

// What a standard form enables: its buttons and its menu items.
struct FormRights {
    bool add = true;    // "&Ekle"
    bool edit = true;   // "&Yenile"; without it the list is read-only
    bool remove = true; // " &Sil"
    bool select = true; // " Se&ç"
    bool copy = true;   // "Ç&oğalt"
    bool print = true;  // "Ya&z"
    bool report = true; // "&Listele"
    bool detail = true; // "&Detay"
    // Menu items 1 to 8 follow list, add, change, delete, select, copy, print, report; every
    // further item follows report.
    bool menu[8] = {true, true, true, true, true, true, true, true};

    bool menuItem(int number) const { return number < 1 ? false : menu[number > 8 ? 7 : number - 1]; }
    bool listReadOnly() const { return !edit; }
};

// Rights of a standard form for the subject; everything enabled while the rights system is off.
FormRights StandardFormRights(const QString& rightsCode, const QString& caption);
// Save right of a simple form: the add column of the subject's row for the form, without a row
// any level above 0.
bool SimpleFormSaveRight(const QString& rightsCode, const QString& caption);

// Condition on SUBEID for a comma list of branch codes; " 1=1 " for an empty list.
QString BranchFilterByCodes(const QString& codes);
// Condition that a comma-list column holds one of the codes, or is empty; empty for no codes.
QString LikeListFilter(const QString& codes, const QString& column);
// The statement listing the branches the user may pick from.
QString BranchListSql();

} // namespace tavio
