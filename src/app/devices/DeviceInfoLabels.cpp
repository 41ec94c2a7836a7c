/*
 * Turns raw keyboard and agent values into the words the page shows. The functions hold no state
 * of their own and take each value as given, so the caller decides whether a reading is current
 * enough to show. Values without a name fall back to their number, or to the unknown text for an
 * absent lever.
 */
#include "app/devices/DeviceInfoLabels.h"

#include "app/agent/AgentLinkControl.h"
#include "keyboard/LightEffectStyle.h"

#include <array>

namespace DeviceInfoLabels {

QString workModeName(int workMode)
{
    static const std::array<QString, 4> names{QStringLiteral("Mode 1 / Claude"), QStringLiteral("Mode 2 / Cursor"),
                                              QStringLiteral("Mode 3 / Codex"), QStringLiteral("Mode 4 / custom")};
    if (workMode >= 0 && workMode < int(names.size()))
        return names[std::size_t(workMode)];
    // The named modes count from 1, but this fallback prints the value itself: 3 gives "Mode 4 /
    // custom" and 4 gives "Mode 4".
    return QStringLiteral("Mode %1").arg(workMode);
}

QString lightModeName(int lightMode)
{
    // The keyboard reports the effect byte its light bar shows: named as the studio names it.
    if (lightMode == 0)
        return QStringLiteral("关闭");
    // The number is compared with each effect's firmware byte, not with the enum's own value,
    // since the byte is what the keyboard reports.
    for (LightEffectStyle effect : LightEffectStyles::allCases)
        if (int(LightEffectStyles::firmwareEffectByte(effect)) == lightMode)
            return LightEffectStyles::title(effect);
    return QStringLiteral("灯效 #") + QString::number(lightMode);
}

QString batteryText(int percent)
{
    return QString::number(percent) + u'%';
}

QString firmwareText(int mainVersion, int subVersion)
{
    return QStringLiteral("v%1.%2").arg(mainVersion).arg(subVersion);
}

QString signalText(int dBm)
{
    return QString::number(dBm) + QStringLiteral(" dBm");
}

QString leverText(std::optional<int> switchState)
{
    if (!switchState)
        return QStringLiteral("未知");
    return *switchState == 0 ? QStringLiteral("自动批准") : QStringLiteral("手动批准");
}

QString leverTone(std::optional<int> switchState)
{
    if (!switchState)
        return QStringLiteral("gray");
    // Splits on the same test as leverText(), so colour and word agree: 0 is green, 1 or 2 is
    // indigo.
    return *switchState == 0 ? QStringLiteral("green") : QStringLiteral("indigo");
}

QString agentBluetoothStatusText(const AgentLinkControl& agent)
{
    const bool holds = agent.keyboardHolder() == KeyboardHolder::agentDaemon;
    if (agent.isRunning())
        return holds ? QStringLiteral("Agent 已连接蓝牙") : QStringLiteral("Agent 运行中（BLE 未连接）");
    // The daemon's state in the word every view uses for it; the missing unit beside it.
    return agent.isInstalled() ? QStringLiteral("Agent 未运行") : QStringLiteral("Agent 未运行（未安装）");
}

QString agentBluetoothShortLabel(const AgentLinkControl& agent)
{
    // Running is tested before installed, so a daemon that runs without being installed is still
    // described by its connection.
    if (agent.isRunning())
        return agent.keyboardHolder() == KeyboardHolder::agentDaemon ? QStringLiteral("已连蓝牙") : QStringLiteral("BLE 未连接");
    return agent.isInstalled() ? QStringLiteral("未运行") : QStringLiteral("未装 Agent");
}

QString lightTestLabel(IDEState state)
{
    static const std::array<QString, 9> names{
        QStringLiteral("通知"),     QStringLiteral("等待授权"), QStringLiteral("工具完毕"),
        QStringLiteral("工具执行"), QStringLiteral("会话开始"), QStringLiteral("停止"),
        QStringLiteral("任务完成"), QStringLiteral("用户提交"), QStringLiteral("会话结束"),
    };
    // The raw value is both the printed number and the index into names, so the array's order must
    // follow the raw values and a new state needs its own entry there.
    const auto raw = IDEStates::rawValue(state);
    return QString::number(raw) + u' ' + names[raw];
}

}  // namespace DeviceInfoLabels
