#pragma once

#include <QString>

// What "卸载" asks before it acts, on the linkage page and on the device page alike:
// the uninstall also takes the hooks out of every AI tool listed there.
namespace AgentUninstallConfirmation {

QString title();
QString message();

}  // namespace AgentUninstallConfirmation
