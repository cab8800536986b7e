/*
 * Writes entries into ini logs under Actions in the home folder. Each write opens the file anew
 * through IniFile and stores the text under a key that entryKey builds from the moment and a
 * random suffix.
 */
#include "framework/session/ActionLog.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace tavio {

// Example: name sms/run gives the file Actions/sms.run, one file directly inside Actions.
ActionLog::ActionLog(QString name) : m_name(std::move(name)) { m_name.replace(u'/', u'.'); }

QString ActionLog::path() const { return homePath(QStringLiteral("Actions/") + m_name); }

void ActionLog::write(const QString& text) const { write(text, QDateTime::currentDateTime()); }

void ActionLog::write(const QString& text, const QDateTime& moment) const {
    ensureFolder(homePath(QStringLiteral("Actions")));
    IniFile log(path());
    // bounded(10, 99) excludes 99, so suffixes run 10 to 98; two entries of the same second still
    // share a key when their suffixes match.
    log.writeString(QStringLiteral("Liste"), entryKey(moment, QRandomGenerator::global()->bounded(10, 99)),
                    text);
}

QString ActionLog::entryKey(const QDateTime& moment, int suffix) {
    return moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" (") +
           QString::number(suffix) + u')';
}

} // namespace tavio
