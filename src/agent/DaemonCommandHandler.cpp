/*
 * Carries out the JSON commands of the daemon's socket on the QivletAgent and answers them through
 * the callback that came with the request. handle() branches on the command name: most commands
 * answer at once, those that need the lever go through replyAfterQuery(), which answers from the
 * query's callback. What a hook sends becomes a session event first, and without a usable tool
 * name it falls back to a bare light state. immediateReply() looks at raw bytes before any
 * parsing, so its answer has to stay the same as the one handle() gives for those commands.
 */
#include "agent/DaemonCommandHandler.h"

#include "agent/DaemonKeyboardHandOver.h"
#include "agent/DaemonReply.h"
#include "agent/DaemonRequest.h"
#include "agent/QivletAgent.h"
#include "foundation/Json.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// An integral JSON number; anything else counts as missing.
std::optional<qint64> integerField(const QJsonObject& request, const char* key)
{
    const QJsonValue value = request.value(QLatin1String(key));
    if (!Json::isIntegral(value))
        return std::nullopt;
    return value.toInteger();
}

// A tool's name as its hooks send it: letters, digits, '.', '_' and '-'.
bool isToolName(const QString& name)
{
    // The empty name needs its own check, since all_of() holds for an empty range. "my-tool_1.2"
    // passes, "my tool" fails on the space.
    return !name.isEmpty() && name.size() <= 32 && std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
               || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('_')
               || c == QLatin1Char('-');
    });
}

// The path of a session's transcript as a hook sends it: absolute, of printable
// characters, at most PATH_MAX bytes; empty for anything else.
QString transcriptPath(const QJsonValue& value)
{
    const QString path = value.toString();
    // The length counts UTF-8 bytes, not QChars: 2000 Chinese characters take about 6000 bytes and
    // are refused. A value that is no string reads as empty and fails on the leading slash.
    const bool usable = path.startsWith(QLatin1Char('/')) && path.toUtf8().size() < 4096
                        && std::none_of(path.begin(), path.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    return usable ? path : QString();
}

// The session a hook's request speaks for; none for a request that names no tool
// (it counts as work reported without a session). A session id that is missing or
// unusable is the tool's session without an id.
std::optional<ToolSessions::Event> sessionEvent(const QJsonObject& request, quint8 light,
                                                std::optional<ToolSessions::Activity> activity = std::nullopt)
{
    const QString tool = request.value(QLatin1String("tool")).toString();
    if (!isToolName(tool))
        return std::nullopt;
    ToolSessions::Event event;
    event.tool = tool;
    event.session = ToolSessions::usableId(request.value(QLatin1String("session")).toString());
    event.light = light;
    // The caller's activity wins, then the one the request names, then the one its light stands
    // for. "permission" passes its own, so an "activity" field in such a request is not read.
    event.activity = activity ? *activity
                              : ToolSessions::activityNamed(request.value(QLatin1String("activity")).toString())
                                    .value_or(ToolSessions::activityOf(light));
    return event;
}

// For the log only: a null lever shows as Optional(<null>), so it stays distinct from a real 0,
// which shows as Optional(0).
QString optionalDebugForm(const QJsonValue& value)
{
    if (value.isNull())
        return QStringLiteral("Optional(<null>)");
    return QStringLiteral("Optional(%1)").arg(value.toInteger());
}

}  // namespace

std::optional<QByteArray> DaemonCommandHandler::immediateReply(QByteArrayView request)
{
    // The language makes a local static exactly once even when threads race here, which the call
    // from any thread relies on.
    static const QByteArray ok = DaemonReply::line(DaemonReply::ok());
    const auto command = DaemonRequest::plainCommand(request);
    // Both commands end in ok whatever their fields hold, so the name alone is enough to answer.
    // Another command can join them only if its reply in handle() is just as fixed.
    if (command && (*command == "state" || *command == "state_with_reset"))
        return ok;
    return std::nullopt;
}

