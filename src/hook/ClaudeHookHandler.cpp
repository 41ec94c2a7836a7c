#include "hook/ClaudeHookHandler.h"

#include "base/PathNames.h"
#include "hook/HookSupport.h"

namespace {

constexpr const char* kClaudeHookEvent = "PermissionRequest";

std::string behavior(const HookLeverReading& lever) { return lever.isAuto() ? "allow" : "ask"; }

}  // namespace

namespace ClaudeHookHandler {

std::string answer(const HookLeverReading& lever)
{
    // Claude Code takes "allow" or "deny" only; with no answer at all it shows its
    // own dialog, which is what the manual lever (and a missing daemon) wants.
    if (!lever.isAuto())
        return {};
    const HookJson inner{{"hookEventName", kClaudeHookEvent}, {"decision", {{"behavior", "allow"}}}};
    return HookJsonText::compact(HookJson{{"hookSpecificOutput", inner}}) + '\n';
}

void handlePermissionRequest(const HookDeadline& deadline)
{
    const HookStandardInput input = HookStandardInput::read(deadline.inputEnd(), HookSupport::isContextMember);
    const HookJson tool = HookSupport::parseStdinContext(input, "Claude");
    const HookLeverReading lever = HookSupport::requestPermission(deadline, "claude", HookSession::idOf(input.members()),
                                                                  HookSession::transcriptOf(input.members()));

    if (!lever.isAuto())
        HookSupport::emitPermissionStderr("Claude", kClaudeHookEvent, lever);
    if (const std::string text = answer(lever); !text.empty())
        HookSupport::writeStandardOutput(text);

    HookJson record = HookSupport::permissionRecord("claude", kClaudeHookEvent, lever, tool);
    record["claudeBehavior"] = behavior(lever);
    HookSupport::appendRecord(PathNames::permissionRequestLog(), record);
}

}  // namespace ClaudeHookHandler
