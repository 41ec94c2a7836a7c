/*
 * Takes one Kimi pre-tool event from input to log. The event body is read first, then the daemon
 * is asked for the lever, and only a reading with a switchState changes the configuration; the
 * steps are noted on standard error and in the debug log, and a permission record closes the run.
 * The stages share one deadline, so a slow one leaves less time for the next. Nothing here writes
 * to standard output: an approval takes effect through default_yolo instead.
 */
#include "hook/KimiHookHandler.h"

#include "base/PathNames.h"
#include "hook/HookSupport.h"
#include "hook/KimiConfigDiagnostic.h"
#include "hook/KimiConfigLeverSync.h"
#include "hook/KimiHookDebugLog.h"

#include <cstdio>

namespace KimiHookHandler {

namespace {

constexpr const char* kKimiHookEvent = "PreToolUse";

void sayKimi(const std::string& line) { HookSupport::writeStandardError("[qiv-kimi] " + line + '\n'); }

std::string asText(const HookJson& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    // 17 significant digits tell any two doubles apart, so 0.1 shows as 0.10000000000000001. The
    // longest finite value takes 24 characters and fits the buffer.
    if (value.is_number_float()) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", value.get<double>());
        return text;
    }
    // Only integers get here, as floats were handled above.
    if (value.is_number())
        return value.dump();
    if (value.is_object() || value.is_array())
        return HookJsonText::compact(value);
    return "null";
}

std::string yesNo(bool value) { return value ? "true" : "false"; }

}  // namespace

HookJson kimiReplyPreview(const std::optional<HookJson>& reply)
{
    // An absent reply is marked, so it differs from a reply with none of the members below, which
    // gives an empty object.
    if (!reply)
        return {{"nil", true}};
    HookJson preview = HookJson::object();
    // The value is turned into text whatever its type, so an unusable one still shows: 0 becomes
    // "0" and an object its compact JSON.
    if (const auto it = reply->find("switchState"); it != reply->end())
        preview["switchState"] = HookSupport::leadingCharacters(asText(*it), 48);
    if (const auto it = reply->find("ok"); it != reply->end())
        preview["ok"] = *it;
    if (const auto error = HookJsonText::stringMember(*reply, "error"))
        preview["error"] = HookSupport::leadingCharacters(*error, 160);
    return preview;
}

void handlePreToolPermission(const HookDeadline& deadline)
{
    // The input is read before the daemon is asked because the request takes its session id from
    // the body.
    const HookStandardInput input = HookStandardInput::read(deadline.inputEnd(), HookSupport::isContextMember);
    const HookJson tool = HookSupport::parseStdinContext(input, "Kimi");
    const std::string logPath = KimiHookDebugLog::debugFilePath();
    KimiHookDebugLog::append("kimi_PreToolUse_start",
                             {{"stdinBytes", input.size()}, {"toolPreview", tool}, {"hintLogFile", logPath}});
    sayKimi("PreToolUse hook start bytes=" + std::to_string(input.size()) + "; full log=" + logPath);

    const HookLeverReading lever = HookSupport::requestPermission(deadline, "kimi", HookSession::idOf(input.members()));
    KimiHookDebugLog::append("kimi_PreToolUse_agent_reply", {{"agentReplyNil", !lever.agentReply()},
                                                             {"switchState", HookJsonText::orNull(lever.switchState)},
                                                             {"computedIsAuto", lever.isAuto()},
                                                             {"replyPreview", kimiReplyPreview(lever.reply)}});
    sayKimi("agent socket reply: switchState=" + (lever.switchState ? std::to_string(*lever.switchState) : std::string("nil"))
        + " isAuto=" + yesNo(lever.isAuto()));

    if (!lever.isAuto())
        HookSupport::emitPermissionStderr("Kimi", kKimiHookEvent, lever);
    const std::string decision = lever.isAuto() ? "auto_no_stdout_no_veto" : "manual_lever_no_stdout";

    // Taken before the sync so that the log holds the old value as well as the one recorded
    // afterwards.
    KimiHookDebugLog::append(
        "kimi_PreToolUse_probe_before_lever_sync",
        {{"kimiLeverDebug_preview", KimiConfigDiagnostic::snapshotForLog(deadline.end())},
         {"switchStateNil", !lever.switchState.has_value()},
         {"kimiRunnerNote", "upstream_kimi_hooks_runner_only_handles_permissionDecision_deny"}});

    // Without a lever value there is nothing to sync to; going on would rewrite the configuration
    // on a failed reading.
    if (!lever.switchState) {
        sayKimi("no switchState from agent → skipped default_yolo sync; kimiPreTool=" + decision + "; check BLE/agent");
    } else {
        if (lever.isAuto())
            KimiConfigLeverSync::enableYoloInConfig(deadline.end());
        else
            KimiConfigLeverSync::disableDefaultYoloForManualDial(deadline.end());
        const HookJson snapshot = KimiConfigLeverSync::diagnosticSnapshotForLog(deadline.end());
        KimiHookDebugLog::append("kimi_PreToolUse_after_default_yolo_disk_sync", snapshot);
        // The key is absent when the file could not be read and null when it holds no value; both
        // print as unset.
        const auto snippet = snapshot.find("default_yolo_valueSnippet");
        sayKimi("default_yolo synced on disk (" + yesNo(lever.isAuto())
            + "); if kimi is already running: enter /reload in that session — no quit needed.");
        sayKimi("on-disk default_yolo now reads "
            + (snippet == snapshot.end() || snippet->is_null() ? std::string("(unset/absent)") : asText(*snippet))
            + "; /reload picks it up.");
    }

    KimiHookDebugLog::append(
        "kimi_PreToolUse_stdout",
        {{"kimiDecision", decision},
         {"stdoutChars", 0},
         {"hint", "kimi-cli 读 default_yolo 在 KimiCLI.create/load_config；已开着的会话请输入 /reload 即可（不必退出 "
                  "kimi）。PreToolUse 仍仅 deny 会拦工具；default_yolo 管交互批准层。"}});
    sayKimi("stdout chars=0 decision=" + decision);

    HookJson record = HookSupport::permissionRecord("kimi", kKimiHookEvent, lever, tool);
    record["kimiPreToolDecision"] = decision;
    // Read again rather than reused, since `snapshot` exists only in the branch that synced.
    record["kimiLeverDebug"] = KimiConfigLeverSync::diagnosticSnapshotForLog(deadline.end());
    HookSupport::appendRecord(PathNames::permissionRequestLog(), record);
}

}  // namespace KimiHookHandler
