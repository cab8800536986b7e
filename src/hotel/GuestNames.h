#pragma once
// Guest names by guest number, read from the register on demand and kept in a cache, so lists
// of stays show the right name for every slot without holding the whole register in memory.
// Names are shown in the register's order (guestDisplayName). Also finds guests by the
// beginning of any word of their names (Turkish letter rules), for pickers.
#include <QHash>
#include <QList>
#include <QString>
#include <vector>

namespace tavio {

class TDDSet;
class TField;
class TKestromDB;

class GuestNames {
public:
    // connection nullptr: the session's shared connection.
    explicit GuestNames(TKestromDB* connection = nullptr);

    // The name of a guest as lists show it; empty for 0, NULL or a number with no guest.
    QString name(qint64 mid);
    // Reads the names of the numbers not yet known, a few hundred per statement.
    void prefetch(const std::vector<qint64>& mids);
    // Forgets every name (the register or its name order changed).
    void clear();
    int cachedCount() const { return int(m_names.size()); }
    // Statements run so far (for tests of the cache).
    int statementCount() const { return m_statements; }

    struct Match {
        qint64 mid = 0;
        QString name;
    };
    // Guests with a word of their names beginning with each word of the typed text (Turkish case
    // rules: "ev" finds "John EVANS" and "EVANS John"), in the order of the matched word, then of
    // the name; each guest once, at most limit.
    QList<Match> find(const QString& typed, int limit = 50);

    // Makes a looked-up field show the name of the guest whose number stands in keyField. A name
    // not yet known is read together with those of the neighbouring rows (every field of
    // windowKeys), so a page of the list costs one statement.
    void attach(TField& field, const QString& keyField, const QStringList& windowKeys);

private:
    TKestromDB* connection() const;
    QString shown(const QString& ad, const QString& soyad, const QString& adi);
    QHash<qint64, QString> m_names; // an empty text: known to have no name
    TKestromDB* m_connection;
    int m_statements = 0;
    int m_surnameFirst = -1; // the register's name order; -1 not read yet
};

} // namespace tavio
