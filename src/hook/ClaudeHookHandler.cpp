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

void handlePermissionRequest()
{
    const std::string stdinBytes = HookSupport::readStandardInput();
    const HookJson tool = HookSupport::parseStdinContext(stdinBytes, "Claude");
    const HookLeverReading lever = HookSupport::requestPermission();

    if (!lever.isAuto())
        HookSupport::emitPermissionStderr("Claude", kClaudeHookEvent, lever);
    HookSupport::writeStandardOutput(answer(lever));

    HookJson record = HookSupport::permissionRecord("claude", kClaudeHookEvent, lever, tool);
    record["claudeBehavior"] = behavior(lever);
    HookSupport::appendRecord(PathNames::permissionRequestLog(), record);
}

}  // namespace ClaudeHookHandler
