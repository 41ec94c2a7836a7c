/*
 * Supplies the longer texts of the restart button and passes a press on to the relaunch. Nothing
 * here checks that the user confirmed, so the caller must do so first.
 */
#include "app/diagnostics/RestartToApplyPermissionsButtonModel.h"

#include "app/diagnostics/PermissionRelaunch.h"
#include "foundation/LinuxWording.h"

QString RestartToApplyPermissionsButtonModel::toolTip() { return LinuxWording::text(LinuxWording::Text::relaunchHelp); }

QString RestartToApplyPermissionsButtonModel::alertTitle() { return QStringLiteral("需要重启以刷新权限"); }

QString RestartToApplyPermissionsButtonModel::alertMessage()
{
    return QStringLiteral("将先退出本应用，再自动重新打开。重新打开后「重新检查权限」会读取最新系统状态。");
}

void RestartToApplyPermissionsButtonModel::relaunch() { relaunchApplicationForPermissionRefresh(); }
