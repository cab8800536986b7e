#pragma once
// Names of this computer and its user, as shown in logs and stored with records. Each is empty
// when the system cannot tell it.
#include <QString>

namespace tavio {

// The session keeps two names of the computer, as the program always had: the computer name keys
// per-workstation settings and goes into log rows; the host name goes into the change-log user.
// On Linux both come from the same host name (Qt's and gethostname()), so they are equal.
QString computerName(); // the machine's host name as Qt reports it
QString netUserName();  // the user the program runs as
QString hostName();     // gethostname()

} // namespace tavio
