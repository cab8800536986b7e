#pragma once
// Logging a user in: the code and password checked against table USER, then the logged-in part
// of the session filled (codes, language, level, branches, duty, name, change-log user). The
// login dialog asks for the two values and shows what went wrong.
#include <QString>

namespace tavio {

class TFSDM;

// Module access columns of table USER, for the whole suite; POLIS is this program's.
extern const char* const kUserModules[9];
extern const char* const kOwnModule;

class Login {
public:
    enum class Result { LoggedIn, UnknownUser, WrongPassword };

    explicit Login(TFSDM& session) : m_session(session) {}

    // On an empty user table the group GENEL and the supervisor S are created first. Groups are
    // rights subjects: nobody logs in as one. The user's level is the group's when the user has
    // a group. Passwords count exactly as typed; a password still stored in clear, or in the
    // capitals the old login made of it, is stored as the hash of the typed one from this login on.
    Result logIn(const QString& code, const QString& password);

    // Once per database, before the first login: the user table gets the columns the login needs
    // (on SQL Server USERID and this program's module column), and the suite's module columns
    // that are empty are set to 1.
    void upgradeUserTable();

private:
    void createFirstUser();
    // Replaces the stored value with the hash of the typed password (only while it still holds
    // the value read); returns what is stored now.
    QString storeTypedPassword(const QString& code, const QString& stored, const QString& typed);
    TFSDM& m_session;
};

} // namespace tavio