void DaemonCommandHandler::handle(const QString& command, const QJsonObject& request, const Reply& reply,
                                  const std::shared_ptr<DaemonClientConnection>& connection,
                                  const std::optional<ProcessStat>& runner)
{
    if (command == QLatin1String("state")) {
        // Without an integral "value" nothing is sent and the watchdog is not armed, but the reply
        // is still ok, because immediateReply() may already have said so.
        if (const auto value = integerField(request, "value")) {
            m_agent.armWatchdog();
            const quint8 light = QivletAgent::clampToByte(*value);
            // Either the session event or the bare light state goes to the agent, not both.
            if (const auto event = sessionEvent(request, light))
                m_agent.noteSessionEvent(*event, transcriptPath(request.value(QLatin1String("transcript"))), runner);
            else
                m_agent.sendState(light);
        }
        reply(DaemonReply::ok());
    } else if (command == QLatin1String("state_with_reset")) {
        // Unlike "state", a missing value here counts as 0 and is still sent.
        const qint64 value = integerField(request, "value").value_or(0);
        const qint64 resetValue = integerField(request, "resetValue").value_or(kDefaultResetState);
        // No upper limit of its own; the timers hold up to about 24 days.
        const qint64 delayMs = std::clamp<qint64>(integerField(request, "delayMs").value_or(kDefaultResetDelayMs), 0,
                                                  std::numeric_limits<int>::max());
        // The temporary state goes out before its reset is scheduled. A request with only
        // "value":1 shows 1 and is set to go to 4 after 1200 ms; a "delayMs" of -5 becomes 0.
        m_agent.sendState(QivletAgent::clampToByte(value));
        // The log text carries the numbers as requested, before they are fitted to a byte.
        m_agent.scheduleStateReset(QivletAgent::clampToByte(resetValue), std::chrono::milliseconds(delayMs),
                                   QStringLiteral("temporary state %1 -> reset %2").arg(value).arg(resetValue));
        reply(DaemonReply::ok());
    } else if (command == QLatin1String("permission")) {
        m_agent.armWatchdog();
        const quint8 light = QivletAgent::clampToByte(integerField(request, "value").value_or(kDefaultPermissionState));
        // Kept beyond this branch's own use: replyAfterQuery() needs the tool and session to tell
        // which request the lever has answered.
        const auto event = sessionEvent(request, light, ToolSessions::Activity::ask);
        if (event)
            m_agent.noteSessionEvent(*event, transcriptPath(request.value(QLatin1String("transcript"))), runner);
        else
            m_agent.sendState(light);
        // The light changes before the lever is asked, and the client gets no reply until that
        // query has ended.
        replyAfterQuery(reply, true, event);
    } else if (command == QLatin1String("status")) {
        // Asked for ("connected":true): whether the keyboard is connected, which a keyboard
        // that answers no command still is. The reply of a plain request stays as it was.
        const Reply answer = request.value(QLatin1String("connected")).toBool()
                                 ? Reply([this, reply](const QJsonObject& status) {
                                       QJsonObject withConnection = status;
                                       // Read when the answer goes out, not when the request came,
                                       // as a lever query may have run in between.
                                       withConnection.insert(QStringLiteral("connected"), m_agent.link().isConnected());
                                       // What the application cannot see for itself: the live state is not written.
                                       if (const QString problem = m_agent.liveState().problem(); !problem.isEmpty())
                                           withConnection.insert(QStringLiteral("liveStateProblem"),
                                                                 QJsonObject{{QStringLiteral("path"), m_agent.liveState().path()},
                                                                             {QStringLiteral("reason"), problem}});
                                       reply(withConnection);
                                   })
                                 : reply;
        // A known lever saves the query, and the client is answered in the same turn.
        // "approval_status" has no such shortcut and asks each time.
        if (m_agent.cachedSwitchState())
            answer(DaemonReply::status(std::nullopt, m_agent.effectiveLever(), m_agent.cachedLightMode()));
        else
            replyAfterQuery(answer, false);
    } else if (command == QLatin1String("approval_status")) {
        replyAfterQuery(reply, false);
    } else if (command == QLatin1String("set_switch_override")) {
        // Missing or null clears the override and an integer sets it. Anything else, such as the
        // string "2", changes nothing, and the reply then shows the override still in force.
        const QJsonValue value = request.value(QLatin1String("value"));
        if (value.isUndefined() || value.isNull())
            m_agent.setSwitchOverride(std::nullopt);
        else if (Json::isIntegral(value))
            m_agent.setSwitchOverride(QivletAgent::clampToByte(value.toInteger()));
        reply(DaemonReply::switchOverride(m_agent.effectiveLever(), m_agent.userSwitchOverride()));
    } else if (command == QLatin1String("set_bluetooth_owner")) {
        setBluetoothOwner(request, reply, connection);
    } else {
        reply(DaemonReply::error(command));
    }
}

