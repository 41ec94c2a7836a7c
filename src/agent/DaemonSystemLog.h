#pragma once

#include <QString>

// The system log of the daemon (syslog, identity "lab.morvu.qivletconfig.agent").
namespace DaemonSystemLog {

void info(const QString& message);

}  // namespace DaemonSystemLog
