/*
 * Finds the daemon's socket path in its arguments, or falls back to the default agent socket.
 */
#include "agent/DaemonOptions.h"

#include "foundation/Paths.h"

namespace DaemonOptions {

QString socketPath(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--socket"));
    if (at >= 0 && at + 1 < arguments.size())
        return arguments.at(at + 1);
    return Paths::agentSocket();
}

}  // namespace DaemonOptions
