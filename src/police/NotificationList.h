#pragma once
// The police notification list: the clean-up of the staying guests' data, the seven data
// checks, the list of every staying guest with the 24 values the police receive, and the
// warning lines for guests whose required data is missing.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavio {

class SqlDialect;
class TDDSet;
class TFSDM;

// Column names of a notification row, position 0 (MNO) to 24 (AracPlakaNo).
extern const char* const kNotificationColumns[25];
enum NotificationColumn {
    colMNO = 0,
    colTCKimlikNo = 1,
    colAdi = 2,
    colSoyadi = 3,
    colDogumTarihi = 7,
    colUyrugu = 8,
    colGelisTarihi = 21,
    colAyrilisTarihi = 22,
    colVerilenOdaNo = 23,
    colAracPlakaNo = 24
};

struct NotificationCheck {
    QString question;
    QString sql;
};

// A guest that a check found: number and name.
using CheckedGuest = QPair<int, QString>;

class NotificationList {
public:
    explicit NotificationList(TFSDM& session);

    // Opens the guest register on an offending guest, modally (the desktop fills it).
    std::function<void(int mid)> openGuest;
    // Told of every check that found guests, before its question (batch mode lists them).
    std::function<void(const QString& question, const QList<CheckedGuest>& guests)> checkFound;
    // A dry run changes nothing in the database: the clean-up updates are not run, and the
    // checks and the list read the values as the clean-up would leave them.
    bool dryRun = false;

    // Cleans up, runs the checks (asking the user through the session), opens the list into
    // qkb positioned on its first row, and appends one warning line per guest with missing
    // required data. Throws Error when a clean-up statement or the list fails.
    void prepare(TDDSet& qkb, QStringList& warnings);

    // Statements, in the session's dialect. surnameFirst: setting "ADSOYAD Yerine SOYADAD Kullan".
    static QString stayingGuestCondition();
    static QStringList cleanupStatements(const SqlDialect& d);
    static QList<NotificationCheck> checks(const SqlDialect& d, bool asCleaned = false);
    static QString selectList(const SqlDialect& d, bool surnameFirst, bool asCleaned = false);
    static QString listStatement(const SqlDialect& d, bool surnameFirst, bool asCleaned = false);

    // The embedded database finds what all seven checks would select in one pass over the
    // staying guests: number, name, whether the guest is checked at all (group), the three codes
    // that are upper-cased first, and one flag per check.
    static QString surveyStatement(bool asCleaned = false);

    // Listed stays without a check-in time (written at 00:00:00) or without an arrival date
    // (written empty): one "UYARI : " line each, naming the room.
    static QString arrivalStatement(const SqlDialect& d);
    QStringList arrivalWarnings();

    // Staying guests the list leaves out (stays without an agency, rooms beginning with "G"):
    // one "DİKKAT : " line each with the reason.
    static QString leftOutStatement();
    QStringList leftOutWarnings();

    // Warning lines of an open list, in list order.
    static QStringList warnings(const TDDSet& qkb);
    // One "DİKKAT : " line for every row whose T.C. identity number fails its check digits.
    static QStringList identityWarnings(const TDDSet& qkb);

private:
    void upperCaseCodes();
    void runChecks();
    void runChecksInOnePass();
    void askAndOpen(const NotificationCheck& check, const QList<CheckedGuest>& guests, bool* opened);
    TFSDM& m_session;
};

} // namespace tavio
