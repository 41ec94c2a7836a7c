#pragma once

#include "agent/ProcessStat.h"
#include "agent/ToolSessions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DaemonClientConnection;
class QivletAgent;

// The socket's JSON commands: "state", "state_with_reset", "permission",
// "status", "approval_status", "set_switch_override", "set_bluetooth_owner"; any
// other gets the error reply. Every command replies exactly once, some after a
// lever query.
//
// A hook's "state" and "permission" name the session they speak for: "tool" (the
// tool's name), "session" (its session id; "" or missing: the tool's session
// without an id) and, for "state", "activity" ("work", "rest", "keep", "remind";
// missing: what the light state says). One that names no tool is work reported
// without a session, as older hooks send it.
//
// The process that ran a hook is watched for such a session when it is the tool
// itself (ToolProcess): its end ends the session's work.
//
// "set_bluetooth_owner" is the application's hand-over: "qivletStudio" makes the
// daemon let the keyboard go and keep serving the socket, "agentDaemon" makes it
// connect again. With "lease":true the release lasts only while the asking
// connection stays open (DaemonKeyboardHandOver), and the reply says so with
// "lease":true. The reply {"ok":…,"owner":…} names who holds the keyboard now.
class DaemonCommandHandler {
public:
    using Reply = std::function<void(const QJsonObject&)>;

    static constexpr qint64 kDefaultResetState = 4;  // session start
    static constexpr qint64 kDefaultResetDelayMs = 1200;
    static constexpr qint64 kDefaultPermissionState = 1;

    explicit DaemonCommandHandler(QivletAgent& agent) : m_agent(agent) {}

    // `connection` is the one the request came on (none when fed directly); `runner` the
    // process that ran the hook that sent it (DaemonRequest::hookRunner).
    void handle(const QString& command, const QJsonObject& request, const Reply& reply,
                const std::shared_ptr<DaemonClientConnection>& connection = {},
                const std::optional<ProcessStat>& runner = std::nullopt);
    // The reply line of a request whose reply never depends on the daemon's state
    // ("state", "state_with_reset" in their plain form: always ok), so it can go
    // out before the request is even parsed; nothing for the others. Safe on any
    // thread.
    static std::optional<QByteArray> immediateReply(QByteArrayView request);

private:
    // `asking`: the session whose permission request this answers.
    void replyAfterQuery(const Reply& reply, bool logPermission,
                         const std::optional<ToolSessions::Event>& asking = std::nullopt);
    void setBluetoothOwner(const QJsonObject& request, const Reply& reply,
                           const std::shared_ptr<DaemonClientConnection>& connection);

    QivletAgent& m_agent;
};
