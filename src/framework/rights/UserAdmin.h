#pragma once
// Rules of the user administration that need no screen: the rows of persons and groups (table
// USER), their passwords, and the per-form rights rows (table USERD) that the user, group and
// rights forms fill. Questions and messages go through the session, so tests answer them.
#include <QString>
#include <QStringList>

namespace tavio {

class TDDSet;

// The nine right columns of USERD, in the order of the group form's grid.
extern const char* const kRightColumns[9];
QStringList rightColumns();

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
// A new user or group starts at level 7.
void UserNewRecord(TDDSet& users);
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

// --- rights rows (USERD) ----------------------------------------------------------------------
// "Tüm Modülleri Ekle": every form caption collected in Users.Cfg that the group has no row for
// gets one (rights from the group's level when Yetkilendirme / "Hakların Sil haric hepsi TRUE
// gelsin" is "1", else none) and a menu row with all rights. Returns the forms added. Throws
// Error when Users.Cfg is missing.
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
