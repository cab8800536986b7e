#pragma once
// Rules of the user administration that need no screen: the rows of persons and groups (table
// USER), their passwords, and the per-form rights rows (table USERD) that the user, group and
// rights forms fill. Questions and messages go through the session, so tests answer them.
#include <QString>
#include <QStringList>
#include <optional>

namespace tavio {

class TDDSet;

// The nine right columns of USERD, in the order of the group form's grid.
extern const char* const kRightColumns[9];
QStringList rightColumns();
// The title of a right column on the screens ("Liste", "Ekle" ...); other names as they are.
QString RightTitle(const QString& column);
// Gives a rights dataset's columns their Turkish titles and hides its bookkeeping columns.
void LabelRightsColumns(TDDSet& rights);
// A click on a right of a row of a rights dataset: inverts it, unless the grid already did (a
// click on the check box itself edits the cell), and saves the row at once. Returns the right's
// new value; nothing when the column is no right.
std::optional<bool> ClickRight(TDDSet& rights, int row, const QString& column);
// Sets one right of a row and saves the row.
void SetRight(TDDSet& rights, int row, const QString& column, bool granted);
// The captions of the program's own forms, which "Tüm Modülleri Ekle" offers besides those
// collected in Users.Cfg; the program sets them at start.
QStringList& ProgramFormCaptions();

// The USER columns the forms read and write, the code first: every column but the password,
// which is written only by StoreUserPassword and never read back into a list, a record page or a
// print.
QString userColumnsWithoutPassword();

// The condition of the rights form on a form: its own row and its menu row.
QString RightsFilter(const QString& caption);
// The form caption such a condition was made for (empty when the text is no such condition).
QString RightsFilterCaption(const QString& filter);

// --- rows of table USER ---------------------------------------------------------------------
// Installs the rules below on a dataset over USER (new row, delete, post).
void SetupUserDataSet(TDDSet& users);
// The highest level, a supervisor's.
constexpr int SupervisorLevel = 7;
// A new user or group starts at the lowest level, without a group.
void UserNewRecord(TDDSet& users);
// Before a row is posted: only a supervisor gives level 7 (to a user or a group).
void CheckSupervisorLevel(TDDSet& users);
// Before a row is deleted: refuses the logged-in user's own record and rights group, asks
// whether the row goes with its rights (No: Error "İşlem iptal Edildi") and deletes its USERD
// rows first.
void UserBeforeDelete(TDDSet& users);
// Before a row is posted: refuses a change that would leave the logged-in user below level 5
// (their own level, their group, or their group's level), so nobody locks the administration
// out for good.
void CheckSelfLockout(TDDSet& users);
// The level the logged-in user would have with the current row as it is being posted; -1 when
// the row does not decide it.
int LevelAfterPost(TDDSet& users);

// --- passwords --------------------------------------------------------------------------------
// Checks a new password typed twice. Both empty: no change (false). Throws Error when they differ.
bool NewPasswordGiven(const QString& typed, const QString& repeated);
// Stores the password of a user, hashed. An empty password removes it. Throws Error when the
// row cannot be written.
void StoreUserPassword(const QString& code, const QString& typed);
// Switches the rights system on or off (setting Yetkilendirme / "Güvenlik Sistemi Devrede") for
// every desk. Only a supervisor may; switching on is refused while no supervisor (a person of
// level 7, by their group) has a password, so nobody is locked out. Throws Error.
void SetSecurityOn(bool on);
// Whether a person of level 7 with a password exists.
bool SupervisorWithPasswordExists();

// "Şifremi Değiştir": the logged-in user's own password, after the present one, the new one
// twice. Throws Error with a Turkish message when the present one is wrong, the two new ones
// differ or the new one is empty; nothing changes then.
void ChangeOwnPassword(const QString& present, const QString& typed, const QString& repeated);

// --- rights rows (USERD) ----------------------------------------------------------------------
// "Tüm Modülleri Ekle": every form of the program and every caption collected in Users.Cfg that
// the group has no row for gets one (rights from the group's level when Yetkilendirme / "Hakların
// Sil haric hepsi TRUE gelsin" is "1", else none) and a menu row with all rights. Returns the
// forms added.
int AddAllModules(const QString& groupCode, int level);
// "Başka Kullanıcının Yetkilerini Al": copies the rights rows of another user or group to the
// subject, for the forms the subject has no row for yet. An unknown code, or one without rights
// rows, copies nothing and says so. Returns the rows copied.
int CopyRights(const QString& targetCode, const QString& sourceCode);
// Sets the nine rights of the current row, posts it and moves to the next row. Returns false on
// an empty dataset.
bool SetAllRightsOfRow(TDDSet& rights, bool granted);
// "Grupları Ekle" / "Kullanıcıları Ekle": asks, then gives every group (or person) without a row
// for the form one with all rights. True when rows were asked for and the statement ran.
bool AddMissingSubjects(const QString& caption, bool groups);

} // namespace tavio
