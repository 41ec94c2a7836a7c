#include "agent/DaemonSystemLog.h"

#include <syslog.h>

namespace DaemonSystemLog {

void info(const QString& message)
{
    static const bool opened = [] {
        ::openlog("lab.morvu.qivletconfig.agent", LOG_PID, LOG_USER);
        return true;
    }();
    (void)opened;
    ::syslog(LOG_INFO, "%s", message.toUtf8().constData());
}

}  // namespace DaemonSystemLog
