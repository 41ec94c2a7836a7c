/*
 * Handles one PreToolUse call from Kimi, in a straight line through handlePreToolPermission. It
 * reads standard input, asks for the lever reading, lets that reading choose which config sync
 * runs, and logs each step. The decision text is only a label for the logs and standard error; the
 * code here sends no answer on standard output. A last record goes to the shared permission log
 * after the sync, so that it shows the config as the sync left it.
 */
#include "agent/KimiHookHandler.h"

#include "agent/HookSupport.h"
#include "agent/KimiConfigDiagnostic.h"
#include "agent/KimiConfigLeverSync.h"
#include "agent/KimiHookDebugLog.h"
#include "foundation/Paths.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace KimiHookHandler {

namespace {

const QString kHookEvent = QStringLiteral("PreToolUse");

void say(const QString& line) { HookSupport::writeStandardError("[qiv-kimi] " + line.toUtf8() + '\n'); }

// Turns a JSON value into text for messages. Strings come out without quotes, objects and arrays
// as compact JSON, and both null and undefined as "null".
QString asText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Seventeen significant digits are enough to tell any two doubles apart, and the 'g' form adds
    // no trailing zeros: 1.0 gives "1".
    case QJsonValue::Double: return QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    default: return QStringLiteral("null");
    }
}

}  // namespace

// No reply gives {"nil": true}, while a reply with none of the three keys gives an empty object,
// so the log tells the two apart. Long texts are cut to keep the record short, and an error that
// is not a string is left out.
QJsonObject kimiReplyPreview(const std::optional<QJsonObject>& reply)
{
    if (!reply)
        return {{QStringLiteral("nil"), true}};
    QJsonObject preview;
    if (reply->contains(QLatin1String("switchState")))
        preview.insert(QStringLiteral("switchState"),
                       HookSupport::leadingCharacters(asText(reply->value(QLatin1String("switchState"))), 48));
    if (reply->contains(QLatin1String("ok")))
        preview.insert(QStringLiteral("ok"), reply->value(QLatin1String("ok")));
    if (const QJsonValue error = reply->value(QLatin1String("error")); error.isString())
        preview.insert(QStringLiteral("error"), HookSupport::leadingCharacters(error.toString(), 160));
    return preview;
}

void handlePreToolPermission()
{
    // The raw bytes are kept next to the parsed object, so the log can give the size of the input
    // whatever the parsing made of it.
    const QByteArray stdinBytes = HookSupport::readStandardInput();
    const QJsonObject tool = HookSupport::parseStdinContext(stdinBytes, QStringLiteral("Kimi"));
    const QString logPath = KimiHookDebugLog::debugFilePath();
    KimiHookDebugLog::append(QStringLiteral("kimi_PreToolUse_start"),
                             {{QStringLiteral("stdinBytes"), static_cast<qint64>(stdinBytes.size())},
                              {QStringLiteral("toolPreview"), tool},
                              {QStringLiteral("hintLogFile"), logPath}});
    say(QStringLiteral("PreToolUse hook start bytes=%1; full log=%2").arg(stdinBytes.size()).arg(logPath));

    const HookLeverReading lever = HookSupport::requestPermission();
    // A missing reading is logged as null, not as a number that could be taken for a lever
    // position.
    const QJsonValue switchState = lever.switchState ? QJsonValue(*lever.switchState) : QJsonValue(QJsonValue::Null);
    KimiHookDebugLog::append(QStringLiteral("kimi_PreToolUse_agent_reply"),
                             {{QStringLiteral("agentReplyNil"), !lever.agentReply()},
                              {QStringLiteral("switchState"), switchState},
                              {QStringLiteral("computedIsAuto"), lever.isAuto()},
                              {QStringLiteral("replyPreview"), kimiReplyPreview(lever.reply)}});
    say(QStringLiteral("agent socket reply: switchState=%1 isAuto=%2")
            .arg(lever.switchState ? QString::number(*lever.switchState) : QStringLiteral("nil"),
                 lever.isAuto() ? QStringLiteral("true") : QStringLiteral("false")));

    if (!lever.isAuto())
        HookSupport::emitPermissionStderr(QStringLiteral("Kimi"), kHookEvent, lever);
    // Follows isAuto() alone, so it is set even when there is no switchState and the sync below is
    // skipped.
    const QString decision = lever.isAuto() ? QStringLiteral("auto_no_stdout_no_veto") : QStringLiteral("manual_lever_no_stdout");

    // Must stay ahead of the sync: set beside the later record, it shows what the sync changed on
    // disk.
    KimiHookDebugLog::append(
        QStringLiteral("kimi_PreToolUse_probe_before_lever_sync"),
        {{QStringLiteral("kimiLeverDebug_preview"), KimiConfigDiagnostic::snapshotForLog()},
         {QStringLiteral("switchStateNil"), !lever.switchState.has_value()},
         {QStringLiteral("kimiRunnerNote"), QStringLiteral("upstream_kimi_hooks_runner_only_handles_permissionDecision_deny")}});

    // Without a reading neither sync runs and the config keeps its value. Treating unknown as
    // manual here would rewrite the file and remove the snapshot each time the agent gave no
    // position.
    if (!lever.switchState) {
        say(QStringLiteral("no switchState from agent → skipped default_yolo sync; kimiPreTool=") + decision
            + QStringLiteral("; check BLE/agent"));
    } else {
        if (lever.isAuto())
            KimiConfigLeverSync::enableYoloInConfig();
        else
            KimiConfigLeverSync::disableDefaultYoloForManualDial();
        // Taken from disk after the sync, so the messages can tell what the file holds and not
        // just what was meant to be written.
        const QJsonObject snapshot = KimiConfigLeverSync::diagnosticSnapshotForLog();
        KimiHookDebugLog::append(QStringLiteral("kimi_PreToolUse_after_default_yolo_disk_sync"), snapshot);
        const QJsonValue snippet = snapshot.value(QLatin1String("default_yolo_valueSnippet"));
        say(QStringLiteral("default_yolo synced on disk (%1); if kimi is already running: enter /reload in that session "
                           "— no quit needed.")
                .arg(lever.isAuto() ? QStringLiteral("true") : QStringLiteral("false")));
        // An absent key comes back as undefined and a stored null as null; both are told as unset.
        // A snippet "true" gives "now reads true".
        say(QStringLiteral("on-disk default_yolo now reads %1; /reload picks it up.")
                .arg(snippet.isUndefined() || snippet.isNull() ? QStringLiteral("(unset/absent)") : asText(snippet)));
    }

    KimiHookDebugLog::append(
        QStringLiteral("kimi_PreToolUse_stdout"),
        {{QStringLiteral("kimiDecision"), decision},
         {QStringLiteral("stdoutChars"), 0},
         {QStringLiteral("hint"),
          QStringLiteral("kimi-cli 读 default_yolo 在 KimiCLI.create/load_config；已开着的会话请输入 /reload 即可（不必退出 "
                         "kimi）。PreToolUse 仍仅 deny 会拦工具；default_yolo 管交互批准层。")}});
    say(QStringLiteral("stdout chars=0 decision=") + decision);

    QJsonObject record = HookSupport::permissionRecord(QStringLiteral("kimi"), kHookEvent, lever, tool);
    record.insert(QStringLiteral("kimiPreToolDecision"), decision);
    // A fresh snapshot, since the one above exists only in the branch where a sync ran.
    record.insert(QStringLiteral("kimiLeverDebug"), KimiConfigLeverSync::diagnosticSnapshotForLog());
    HookSupport::appendRecord(Paths::permissionRequestLog(), record);
}

}  // namespace KimiHookHandler
