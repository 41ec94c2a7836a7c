/*
 * Holds one complete set of texts per page layout and hands out a reference to the set asked for.
 */
#include "app/devices/DeviceInfoChromeTexts.h"

#include "foundation/LinuxWording.h"

const DeviceInfoChromeTexts& DeviceInfoChromeTexts::of(DeviceInfoChrome chrome)
{
    // The values are matched to the struct's fields by position, so a new or moved field needs the
    // same change in both sets; two swapped strings would still compile. Both sets are built on
    // the first call and live until the program ends, so the returned reference stays valid and
    // the LinuxWording texts are fetched once.
    static const DeviceInfoChromeTexts form{
        QStringLiteral("改键、LCD、同步、本机灯效测试") + LinuxWording::text(LinuxWording::Text::usbConfigurationNote),
        QStringLiteral("Claude/Cursor/Codex/Kimi Hook、灯条状态、拨杆查询"),
        QStringLiteral("同一时间只能由本 App 或 Agent 其中之一连接键盘，请在此切换。"),
        QStringLiteral("本 App 已连接蓝牙"),
        QStringLiteral("本 App 未连接"),
        QStringLiteral("·"),
        QStringLiteral("—"),
        QStringLiteral("当前选择由 qivletconfig-agent 占用蓝牙。请先在上方「蓝牙连接」切到 Qivlet Studio，"
                       "或点击顶栏「设备信息 · Agent」切换。"),
        QStringLiteral("本 App 主动连接键盘。"),
        LinuxWording::text(LinuxWording::Text::agentBinaryMissing),
    };
    static const DeviceInfoChromeTexts cards{
        QStringLiteral("改键、LCD、同步、本机灯效测试"),
        QStringLiteral("Hook、灯条状态、拨杆查询"),
        QStringLiteral("同一时间只能由本 App 或 Agent 其中之一连接键盘。"),
        QStringLiteral("本 App 已连接"),
        QStringLiteral("本 App 未连接"),
        QStringLiteral(" · "),
        QStringLiteral("Qivlet"),
        QStringLiteral("当前由 Agent 占用蓝牙。请先在「蓝牙连接」切到 Qivlet Studio。"),
        QStringLiteral("本 App 主动连接键盘。"),
        QStringLiteral("发版包内未包含 qivletconfig-agent，无法使用守护进程。"),
    };
    return chrome == DeviceInfoChrome::systemForm ? form : cards;
}
