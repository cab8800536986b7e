#pragma once
// The end of a guest's identity data: guests with no stay, reservation or notification within
// the retention period lose their names, documents, birth data, addresses and contact details
// (the guest number, nationality, counts and stay history stay, so statistics still add up),
// and saved police files older than the period go with their archive rows. One transaction for
// the database; the files are removed after it is written. Also one guest at a time from the
// register.
#include "police/NotificationArchive.h"

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

namespace tavio {

class TFSDM;

class Retention {
public:
    explicit Retention(TFSDM& session);

    // What stands in place of an anonymised guest's names.
    static QString marker();

    struct Plan {
        QDate cutoff;               // nothing on or after this day counts as old
        std::vector<qint64> guests; // guests to anonymise, by number
        QList<ArchivedFile> files;  // saved police files to remove
    };
    // What a period of years ending today would remove; reads only. Throws Error.
    Plan plan(int years, const QDate& today);

    struct Outcome {
        int guests = 0;
        int files = 0;
        QStringList filesLeft; // saved files that could not be removed from the disk
    };
    // Anonymises the plan's guests and removes its files' archive rows in one transaction, then
    // the files themselves, and writes a change-log row. On failure nothing has changed: throws
    // Error with a Turkish sentence (the database's text goes to the error log).
    Outcome apply(const Plan& plan);

    // Why the guest cannot be anonymised now (staying in a room), in Turkish; empty when it can.
    QString guestRefusal(qint64 mid);
    // Anonymises one guest; throws Error with the refusal or the failure.
    void anonymiseGuest(qint64 mid);

private:
    Outcome run(const Plan& plan, const QString& recordNo);
    TFSDM& m_session;
};

} // namespace tavio
