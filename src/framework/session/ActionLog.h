#pragma once
// Action logs under "Actions/" of the home folder (the statement trace, the SMS runs): ini files
// with one section "Liste" whose keys are the moment of each entry plus a random number from 10
// to 98 in brackets, so that entries of the same second mostly keep apart.
#include <QString>

class QDateTime;

namespace tavio {

class ActionLog {
public:
    // The log "Actions/<name>"; every "/" of the name becomes ".".
    explicit ActionLog(QString name);

    // Full path of the file.
    QString path() const;
    // Appends one entry; creates the folder when missing. Throws Error when the file cannot be
    // written.
    void write(const QString& text) const;
    void write(const QString& text, const QDateTime& moment) const;

    // Key of an entry written at that moment with that suffix ("13.12.2026 04:17:35 (42)").
    static QString entryKey(const QDateTime& moment, int suffix);

private:
    QString m_name;
};

} // namespace tavio
