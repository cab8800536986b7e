#pragma once
// Names of this computer and its user, as shown in logs and stored with records. Each is empty
// when the system cannot tell it.
#include <QString>

namespace tavio {

QString computerName(); // the machine's host name as Qt reports it
QString netUserName();  // the user the program runs as
QString hostName();     // gethostname()

} // namespace tavio
