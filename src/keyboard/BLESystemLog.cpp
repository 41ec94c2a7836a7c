/*
 * Sends the link's messages to syslog, opening the log once, on the first write, through a
 * thread-safe static.
 */
#include "keyboard/BLESystemLog.h"

#include <syslog.h>

namespace BLESystemLog {

// The message is passed as an argument to "%s", so percent signs in it stay literal.
void write(const QString& message, bool isError)
{
    static const bool opened = [] {
        ::openlog("lab.morvu.qivletconfig", LOG_PID, LOG_USER);
        return true;
    }();
    (void)opened;
    ::syslog(isError ? LOG_ERR : LOG_INFO, "[BLE] %s", message.toUtf8().constData());
}

}  // namespace BLESystemLog
