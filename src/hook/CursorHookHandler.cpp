#include "hook/CursorHookHandler.h"

#include "base/PathNames.h"
#include "hook/CursorCliLeverSync.h"
#include "hook/CursorHookDebug.h"
#include "hook/CursorPermissionsJsonLeverSync.h"
#include "hook/HookSupport.h"

namespace {

std::string permission(const HookLeverReading& lever) { return lever.isAuto() ? "allow" : "deny"; }

}  // namespace

namespace CursorHookHandler {

std::string answer(const HookLeverReading& lever)
{
    return HookJsonText::compact(HookJson{{"permission", permission(lever)}}) + '\n';
}

void handleToolPermission(const std::string& hookEvent)
{
    const std::string stdinBytes = HookSupport::readStandardInput();
    const HookJson tool = HookSupport::parseStdinContext(stdinBytes, "Cursor");
    const HookLeverReading lever = HookSupport::requestPermission();

    HookSupport::writeStandardOutput(answer(lever));

    if (lever.isAuto()) {
        CursorCliLeverSync::applyRelaxed();
        CursorPermissionsJsonLeverSync::applyRelaxed();
    } else {
        HookSupport::emitPermissionStderr("Cursor", hookEvent, lever);
        if (lever.switchState) {  // without a known lever, the files stay as they are
            CursorCliLeverSync::restoreIfNeeded();
            CursorPermissionsJsonLeverSync::restoreIfNeeded();
        }
    }

    HookJson record = HookSupport::permissionRecord("cursor", hookEvent, lever, tool);
    record["cursorPermission"] = permission(lever);
    record["cursorDebug"] = CursorHookDebug::build(stdinBytes, HookJsonText::stringMember(tool, "commandPreview"));
    HookSupport::appendRecord(PathNames::permissionRequestLog(), record);
}

}  // namespace CursorHookHandler
