/*
 * Handles the Codex hooks: handleState() reports a state and handlePermissionRequest() answers an
 * approval from the lever. Both read the hook's context from standard input, query through
 * HookSupport, append a record to the Codex log and write one JSON line to standard output. A
 * known lever position also goes into the Codex configuration, on a session start and on each
 * permission request.
 */
#include "agent/CodexHookHandler.h"

#include "agent/CodexConfigLeverSync.h"
#include "agent/HookSupport.h"
#include "foundation/Paths.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace CodexHookHandler {

namespace {

const QString kLabel = QStringLiteral("Codex");
const QString kHookEvent = QStringLiteral("PermissionRequest");
constexpr quint8 kSessionStart = 4;

// Keeps a lever reading of 0 apart from no reading: 0 is logged as 0, a missing value as null.
QJsonValue orNull(const std::optional<qint64>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

}  // namespace

// Gives the log a readable name; a value without one keeps its number, so 9 becomes "CodexState9".
QString agentEventName(quint8 stateValue)
{
    switch (stateValue) {
    case 2: return QStringLiteral("CodexPostToolUse");
    case 3: return QStringLiteral("CodexPreToolUse");
    case 4: return QStringLiteral("CodexSessionStart");
    case 5: return QStringLiteral("CodexStop");
    case 7: return QStringLiteral("CodexUserPromptSubmit");
    default: return QStringLiteral("CodexState") + QString::number(stateValue);
    }
}

QByteArray permissionAnswer(const HookLeverReading& lever)
{
    // Unlike the Claude answer, this one has no "ask": unless the lever is automatic the decision
    // is left out, and the line is {"hookSpecificOutput":{"hookEventName":"PermissionRequest"}}.
    QJsonObject inner{{QStringLiteral("hookEventName"), kHookEvent}};
    if (lever.isAuto())
        inner.insert(QStringLiteral("decision"), QJsonObject{{QStringLiteral("behavior"), QStringLiteral("allow")}});
    return QJsonDocument(QJsonObject{{QStringLiteral("hookSpecificOutput"), inner}}).toJson(QJsonDocument::Compact) + '\n';
}

void handleState(quint8 stateValue)
{
    const QJsonObject tool = HookSupport::parseStdinContext(HookSupport::readStandardInput(), kLabel);
    // The state is sent for every value; the lever position in its reply goes only into the log
    // record below.
    const HookLeverReading state = HookLeverReading::fromReply(HookSupport::sendState(stateValue));

    if (stateValue == kSessionStart) {
        // A session start makes a second request, for the status, and only that reading may change
        // the configuration. Without a lever position in it the file stays as it is, since a
        // missing reading is no reason to switch the policy.
        const HookLeverReading status = HookLeverReading::fromReply(HookSupport::sendJsonRequest(
            QJsonObject{{QStringLiteral("cmd"), QStringLiteral("status")}}, HookSupport::kStateTimeout));
        if (status.switchState)
            CodexConfigLeverSync::apply(status.isAuto());
    }

    // The input may lack the name or hold another type there; the log then gets null.
    const QJsonValue hookEvent = tool.value(QLatin1String("hook_event_name"));
    HookSupport::appendRecord(Paths::codexHookLog(),
                              QJsonObject{
                                  {QStringLiteral("ts"), HookSupport::diagnosticTimestamp()},
                                  {QStringLiteral("agentEvent"), agentEventName(stateValue)},
                                  {QStringLiteral("hookEvent"), hookEvent.isString() ? hookEvent : QJsonValue(QJsonValue::Null)},
                                  {QStringLiteral("stateValue"), stateValue},
                                  {QStringLiteral("agentReply"), state.agentReply()},
                                  {QStringLiteral("switchState"), orNull(state.switchState)},
                                  {QStringLiteral("tool"), tool},
                              });
    // States ask for no decision, so the answer is an empty object whatever the replies were.
    HookSupport::writeStandardOutput("{}\n");
}

void handlePermissionRequest()
{
    const QJsonObject tool = HookSupport::parseStdinContext(HookSupport::readStandardInput(), kLabel);
    const HookLeverReading lever = HookSupport::requestPermission();

    // The policy on disk is in line before Codex reads the answer.
    if (lever.switchState)
        CodexConfigLeverSync::apply(lever.isAuto());
    // The notice goes to standard error, as standard output carries nothing but the JSON answer.
    if (!lever.isAuto())
        HookSupport::emitPermissionStderr(kLabel, kHookEvent, lever);

    // The state value is fixed at 1 here, and "pass_through" records an answer that carries no
    // decision.
    HookSupport::appendRecord(Paths::codexHookLog(),
                              QJsonObject{
                                  {QStringLiteral("ts"), HookSupport::diagnosticTimestamp()},
                                  {QStringLiteral("agentEvent"), QStringLiteral("CodexPermissionRequest")},
                                  {QStringLiteral("hookEvent"), kHookEvent},
                                  {QStringLiteral("stateValue"), 1},
                                  {QStringLiteral("agentReply"), lever.agentReply()},
                                  {QStringLiteral("switchState"), orNull(lever.switchState)},
                                  {QStringLiteral("tool"), tool},
                                  {QStringLiteral("decision"), lever.isAuto() ? QStringLiteral("allow") : QStringLiteral("pass_through")},
                              });
    HookSupport::writeStandardOutput(permissionAnswer(lever));
    // A second record goes to the permission log that the Claude handler also writes, told apart
    // by the name "codex".
    HookSupport::appendRecord(Paths::permissionRequestLog(),
                              HookSupport::permissionRecord(QStringLiteral("codex"), kHookEvent, lever, tool));
}

}  // namespace CodexHookHandler
