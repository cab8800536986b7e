#pragma once
// Settings the session reads with a fallback, and database upgrades run once behind a setting.
#include <QString>
#include <functional>

namespace tavio {

class TFSDM;

// A setting's text (ReadConfig) trimmed; an empty one counts as def (a service's address, a time
// limit).
QString ReadConfigOrDefault(TFSDM& session, const QString& section, const QString& key, const QString& def);

// Runs an upgrade once per database: skipped when the setting guardKey of section holds anything
// but "0", set to "1" when upgrade returns (not when it throws).
void RunOnce(TFSDM& session, const QString& section, const QString& guardKey,
             const std::function<void()>& upgrade);

// The USER table's USERID column, on SQL Server (an older database lacks it).
void AddUserIdColumn(TFSDM& session);

} // namespace tavio
