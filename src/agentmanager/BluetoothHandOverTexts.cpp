#include "agentmanager/BluetoothHandOverTexts.h"

namespace BluetoothHandOverTexts {

QString released() { return QStringLiteral("用户主动断开"); }

QString notInstalledAlert()
{
    return QStringLiteral("尚未安装 Agent，无法切回「键盘控制中」。请在「更多 → 设备信息 · Agent」里先安装并启用 Agent。");
}

QString notStartedAlert()
{
    return QStringLiteral("Agent 已安装但未能启动，已临时由 App 直接连接键盘。请在「更多 → 设备信息 · Agent」里检查或重新安装 Agent。");
}

QString notInstalledLog() { return QStringLiteral("未安装 LaunchAgent，无法将蓝牙交给 Agent，临时允许 App 连接"); }

QString notStartedLog() { return QStringLiteral("Agent 已安装但未能启动（socket 未出现），临时回退由 App 直连键盘"); }

}  // namespace BluetoothHandOverTexts
