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
    const HookJson inner{{"hookEventName", kClaudeHookEvent}, {"decision", {{"behavior", behavior(lever)}}}};
    return HookJsonText::compact(HookJson{{"hookSpecificOutput", inner}}) + '\n';
}

void handlePermissionRequest(const HookDeadline& deadline)
{
    const HookStandardInput input = HookStandardInput::read(deadline.inputEnd(), HookSupport::isContextMember);
    const HookJson tool = HookSupport::parseStdinContext(input, "Claude");
    const HookLeverReading lever = HookSupport::requestPermission(deadline);

    if (!lever.isAuto())
        HookSupport::emitPermissionStderr("Claude", kClaudeHookEvent, lever);
    HookSupport::writeStandardOutput(answer(lever));

    HookJson record = HookSupport::permissionRecord("claude", kClaudeHookEvent, lever, tool);
    record["claudeBehavior"] = behavior(lever);
    HookSupport::appendRecord(PathNames::permissionRequestLog(), record);
}

}  // namespace ClaudeHookHandler
