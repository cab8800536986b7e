/*
 * Reads the computer and user names through Qt and POSIX calls, returning an empty string where a
 * call fails or throws.
 */
#include "platform/MachineInfo.h"

#include <QSysInfo>

#include <climits>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace tavio {

QString computerName() {
    try {
        return QSysInfo::machineHostName();
    } catch (...) {
        return QString();
    }
}

QString netUserName() try {
    // sysconf gives -1 when there is no fixed limit; 16384 bytes is used then.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) size = 16384;
    std::vector<char> buffer(size_t(size), '\0');
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    // Falls back to the USER environment variable when the password entry has no name.
    return qEnvironmentVariable("USER");
} catch (...) {
    return QString();
}

QString hostName() {
#ifdef HOST_NAME_MAX
    char name[HOST_NAME_MAX + 1] = {};
#else
    char name[256] = {};
#endif
    // One byte is kept back and set to zero, since a truncated name may lack its terminator.
    if (::gethostname(name, sizeof name - 1) != 0) return QString();
    name[sizeof name - 1] = '\0';
    return QString::fromLocal8Bit(name);
}

} // namespace tavio
