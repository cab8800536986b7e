/*
 * Keeps the rules of user administration on tables USER and USERD. It titles and toggles the right
 * cells of rights datasets, and builds and parses the rights form's filter text. It guards deletes
 * and posts on USER rows, checks and stores passwords, switches the security setting, and inserts
 * USERD rows in bulk. Session state (logged-in flag, user code, rights code, level) comes from
 * FSDM, and SQL text is built with QuoteSQL; only the password update binds its values. The
 * new-row, delete and post rules act only on a dataset that SetupUserDataSet has prepared.
 */
#include "framework/rights/UserAdmin.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/rights/Login.h"
#include "framework/rights/PasswordHash.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace tavio {

// This order is the order of values in every INSERT built from rightColumns(), including the
// literal lists of nine 1s below, so a column moved here must move in those lists too.
const char* const kRightColumns[9] = {"LISTE",  "EKLE",   "YENILE", "SIL",  "SEC",
                                      "COGALT", "YAZDIR", "DETAY",  "RAPOR"};

QString RightTitle(const QString& column) {
    static const QHash<QString, QString> titles{{QStringLiteral("LISTE"), QStringLiteral("Liste")},
                                                {QStringLiteral("EKLE"), QStringLiteral("Ekle")},
                                                {QStringLiteral("YENILE"), QStringLiteral("Yenile")},
                                                {QStringLiteral("SIL"), QStringLiteral("Sil")},
                                                {QStringLiteral("SEC"), QStringLiteral("Seç")},
                                                {QStringLiteral("COGALT"), QStringLiteral("Çoğalt")},
                                                {QStringLiteral("YAZDIR"), QStringLiteral("Yazdır")},
                                                {QStringLiteral("DETAY"), QStringLiteral("Detay")},
                                                {QStringLiteral("RAPOR"), QStringLiteral("Rapor")},
                                                {QStringLiteral("KODU"), QStringLiteral("Kodu")},
                                                {QStringLiteral("FORM"), QStringLiteral("Form")}};
    // The name is upper-cased for the lookup, so "sec" gives "Seç"; a name not in the table comes
    // back unchanged, in its own case.
    return titles.value(column.toUpper(), column);
}

void LabelRightsColumns(TDDSet& rights) {
    // KODU and FORM get titles too but are not rights, so ClickRight and SetAllRightsOfRow leave
    // them alone.
    for (const QString& c : rightColumns() + QStringList{QStringLiteral("KODU"), QStringLiteral("FORM")})
        rights.defineField(c).displayLabel = RightTitle(c);
    for (const char* hidden : {"USERDID", "USERID", "FGRUBU"})
        rights.defineField(QString::fromLatin1(hidden)).visible = false;
}

std::optional<bool> ClickRight(TDDSet& rights, int row, const QString& column) {
    // The column is matched without regard to case; an inactive dataset or a row outside
    // 0..recordCount()-1 gives nullopt and changes nothing.
    if (!rightColumns().contains(column, Qt::CaseInsensitive) || !rights.active() || row < 0 ||
        row >= rights.recordCount())
        return std::nullopt;
    TField& f = rights.fieldByName(column);
    // The grid has already flipped the box when the dataset is editing that very row and the field
    // differs from its old value; inverting again would undo the click, so then the value is only
    // posted.
    const bool byGrid =
        rights.editing() && rights.recNo() == row && f.asBoolean() != variantBool(f.oldValue());
    if (!byGrid) {
        // Any pending edit of another row is settled before moving, so the inversion lands on the
        // clicked row only.
        rights.checkBrowseMode();
        rights.setRecNo(row);
        rights.edit();
        f.setValue(f.asBoolean() ? 0 : 1);
    }
    // Read before post, so the returned value is the one that was saved.
    const bool granted = f.asBoolean();
    rights.post();
    return granted;
}

void SetRight(TDDSet& rights, int row, const QString& column, bool granted) {
    // The row and column are not checked here, unlike in ClickRight; the caller must pass a row
    // inside the dataset and an existing right column.
    rights.checkBrowseMode();
    rights.setRecNo(row);
    rights.edit();
    rights.fieldByName(column).setValue(granted ? 1 : 0);
    rights.post();
}

QStringList& ProgramFormCaptions() {
    // One list per process, read by AddAllModules; it stays empty until the program fills it.
    static QStringList captions;
    return captions;
}

QStringList rightColumns() {
    QStringList out;
    for (const char* c : kRightColumns)
        out << QString::fromLatin1(c);
    return out;
}

