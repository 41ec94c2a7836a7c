/*
 * Turns a link diagnostic into its case name, a short label and a longer explanation. The name
 * comes from Qt's meta-object data, the other two from switches over the cases, with parts of the
 * explanations worded by LinuxWording. Nothing is stored here.
 */
#include "keyboard/LinkDiagnostic.h"

#include "foundation/LinuxWording.h"

#include <QMetaEnum>

namespace LinkDiagnostics {

// Works through the Q_ENUM_NS registration, so renaming a case changes the returned text. A value
// that is no case has no key and gives an empty string.
QString name(LinkDiagnostic diagnostic)
{
    return QString::fromLatin1(QMetaEnum::fromType<LinkDiagnostic>().valueToKey(int(diagnostic)));
}

QString label(LinkDiagnostic diagnostic)
{
    // Without a default branch the compiler can warn when a new case has no text; the same holds
    // for the switch in explanation().
    switch (diagnostic) {
    // Shares the label of scanning; only the explanation tells the two apart.
    case LinkDiagnostic::idle:
    case LinkDiagnostic::scanning:
        return QStringLiteral("扫描中…");
    case LinkDiagnostic::connecting:
        return QStringLiteral("连接中…");
    case LinkDiagnostic::connected:
        return QStringLiteral("已连接");
    case LinkDiagnostic::bluetoothOff:
        return QStringLiteral("蓝牙未开启");
    case LinkDiagnostic::bluetoothUnauthorized:
        return QStringLiteral("无蓝牙权限");
    case LinkDiagnostic::ownedByAgent:
        return QStringLiteral("Agent 占用中");
    case LinkDiagnostic::heldByAnotherCopy:
        return QStringLiteral("另一窗口占用中");
    case LinkDiagnostic::systemConnectedNoConfigLink:
        return QStringLiteral("配置链路未连");
    case LinkDiagnostic::noDeviceFound:
        return QStringLiteral("未发现设备");
    }
    // Reached only by a value outside the enum.
    return {};
}

QString explanation(LinkDiagnostic diagnostic)
{
    switch (diagnostic) {
    case LinkDiagnostic::idle:
        return QStringLiteral("正在初始化蓝牙…");
    case LinkDiagnostic::scanning:
        return QStringLiteral("正在扫描 Qivlet 设备…");
    case LinkDiagnostic::connecting:
        return QStringLiteral("正在连接设备…");
    case LinkDiagnostic::connected:
        return QStringLiteral("Qivlet 配置链路 (0x7340) 已连接。");
    case LinkDiagnostic::bluetoothOff:
        return LinuxWording::text(LinuxWording::Text::bluetoothOffHelp);
    case LinkDiagnostic::bluetoothUnauthorized:
        return LinuxWording::text(LinuxWording::Text::bluetoothUnauthorizedHelp);
    case LinkDiagnostic::ownedByAgent:
        return QStringLiteral("蓝牙当前交由 qivletconfig-agent 占用，本 App 不直接连接（这是预期行为）。配置链路状态请参考 "
                              "Agent；如需本 App 直连，请在设备信息里把「蓝牙连接」切回本 App。");
    case LinkDiagnostic::heldByAnotherCopy:
        return QStringLiteral("键盘由本用户在另一个显示器上运行的 Qivlet Studio 连接，本 App 不再连接（同一时间只有一个能连）。"
                              "要在这里连接，请先退出那边的 Qivlet Studio。");
    // The settings path is known only at run time, so it is joined in between the two literals
    // instead of being part of one.
    case LinkDiagnostic::systemConnectedNoConfigLink:
        return QStringLiteral("设备已通过系统蓝牙（HID / 语音链路）连接，但 Qivlet 配置服务 0x7340 "
                              "尚未建立。本 App 正在尝试主动接管该链路；若长时间无效，请在「")
               + LinuxWording::text(LinuxWording::Text::bluetoothSettingsPath) + QStringLiteral("」忽略此设备后重新配对。");
    case LinkDiagnostic::noDeviceFound:
        return QStringLiteral("未发现 Qivlet 设备。请确认设备已开机、处于蓝牙范围内并已与本机配对。");
    }
    return {};
}

}  // namespace LinkDiagnostics
