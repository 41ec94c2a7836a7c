#pragma once

#include <QString>
#include <QStringList>

// The daemon's command line: `--socket <path>`; everything else is ignored.
namespace DaemonOptions {

// The value after the first "--socket", whatever it looks like; the agent socket
// ($QIVLET_AGENT_SOCKET, else /tmp/qivlet.sock) when there is none or nothing follows it.
QString socketPath(const QStringList& arguments);

}  // namespace DaemonOptions