QString userColumnsWithoutPassword() {
    // Eleven fixed columns come first, then the module columns of kUserModules; SIFRESI is never
    // part of the list.
    QStringList columns{QStringLiteral("KODU"),   QStringLiteral("USERID"), QStringLiteral("ADI"),
                        QStringLiteral("GOREVI"), QStringLiteral("DEPT"),   QStringLiteral("YETKISI"),
                        QStringLiteral("DIL"),    QStringLiteral("GRUBU"),  QStringLiteral("YGRUBU"),
                        QStringLiteral("SKODU"),  QStringLiteral("SUBEID")};
    for (const char* module : kUserModules)
        columns << QString::fromLatin1(module);
    return columns.join(u',');
}

QString RightsFilter(const QString& caption) {
    // If QuoteSQL yields single-quoted text, caption Stok gives (FORM='Stok' OR FORM='Stok Menu'),
    // which is the form RightsFilterCaption parses back.
    return QStringLiteral("(FORM=") + QuoteSQL(caption) + QStringLiteral(" OR FORM=") +
           QuoteSQL(QString(caption + QStringLiteral(" Menu"))) + u')';
}

QString RightsFilterCaption(const QString& filter) {
    // Reads the caption up to the first lone quote and turns each doubled quote back into one. It
    // then rebuilds the filter from that caption and accepts it only on an exact match. For
    // example, (FORM='A''B' OR FORM='A''B Menu') gives A'B, while any other text gives an empty
    // caption.
    const QString start = QStringLiteral("(FORM='");
    if (!filter.startsWith(start)) return {};
    QString caption;
    for (qsizetype i = start.size(); i < filter.size(); ++i) {
        if (filter[i] != u'\'') {
            caption += filter[i];
            continue;
        }
        if (i + 1 < filter.size() && filter[i + 1] == u'\'') {
            caption += u'\'';
            ++i;
            continue;
        }
        return RightsFilter(caption) == filter ? caption : QString();
    }
    // No closing quote was found, so the text cannot be such a filter.
    return {};
}

namespace {

// The level below which the user definitions are closed; UserAdministration.cpp enables its menu
// item at the same value.
constexpr int AdministrationLevel = 5;

QString rowCode(TDDSet& users, bool old) {
    const TField& f = users.fieldByName(u"KODU");
    // old=true reads the value before the current edit, so a renamed row can still be recognised
    // by its former code.
    return (old ? f.oldValue() : f.value()).toString().trimmed();
}

int levelOf(const QString& code) {
    std::unique_ptr<TDDSet> row;
    // When OpenNewQuery reports false, the group counts as level 0, which CheckSelfLockout treats
    // as below 5.
    if (!FSDM->OpenNewQuery(row, QStringLiteral("SELECT YETKISI FROM [USER] WHERE KODU=") + QuoteSQL(code)))
        return 0;
    return row->field(0).asInteger();
}

} // namespace

void SetupUserDataSet(TDDSet& users) {
    users.OnNewRecord = [](TDDSet& ds) { UserNewRecord(ds); };
    users.BeforeDelete = [](TDDSet& ds) { UserBeforeDelete(ds); };
    // The supervisor check runs first, so a forbidden raise to level 7 is reported with its own
    // message before any lockout check.
    users.BeforePost = [](TDDSet& ds) {
        CheckSupervisorLevel(ds);
        CheckSelfLockout(ds);
    };
}

// Only YETKISI is set; every other field keeps what the dataset gives a new row.
void UserNewRecord(TDDSet& users) { users.fieldByName(u"YETKISI").setValue(0); }

