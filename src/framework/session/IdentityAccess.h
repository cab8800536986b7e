#pragma once
// Who looked at guests' identity data: a row in table KIMLIKERISIM for every opening of a
// guest's identity page, every print or export of a list that carries guests, and every identity
// lookup, on every database (user, computer, moment, the guest's number or the report's name).
// The program only adds rows: it offers no way to change or delete them, and user statements
// may not reach the table (StatementPolicy).
#include <QDateTime>
#include <QList>
#include <QString>

namespace tavio {

class TFSDM;

namespace identityaccess {

enum class Kind { Record, ListOutput, Lookup };
// "Kimlik Sayfası", "Liste Çıktısı", "Kimlik Sorgusu".
QString kindText(Kind kind);

// Whether a list of the table shows guests (the register, stays, reservations).
bool holdsIdentityData(const QString& table);

// Adds a row for the session's user and computer, now. mid: the guest (0 when none); what: the
// report's or list's name. A failure goes to the error log and the status bar: it never stops
// the clerk's work.
void record(TFSDM& session, Kind kind, qint64 mid, const QString& what = {});

struct Entry {
    QDateTime at;
    QString user;
    QString computer;
    QString kind;
    qint64 mid = 0;
    QString what;
};
// The rows of one guest (mid > 0) and/or one user (not empty), newest first; everything when
// neither is given. Throws Error with a Turkish sentence.
QList<Entry> entries(TFSDM& session, qint64 mid, const QString& user);

} // namespace identityaccess
} // namespace tavio
