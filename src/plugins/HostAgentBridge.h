#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The agent daemon as the host methods see it.
namespace HostAgentBridge {

// $QIVLET_AGENT_SOCKET, else the daemon's own socket.
QString socketPath();
// The keyboard lever through the daemon's read-only "status" command, on its
// own connection with 2 s send and receive time-outs and the peer check.
// Nothing when the daemon cannot be reached, answers badly or knows no lever.
// Blocking: call it off the GUI thread.
std::optional<qint64> readSwitchState(const QString& socketPath);
// The lever in one reply line: an integral number as it is, another number
// truncated, a Boolean as 1 or 0; nothing for anything else.
std::optional<qint64> switchStateFrom(const QByteArray& reply);

}  // namespace HostAgentBridge
