/*
 * Answers Codex's hook calls on standard output, with the daemon's reply deciding what a
 * permission request gets. Both handlers start from readContext(), which reads the event body and
 * the session it names, and pass that session on to the daemon. A state call then logs and answers
 * the same empty object whatever the daemon replied. A permission call turns the reply into a
 * lever reading, which shapes the answer, the explanation on standard error and both log records.
 */
#include "hook/CodexHookHandler.h"

#include "base/PathNames.h"
#include "base/TomlTextBounds.h"
#include "hook/CodexConfigLeverSync.h"
#include "hook/HookSupport.h"

namespace CodexHookHandler {

namespace {

constexpr const char* kLabel = "Codex";
constexpr const char* kTool = "codex";
constexpr const char* kCodexHookEvent = "PermissionRequest";
constexpr std::uint8_t kSessionStart = 4;

// The event body's record for the log, and the session it names.
struct Context {
    HookJson tool;
    std::string session;
    std::string transcript;
};

// The session and transcript come from the input's own members, not from the parsed `tool` record,
// which serves the logs and the event name.
Context readContext(const HookDeadline& deadline)
{
    const HookStandardInput input = HookStandardInput::read(deadline.inputEnd(), HookSupport::isContextMember);
    return {HookSupport::parseStdinContext(input, kLabel), HookSession::idOf(input.members()),
            HookSession::transcriptOf(input.members())};
}

}  // namespace

// Unlike Claude's answer this is never empty: at the manual lever the line still names the event
// and only lacks `decision`. A `behavior` other than "allow" is never sent.
std::string permissionAnswer(const HookLeverReading& lever)
{
    HookJson inner{{"hookEventName", kCodexHookEvent}};
    if (lever.isAuto())
        inner["decision"] = HookJson{{"behavior", "allow"}};
    return HookJsonText::compact(HookJson{{"hookSpecificOutput", inner}}) + '\n';
}

void handleState(std::string_view agentEvent, std::uint8_t stateValue, HookSession::Activity activity,
                 const HookDeadline& deadline)
{
    const Context context = readContext(deadline);
    const HookJson& tool = context.tool;
    // The reading goes into the log record only; neither the config step nor the answer depends on
    // it.
    const HookLeverReading state =
        HookLeverReading::fromReply(HookSupport::sendState(stateValue, deadline, kTool, context.session, activity, context.transcript));

    // The policy no longer follows the lever (the PermissionRequest hook does), so
    // no lever is asked for: the file is only mended for the next session.
    std::optional<TomlTextCheck::Problem> invalidConfig;
    // Other states leave the config file alone. The step may run up to the end of the whole call,
    // not just the end of input, and yields a problem only where a needed edit was held back.
    if (stateValue == kSessionStart)
        invalidConfig = CodexConfigLeverSync::apply(deadline.end());

    const auto hookEvent = HookJsonText::stringMember(tool, "hook_event_name");
    HookJson record{
        {"ts", HookSupport::diagnosticTimestamp()},
        {"agentEvent", std::string(agentEvent)},
        {"hookEvent", hookEvent ? HookJson(*hookEvent) : HookJson(nullptr)},
        {"stateValue", stateValue},
        {"agentReply", state.agentReply()},
        {"switchState", HookJsonText::orNull(state.switchState)},
        {"tool", tool},
    };
    // The member is absent from the record when nothing was held back, so its presence alone marks
    // a config that still needs the user's attention.
    if (invalidConfig)
        record["configLeftAsItIs"] = HookJson{
            {"reason", TomlTextBounds::isExcess(invalidConfig->fault) ? "past_reading_bounds" : "not_valid_toml"},
            {"line", invalidConfig->line}};
    HookSupport::appendRecord(PathNames::codexHookLog(), record);
    HookSupport::writeStandardOutput("{}\n");
}

void handlePermissionRequest(const HookDeadline& deadline)
{
    const Context context = readContext(deadline);
    const HookJson& tool = context.tool;
    const HookLeverReading lever = HookSupport::requestPermission(deadline, kTool, context.session, context.transcript);

    if (!lever.isAuto())
        HookSupport::emitPermissionStderr(kLabel, kCodexHookEvent, lever);

    // This record says "pass_through" where the answer simply carries no decision.
    HookSupport::appendRecord(PathNames::codexHookLog(),
                              HookJson{
                                  {"ts", HookSupport::diagnosticTimestamp()},
                                  {"agentEvent", "CodexPermissionRequest"},
                                  {"hookEvent", kCodexHookEvent},
                                  {"stateValue", 1},
                                  {"agentReply", lever.agentReply()},
                                  {"switchState", HookJsonText::orNull(lever.switchState)},
                                  {"tool", tool},
                                  {"decision", lever.isAuto() ? "allow" : "pass_through"},
                              });
    HookSupport::writeStandardOutput(permissionAnswer(lever));
    HookSupport::appendRecord(PathNames::permissionRequestLog(),
                              HookSupport::permissionRecord("codex", kCodexHookEvent, lever, tool));
}

}  // namespace CodexHookHandler
