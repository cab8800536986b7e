/*
 * Checks a code and password against table USER and fills the session's login state. Passwords are
 * checked through PasswordHash, and a legacy value is rehashed once it matches. The table is set
 * up once per database, and the first two rows are written when it is empty. logIn resets
 * UserLevel to 0 first, so a failed login leaves no level. It reads the user's row, then the row
 * of its rights subject for the level. It writes the session fields only after the password
 * matched.
 */
#include "framework/rights/Login.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/rights/PasswordHash.h"
#include "framework/session/SettingsHelpers.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/TypedLetterCase.h"

namespace tavio {

const char* const kUserModules[9] = {"ONBURO",   "STOK",     "SANTRAL",   "POS",  "MUHASEBE",
                                     "PERSONEL", "RAPORLAR", "SATINALMA", "POLIS"};
const char* const kOwnModule = "POLIS";

void Login::upgradeUserTable() {
    TFSDM& s = m_session;
    // RunOnce is keyed by these two texts, so the body runs only while that setting is not yet
    // recorded.
    RunOnce(s, QStringLiteral("User Guncelleme"), QStringLiteral("User Tablosu 4Guncellendi"), [&s] {
        const QString own = QString::fromLatin1(kOwnModule);
        if (s.IsSqlServer) {
            AddUserIdColumn(s);
            s.RunSQL(QStringLiteral("ALTER TABLE dbo.[USER] ADD ") + own + QStringLiteral(" tinyint"));
        }
        // The embedded table carries USERID as its key; any other missing column is added here.
        TDDSet users;
        users.setObjectName(QStringLiteral("tUser"));
        users.eTableName = QStringLiteral("USER");
        const std::pair<const char*, int> texts[] = {{"KODU", 15},     {"ADI", 30}, {"GOREVI", 15},
                                                     {"SIFRESI", 128}, {"DIL", 15}, {"GRUBU", 15},
                                                     {"SKODU", 10}};
        for (const auto& [name, size] : texts)
            users.defineField(QString::fromLatin1(name), FieldType::String, size);
        users.defineField(QStringLiteral("YETKISI"), FieldType::SmallInt);
        users.defineField(QStringLiteral("YGRUBU"), FieldType::Boolean);
        users.defineField(QStringLiteral("SUBEID"), FieldType::Integer);
        for (const char* module : kUserModules)
            users.defineField(QString::fromLatin1(module), FieldType::SmallInt);
        // A failure to add columns is only shown as status, so the NULL updates below still run.
        try {
            s.EnsureTableFields(users);
        } catch (const Error& e) {
            s.ShowStatus(e.message(), 0);
        }
        users.close();
        // Only these four module columns get 1 where NULL; the other five are left as they are.
        for (const QString& column :
             {own, QStringLiteral("ONBURO"), QStringLiteral("PERSONEL"), QStringLiteral("MUHASEBE")})
            s.RunSQL(QStringLiteral("UPDATE [USER] SET ") + column + QStringLiteral("=1 WHERE ") + column +
                     QStringLiteral(" IS NULL "));
    });
}

void Login::createFirstUser() {
    QStringList columns, values;
    for (const char* module : kUserModules) {
        columns << QString::fromLatin1(module);
        values << QStringLiteral("1");
    }
    // GENEL is written as a group (YGRUBU=1) with level 7 and every module at 1.
    m_session.RunSQLW(QStringLiteral("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU,SUBEID,") +
                      columns.join(u',') + QStringLiteral(") VALUES ('GENEL','GENEL',7,1,1,") +
                      values.join(u',') + u')');
    // S has no SIFRESI, so it logs in with an empty password. It belongs to GENEL, so at login its
    // level is GENEL's 7.
    m_session.RunSQLW(QStringLiteral("INSERT INTO [USER] (KODU,ADI,GRUBU,YETKISI,SUBEID,ONBURO,PERSONEL,") +
                      QString::fromLatin1(kOwnModule) +
                      QStringLiteral(") VALUES ('S','Supervisor','GENEL',7,1,1,1,1)"));
    m_session.ShowInfo(QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !"));
}

// A password the suite stored in clear is replaced by its hash once it has matched; only that
// value is replaced, never one changed meanwhile. Gives the value stored afterwards.
QString Login::storeTypedPassword(const QString& code, const QString& plain, const QString& typed) {
    const QString hashed = hashPassword(typed);
    // An empty hash (random bytes or PBKDF2 failing) keeps the plain value rather than storing
    // nothing.
    if (hashed.isEmpty()) return plain;
    try {
        // Bound, so neither value stands in a statement text that traces or logs could show.
        if (m_session.DB.execute(QStringLiteral("UPDATE [USER] SET SIFRESI=? WHERE KODU=? AND SIFRESI=?"),
                                 {hashed, code, plain}) == 1)
            return hashed;
    } catch (const Error& e) {
        // Only the error text is logged, never a password.
        m_session.AppendErrorLog(QStringLiteral("Kullanıcı şifresi özetlenerek saklanamadı: ") + e.message());
    }
    return plain;
}

Login::Result Login::logIn(const QString& code, const QString& password) {
    TFSDM& s = m_session;
    s.UserLevel = 0;
    std::unique_ptr<TDDSet> rows;
    // When the query over the whole table opens nothing, GENEL and S are written before the code
    // is looked up.
    if (!s.OpenNewQuery(rows, QStringLiteral("SELECT * FROM [USER]"))) createFirstUser();

    std::unique_ptr<TDDSet> user;
    s.OpenNewQuery(user, QStringLiteral("SELECT * FROM [USER] WHERE KODU=") + QuoteSQL(code));
    // A table without YGRUBU gives no flag, and the row then counts as a user, not a group.
    const TField* groupFlag = user && user->active() ? user->findField(u"YGRUBU") : nullptr;
    if (!user || !user->active() || user->isEmpty() || (groupFlag && groupFlag->asBoolean()))
        return Result::UnknownUser;
    QString stored = user->fieldByName(u"SIFRESI").asString();
    const QString userCode = user->fieldByName(u"KODU").asString();
    if (verifyPassword(stored, password)) {
        // An empty stored value matches only an empty typed password and stays empty; only a
        // non-empty plain value is hashed.
        if (!stored.isEmpty() && !isPasswordHash(stored))
            stored = storeTypedPassword(userCode, stored, password);
    } else {
        // The login once turned every typed password into capitals: a password kept that way
        // is taken once more and then stored as typed.
        const QString capitals = applyLetterCase(password, TypedCase::Upper);
        // For example, typed "abc" is retried as "ABC"; if that matches the stored plain "ABC",
        // the hash of "abc" is stored. When capitals equal the typed text, the retry would repeat
        // the first check, so it fails at once.
        if (capitals == password || !verifyPassword(stored, capitals)) return Result::WrongPassword;
        stored = storeTypedPassword(userCode, stored, password);
    }

    s.Language = QStringLiteral("TURKISH");
    s.UserCode = user->fieldByName(u"KODU").asString();
    // With change logging on, the database records changes as, for example, "S (PC1)": code and
    // host name.
    if (s.ReadConfig(QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), QStringLiteral("1")) ==
        QLatin1String("1"))
        s.DB.eUserCode = s.UserCode + QStringLiteral(" (") + s.HostName + u')';
    else
        s.DB.eUserCode.clear();
    const QString language = user->fieldByName(u"DIL").asString();
    if (!language.isEmpty()) s.Language = language;
    const QString group = user->fieldByName(u"GRUBU").asString();
    // A user with a group takes the group's code as rights subject, and the level below is read
    // from that subject's row.
    s.RightsCode = group.isEmpty() ? s.UserCode : group;
    s.UserPassword = stored;

    std::unique_ptr<TDDSet> subject;
    s.UserLevel =
        s.OpenNewQuery(subject, QStringLiteral("SELECT * FROM [USER] WHERE KODU=") + QuoteSQL(s.RightsCode))
            ? subject->fieldByName(u"YETKISI").asInteger()
            : 0;
    s.UserBranchCodes = user->fieldByName(u"SKODU").asString();
    // The branch id is cleared at each login, so none from an earlier user stays.
    s.DB.eSUBEID.clear();
    s.UserDuty = user->fieldByName(u"GOREVI").asString();
    s.UserFullName = user->fieldByName(u"ADI").asString();
    s.LoggedIn = true;

    // TranslationOn is set only in this branch; otherwise it keeps its earlier value even when DIL
    // changed the language.
    if (s.ReadConfig(QStringLiteral("DIL"), QStringLiteral("Program Dili Kullanıcıya Göre Değişsin"),
                     QStringLiteral("0")) == QLatin1String("1")) {
        s.Language = s.SQLLookup(QStringLiteral("SELECT DIL FROM [USER] WHERE KODU = ") + QuoteSQL(code));
        if (s.Language.isEmpty()) s.Language = QStringLiteral("TURKISH");
        s.TranslationOn = s.Language != QLatin1String("TURKISH");
    }
    return Result::LoggedIn;
}

} // namespace tavio
