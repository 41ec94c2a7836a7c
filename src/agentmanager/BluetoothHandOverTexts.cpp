#include "agentmanager/BluetoothHandOverTexts.h"

namespace {

QString anotherCopyPlace(const QString& display)
{
    return display.isEmpty() ? QStringLiteral("另一个窗口") : QStringLiteral("显示器 %1 上").arg(display);
}

}  // namespace

namespace BluetoothHandOverTexts {

QString released() { return QStringLiteral("用户主动断开"); }

QString notInstalledAlert()
{
    return QStringLiteral("尚未安装 Agent，无法切回「键盘控制中」。请先在「Agent → 联动」里点「一键启用联动」安装并启用 Agent。");
}

QString notStartedAlert()
{
    return QStringLiteral("Agent 已安装但未能启动，已临时由 App 直接连接键盘。"
                          "请在「Agent → 联动」里点「一键启用联动」重试；仍不行时，在「高级设置」里点「卸载」后重新「安装并启用」。");
}

QString otherDaemonKeepsKeyboardAlert(const QString& socketPath)
{
    return QStringLiteral("另有一个 qivletconfig-agent 在 ") + socketPath
           + QStringLiteral(" 上运行（不是由 systemd 用户单元启动的），它没有交出键盘，Qivlet Studio 暂时连不上。"
                            "请在启动它的地方（例如它的终端）退出它，或把它换成当前版本。");
}

QString notInstalledLog()
{
    return QStringLiteral("未安装 Agent 的 systemd 用户单元，无法将蓝牙交给 Agent，临时允许 App 连接");
}

QString notStartedLog() { return QStringLiteral("Agent 已安装但未能启动（socket 未出现），临时回退由 App 直连键盘"); }

QString otherDaemonReleasedLog(const QString& socketPath)
{
    return QStringLiteral("不是由 systemd 用户单元启动的 Agent 仍在 %1 上运行：已请它交出键盘，它继续回答 Hook").arg(socketPath);
}

QString otherDaemonHoldsLog(const QString& socketPath)
{
    return QStringLiteral("Agent 已在 %1 上运行：已请它重新连接键盘").arg(socketPath);
}

QString otherDaemonKeepsKeyboardLog(const QString& socketPath)
{
    return QStringLiteral("不是由 systemd 用户单元启动的 Agent 仍在 %1 上运行，且未交出键盘（不认识交接请求）").arg(socketPath);
}

QString anotherCopyHolds(const QString& display)
{
    return QStringLiteral("键盘由%1的 Qivlet Studio 连接（同一用户同时只有一个能连键盘）；要在这里改键和写入，请先退出那边的 Qivlet Studio。")
        .arg(anotherCopyPlace(display));
}

QString anotherCopyShort(const QString& display)
{
    return QStringLiteral("由%1的 Qivlet Studio 连接").arg(anotherCopyPlace(display));
}

QString requestTimedOut(int seconds)
{
    return QStringLiteral("Agent 在 %1 秒内没有交出键盘，可能已停止响应：点「重试」再要一次，或在「Agent → 联动」里重启 Agent。")
        .arg(seconds);
}

QString requestTimedOutLog(const QString& socketPath)
{
    return QStringLiteral("%1 上的 Agent 没有及时回答交出键盘的请求；键盘暂不由本 App 连接").arg(socketPath);
}

QString lateAnswerLog() { return QStringLiteral("Agent 迟到的回答到了：已交出键盘"); }

}  // namespace BluetoothHandOverTexts
