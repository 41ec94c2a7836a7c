/*
 * Lets one lever reading decide both the answer to Cursor and the state of its permission files.
 * handleToolPermission reads the event body, obtains the lever, answers, then relaxes or restores
 * both files and appends the log record. The record comes last so that its debug part shows the
 * files as this call left them.
 */
#include "hook/CursorHookHandler.h"

#include "base/PathNames.h"
#include "hook/CursorCliLeverSync.h"
#include "hook/CursorHookDebug.h"
#include "hook/CursorPermissionsJsonLeverSync.h"
#include "hook/HookSupport.h"

namespace {

// A reading without a known lever is not automatic either, so it is answered with "deny".
std::string permission(const HookLeverReading& lever) { return lever.isAuto() ? "allow" : "deny"; }

// What the stdin context and the debug record read of the event body.
bool isLoggedMember(std::string_view key) { return HookSupport::isContextMember(key) || CursorHookDebug::isStdinMember(key); }

}  // namespace

namespace CursorHookHandler {

std::string answer(const HookLeverReading& lever)
{
    return HookJsonText::compact(HookJson{{"permission", permission(lever)}}) + '\n';
}

void handleToolPermission(const std::string& hookEvent, const HookDeadline& deadline)
{
    const HookStandardInput input = HookStandardInput::read(deadline.inputEnd(), isLoggedMember);
    const HookJson tool = HookSupport::parseStdinContext(input, "Cursor");
    const HookLeverReading lever = HookSupport::requestPermission(deadline, "cursor", HookSession::idOf(input.members()));

    // Answered before the files are touched, because relaxing or restoring may wait for a folder
    // lock until the deadline ends.
    HookSupport::writeStandardOutput(answer(lever));

    if (lever.isAuto()) {
        CursorCliLeverSync::applyRelaxed(deadline.end());
        CursorPermissionsJsonLeverSync::applyRelaxed(deadline.end());
    } else {
        HookSupport::emitPermissionStderr("Cursor", hookEvent, lever);
        if (lever.switchState) {  // without a known lever, the files stay as they are
            CursorCliLeverSync::restoreIfNeeded(deadline.end());
            CursorPermissionsJsonLeverSync::restoreIfNeeded(deadline.end());
        }
    }

    HookJson record = HookSupport::permissionRecord("cursor", hookEvent, lever, tool);
    record["cursorPermission"] = permission(lever);
    record["cursorDebug"] = CursorHookDebug::build(input, HookJsonText::stringMember(tool, "commandPreview"));
    HookSupport::appendRecord(PathNames::permissionRequestLog(), record);
}

}  // namespace CursorHookHandler
