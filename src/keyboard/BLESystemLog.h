#pragma once

#include <QString>

// The keyboard link's lines in the system log (syslog, identity
// "lab.morvu.qivletconfig", category "BLE"), at level info or error.
namespace BLESystemLog {

void write(const QString& message, bool isError);

}  // namespace BLESystemLog