// An owner that is neither of the two known names changes nothing: the reply says "ok":false and
// still names who holds the keyboard.
void DaemonCommandHandler::setBluetoothOwner(const QJsonObject& request, const Reply& reply,
                                             const std::shared_ptr<DaemonClientConnection>& connection)
{
    DaemonKeyboardHandOver& handOver = m_agent.keyboardHandOver();
    const QString owner = request.value(QLatin1String("value")).toString();
    if (owner == QLatin1String(DaemonReply::kStudioOwner)) {
        // A lease needs the connection to watch.
        const bool lease = connection && request.value(QLatin1String("lease")).toBool();
        // A lease asked for without a connection becomes a release for good, and the reply then
        // carries no "lease", so the client can tell.
        if (lease)
            handOver.releaseWhileOpen(connection);
        else
            handOver.releaseForGood();
        reply(DaemonReply::bluetoothOwner(true, handOver.isReleased(), lease));
        return;
    }
    if (owner == QLatin1String(DaemonReply::kDaemonOwner)) {
        handOver.hold();
        // 一键启用联动 ends so: a write of the tool keys that failed is tried again.
        m_agent.toolKeys().retry();
    }
    // isReleased() is read after the change above, so the reply names the new holder.
    reply(DaemonReply::bluetoothOwner(owner == QLatin1String(DaemonReply::kDaemonOwner), handOver.isReleased()));
}

// The callback may run after this call has returned, so it captures the reply and the session by
// value; the references passed in may be gone by then. The handler itself is captured as a pointer
// and must outlive the query.
void DaemonCommandHandler::replyAfterQuery(const Reply& reply, bool logPermission,
                                           const std::optional<ToolSessions::Event>& asking)
{
    m_agent.querySwitchState(QivletAgent::kStatusTimeout, [this, reply, logPermission, asking](std::optional<AgentDeviceStatus> status) {
        // When the query brings no status, the effective lever and the cached light mode fill the
        // answer, so a failed query need not mean a null lever.
        const QJsonObject answer = DaemonReply::status(status, m_agent.effectiveLever(), m_agent.cachedLightMode());
        // Judged on the very object the client receives, fallback included, so that the session's
        // record and the hook's decision rest on the same lever.
        if (asking && ToolSessions::answeredByHook(asking->tool, integerField(answer, "switchState")))
            m_agent.sessionAnswered(asking->tool, asking->session);
        if (logPermission) {
            const QJsonValue lever = answer.value(QLatin1String("switchState"));
            m_agent.emitLog(QStringLiteral("← permission 回包 switchState=") + optionalDebugForm(lever));
            if (lever.isNull())
                m_agent.emitLog(QStringLiteral("（switchState 缺省：批准链可能仍交回手动；请把「蓝牙」交给 Agent 并连上键盘。）"));
            else if (lever.toInteger() != 0)
                m_agent.emitLog(QStringLiteral("（拨杆非 0：PermissionRequest 将交回终端手动确认）"));
        }
        // Last, so that the session and the log are settled before the client can act on the
        // answer.
        reply(answer);
    });
}
