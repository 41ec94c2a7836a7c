#include "hook/CodexHookHandler.h"

#include "base/PathNames.h"
#include "hook/CodexConfigLeverSync.h"
#include "hook/HookSupport.h"

namespace CodexHookHandler {

namespace {

constexpr const char* kLabel = "Codex";
constexpr const char* kCodexHookEvent = "PermissionRequest";
constexpr std::uint8_t kSessionStart = 4;

HookJson readContext(const HookDeadline& deadline)
{
    return HookSupport::parseStdinContext(HookStandardInput::read(deadline.inputEnd(), HookSupport::isContextMember), kLabel);
}

}  // namespace

std::string agentEventName(std::uint8_t stateValue)
{
    switch (stateValue) {
    case 2: return "CodexPostToolUse";
    case 3: return "CodexPreToolUse";
    case 4: return "CodexSessionStart";
    case 5: return "CodexStop";
    case 7: return "CodexUserPromptSubmit";
    default: return "CodexState" + std::to_string(stateValue);
    }
}

std::string permissionAnswer(const HookLeverReading& lever)
{
    HookJson inner{{"hookEventName", kCodexHookEvent}};
    if (lever.isAuto())
        inner["decision"] = HookJson{{"behavior", "allow"}};
    return HookJsonText::compact(HookJson{{"hookSpecificOutput", inner}}) + '\n';
}

void handleState(std::uint8_t stateValue, const HookDeadline& deadline)
{
    const HookJson tool = readContext(deadline);
    const HookLeverReading state = HookLeverReading::fromReply(HookSupport::sendState(stateValue, deadline));

    // The policy no longer follows the lever (the PermissionRequest hook does), so
    // no lever is asked for: the file is only mended for the next session.
    if (stateValue == kSessionStart)
        CodexConfigLeverSync::apply();

    const auto hookEvent = HookJsonText::stringMember(tool, "hook_event_name");
    HookSupport::appendRecord(PathNames::codexHookLog(),
                              HookJson{
                                  {"ts", HookSupport::diagnosticTimestamp()},
                                  {"agentEvent", agentEventName(stateValue)},
                                  {"hookEvent", hookEvent ? HookJson(*hookEvent) : HookJson(nullptr)},
                                  {"stateValue", stateValue},
                                  {"agentReply", state.agentReply()},
                                  {"switchState", HookJsonText::orNull(state.switchState)},
                                  {"tool", tool},
                              });
    HookSupport::writeStandardOutput("{}\n");
}

void handlePermissionRequest(const HookDeadline& deadline)
{
    const HookJson tool = readContext(deadline);
    const HookLeverReading lever = HookSupport::requestPermission(deadline);

    if (!lever.isAuto())
        HookSupport::emitPermissionStderr(kLabel, kCodexHookEvent, lever);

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