void UserBeforeDelete(TDDSet& users) {
    const QString code = rowCode(users, false);
    // The two self-protection checks apply only while someone is logged in and the row has a code;
    // codes compare without regard to case.
    if (FSDM->LoggedIn && !code.isEmpty()) {
        if (code.compare(FSDM->UserCode, Qt::CaseInsensitive) == 0)
            throw Error(QStringLiteral("Oturum açmış olduğunuz kendi kullanıcı kaydınızı silemezsiniz."));
        if (code.compare(FSDM->RightsCode, Qt::CaseInsensitive) == 0)
            throw Error(QStringLiteral("Kendi yetki grubunuzu silemezsiniz; önce başka bir gruba geçiniz."));
    }
    // The USERD rows go in BeforeDelete, ahead of the USER row; a No answer throws, so neither is
    // removed.
    if (!FSDM->AskYesNo(QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?")))
        throw Error(FSDM->Translate(QStringLiteral("İşlem iptal Edildi")));
    // A user whose rights cannot be removed stays, so a later user of the same code does not
    // inherit them; the runner has shown the failure.
    if (!FSDM->RunSQLW(QStringLiteral("DELETE FROM USERD WHERE KODU=") + QuoteSQL(code))) throw Abort();
}

int LevelAfterPost(TDDSet& users) {
    // Not logged in means no level to protect, so -1.
    if (!FSDM->LoggedIn) return -1;
    const bool inserting = users.state() == TDDSet::State::Insert;
    const QString code = rowCode(users, false);
    // A row being inserted has no old code, and an empty code never matches, because same()
    // rejects an empty first argument.
    const QString oldCode = inserting ? QString() : rowCode(users, true);
    const auto same = [](const QString& a, const QString& b) {
        return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
    };
    // The row is the user's own when its old code is the session's user code, or when a new row is
    // inserted with that code.
    const bool own = same(oldCode, FSDM->UserCode) || (inserting && same(code, FSDM->UserCode));
    if (own) {
        const QString group = users.fieldByName(u"GRUBU").asString().trimmed();
        // Without a group, or grouped to itself, the row's own YETKISI is the level; with another
        // group, that group's stored level is. Example: a user at level 6 without a group sets
        // their own YETKISI to 4, so 4 comes back and CheckSelfLockout refuses the post.
        if (group.isEmpty() || same(group, code)) return users.fieldByName(u"YETKISI").asInteger();
        return levelOf(group);
    }
    // The row of the user's rights group (when the user has one).
    if (same(oldCode, FSDM->RightsCode) && !same(FSDM->RightsCode, FSDM->UserCode)) {
        // A renamed group leaves its members without a group row.
        if (!same(code, oldCode)) return 0;
        // The unrenamed group row decides its members' level by its new YETKISI; a group that is
        // the user themself was handled above.
        return users.fieldByName(u"YETKISI").asInteger();
    }
    return -1;
}

void CheckSupervisorLevel(TDDSet& users) {
    // A supervisor may do anything, and without a login there is no one to check.
    if (!FSDM->LoggedIn || FSDM->UserLevel >= SupervisorLevel) return;
    const TField& level = users.fieldByName(u"YETKISI");
    // Only a raise is refused: a level-5 user may save a row already at 7 if it stays at 7 (old 7,
    // new 7), but not an insert at 7 or a change from 6 to 7.
    const bool raised =
        level.asInteger() >= SupervisorLevel &&
        (users.state() == TDDSet::State::Insert || variantFloat(level.oldValue()) < SupervisorLevel);
    if (raised)
        throw Error(QStringLiteral("7. yetki seviyesini yalnızca 7. seviyedeki bir yönetici verebilir; "
                                   "değişiklik kaydedilmedi."));
}

void CheckSelfLockout(TDDSet& users) {
    const int level = LevelAfterPost(users);
    // Only a user now at level 5 or above is guarded; -1 means the row does not decide, and a
    // level of 5 or more keeps access.
    if (level < 0 || level >= AdministrationLevel || FSDM->UserLevel < AdministrationLevel) return;
    throw Error(QStringLiteral("Bu değişiklikle kendi yetki seviyeniz 5'in altına düşer ve kullanıcı "
                               "tanımlarına bir daha giremezsiniz; değişiklik kaydedilmedi."));
}

bool NewPasswordGiven(const QString& typed, const QString& repeated) {
    // The mismatch check comes first, so one empty and one filled box throws rather than meaning
    // no change.
    if (typed != repeated)
        throw Error(QStringLiteral("Girdiğiniz iki şifre birbirini tutmuyor; lütfen yeni şifreyi iki kez "
                                   "aynı yazınız."));
    return !typed.isEmpty();
}

void StoreUserPassword(const QString& code, const QString& typed) {
    // An empty stored value is written as NULL, which SupervisorWithPasswordExists counts as no
    // password.
    const QString value = storedPassword(typed);
    // Bound, so the value never stands in a statement text that traces or logs could show.
    FSDM->DB.execute(QStringLiteral("UPDATE [USER] SET SIFRESI=? WHERE KODU=?"),
                     QVariantList{value.isEmpty() ? QVariant() : QVariant(value), code});
}

bool SupervisorWithPasswordExists() {
    std::unique_ptr<TDDSet> rows;
    // A person's level is their group's when they have one (as the login reads it).
    return FSDM->OpenNewQuery(
        rows,
        QStringLiteral("SELECT U.KODU FROM [USER] U LEFT JOIN [USER] G ON G.KODU=U.GRUBU AND G.YGRUBU<>0 "
                       "WHERE (U.YGRUBU IS NULL OR U.YGRUBU=0) AND U.SIFRESI IS NOT NULL AND U.SIFRESI<>'' "
                       "AND (CASE WHEN G.KODU IS NULL THEN U.YETKISI ELSE G.YETKISI END) >= ") +
            QString::number(SupervisorLevel));
}

void SetSecurityOn(bool on) {
    if (!FSDM->LoggedIn || FSDM->UserLevel < SupervisorLevel)
        throw Error(
            QStringLiteral("Güvenlik sistemini yalnızca 7. seviyedeki bir yönetici açıp kapatabilir."));
    // Switching off needs no such check, since it locks nobody out.
    if (on && !SupervisorWithPasswordExists())
        throw Error(QStringLiteral("Güvenlik sistemi açılamaz: önce şifresi olan 7. seviyede bir yönetici "
                                   "tanımlayınız (Şifremi Değiştir), yoksa kimse giriş yapamaz."));
    FSDM->WriteConfig(QStringLiteral("Yetkilendirme"), QStringLiteral("Güvenlik Sistemi Devrede"),
                      on ? QStringLiteral("1") : QStringLiteral("0"));
    // The session flag follows the stored setting, so this desk acts on the change at once.
    FSDM->SecurityOn = on;
}

void ChangeOwnPassword(const QString& present, const QString& typed, const QString& repeated) {
    if (!FSDM->LoggedIn || FSDM->UserCode.isEmpty()) throw Error(QStringLiteral("Önce oturum açınız."));
    const QString stored =
        FSDM->SQLLookup(QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU=") + QuoteSQL(FSDM->UserCode));
    // The present password is verified before the new ones are looked at, so a wrong present
    // password is reported first.
    if (!verifyPassword(stored, present))
        throw Error(QStringLiteral("Şu anki şifreniz hatalı; şifre değiştirilmedi."));
    if (!NewPasswordGiven(typed, repeated)) throw Error(QStringLiteral("Yeni şifre boş olamaz."));
    StoreUserPassword(FSDM->UserCode, typed);
    // Reread after storing, so the session holds the stored (hashed) value and never the typed
    // text.
    FSDM->UserPassword =
        FSDM->SQLLookup(QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU=") + QuoteSQL(FSDM->UserCode));
}

int AddAllModules(const QString& groupCode, int level) {
    // The program's own forms, then whatever other forms were collected.
    QStringList lines = ProgramFormCaptions();
    QFile file(homePath(QStringLiteral("Users.Cfg")));
    // A missing or unreadable Users.Cfg is skipped; the program's own captions are still added.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        lines += QString::fromUtf8(file.readAll()).split(u'\n');

    // Forms the group has a row for (both databases compare FORM without regard to case).
    QSet<QString> present;
    std::unique_ptr<TDDSet> rows;
    // Existing forms are case-folded so that Stok and STOK count as one; the same set also drops
    // duplicates among the lines.
    if (FSDM->OpenNewQuery(rows, QStringLiteral("SELECT FORM FROM USERD WHERE KODU=") + QuoteSQL(groupCode)))
        for (rows->first(); !rows->eof(); rows->next())
            present.insert(rows->field(0).asString().toCaseFolded());

    // Unset counts as "1", so level-based rights are the default.
    const bool byLevel = FSDM->ReadConfig(QStringLiteral("Yetkilendirme"),
                                          QStringLiteral("Hakların Sil haric hepsi TRUE gelsin"),
                                          QStringLiteral("1")) == QLatin1String("1");
    const auto bit = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // The first four bits follow the level: level 2 gives 1,1,0,0,1,1,1,1,1 (LISTE, EKLE yes;
    // YENILE, SIL no; the other five always yes), and level 0 clears the first four.
    const QString formRights =
        byLevel ? QStringList{bit(level > 0),      bit(level > 1),      bit(level > 2),
                              bit(level > 3),      QStringLiteral("1"), QStringLiteral("1"),
                              QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}
                      .join(u',')
                : QStringLiteral("0,0,0,0,0,0,0,0,0");
    const QString insert = QStringLiteral("INSERT INTO USERD (KODU,FORM,") + rightColumns().join(u',') +
                           QStringLiteral(") VALUES (");
    const auto tryInsert = [&](const QString& form, const QString& rights) {
        // Each insert is tried on its own, so one failing form or menu row does not stop the rest.
        try {
            FSDM->DB.execute(insert + QuoteSQL(groupCode) + u',' + QuoteSQL(form) + u',' + rights + u')');
        } catch (const Error&) {
            // A row that cannot be written is left out; the others still go in.
        }
    };
    int added = 0;
    for (const QString& line : lines) {
        const QString caption = line.trimmed();
        if (caption.isEmpty() || present.contains(caption.toCaseFolded())) continue;
        present.insert(caption.toCaseFolded());
        tryInsert(caption, formRights);
        tryInsert(caption + QStringLiteral(" Menu"), QStringLiteral("1,1,1,1,1,1,1,1,1"));
        // Counts captions tried, whether or not their two inserts were written.
        ++added;
    }
    return added;
}

int CopyRights(const QString& targetCode, const QString& sourceCode) {
    const QString source = sourceCode.trimmed();
    if (source.isEmpty()) return 0;
    // When OpenSQL reports false for the lookup of the source code, the user is warned and nothing
    // is copied.
    if (!FSDM->OpenSQL(QStringLiteral("SELECT KODU FROM [USER] WHERE KODU=") + QuoteSQL(source))) {
        FSDM->ShowWarning(
            source + QStringLiteral(" kodlu kullanıcı veya grup bulunamadı; hiçbir yetki kopyalanmadı."));
        return 0;
    }
    const QString columns = rightColumns().join(u',');
    // Selects the source's rows whose FORM the target has no row for, so existing target rights
    // are never overwritten.
    const QString missing = QStringLiteral(" FROM USERD WHERE KODU=") + QuoteSQL(source) +
                            QStringLiteral(" AND FORM NOT IN (SELECT FORM FROM USERD WHERE KODU=") +
                            QuoteSQL(targetCode) + u')';
    const int count =
        FSDM->OpenSQL(QStringLiteral("SELECT COUNT(*)") + missing) ? FSDM->qRapor.field(0).asInteger() : 0;
    if (count == 0) {
        FSDM->ShowInfo(
            source +
            QStringLiteral(" kodlu kullanıcının kopyalanacak yetkisi yok (yetki satırı olmayan ya da bu "
                           "grupta zaten bulunan formlar); hiçbir yetki kopyalanmadı."));
        return 0;
    }
    // Returns 0 if the insert fails; otherwise it returns the count taken before the insert.
    if (!FSDM->RunSQLW(QStringLiteral("INSERT INTO USERD (KODU,FORM,") + columns +
                       QStringLiteral(") SELECT ") + QuoteSQL(targetCode) + QStringLiteral(",FORM,") +
                       columns + missing))
        return 0;
    return count;
}

bool SetAllRightsOfRow(TDDSet& rights, bool granted) {
    // Fields missing from the dataset are skipped via findField.
    if (!rights.active() || rights.isEmpty()) return false;
    if (!rights.editing()) rights.edit();
    for (const QString& column : rightColumns())
        if (TField* f = rights.findField(column)) f->setValue(granted ? 1 : 0);
    rights.post();
    // Moving on after the post lets repeated calls walk the grid row by row; the caller decides
    // when to stop, since true comes back on the last row too.
    rights.next();
    return true;
}

bool AddMissingSubjects(const QString& caption, bool groups) {
    if (!FSDM->AskYesNo(groups ? QStringLiteral("Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?")
                               : QStringLiteral("Listede Olmayan Kullanıcılar Eklenecektir; Emin misiniz ?")))
        return false;
    const QString form = QuoteSQL(caption);
    // Returns RunSQLW's result: groups are rows with YGRUBU<>0 and persons those with 0 or NULL,
    // and a code that already has a row for the form is skipped.
    return FSDM->RunSQLW(
        QStringLiteral("INSERT INTO USERD (KODU,FORM,") + rightColumns().join(u',') +
        QStringLiteral(")  SELECT KODU,") + form + QStringLiteral(",1,1,1,1,1,1,1,1,1 FROM [USER] WHERE ") +
        (groups ? QStringLiteral("YGRUBU<>0") : QStringLiteral("(YGRUBU=0 OR YGRUBU IS NULL )")) +
        QStringLiteral(" AND  KODU NOT IN (SELECT KODU FROM USERD WHERE FORM=") + form + u')');
}

} // namespace tavio
