/*
 * Builds the title and help lines shown for a part of the studio. Most of the text is fixed and
 * picked by the part alone; the help for keys is put together from the mode and the key's draft on
 * each call. Nothing is stored, so a caller has to ask again after the draft or mode changes.
 */
#include "studio/InspectorHelpLines.h"

#include "keyboard/SanitizedASCII.h"
#include "studio/QivletModeDraft.h"
#include "studio/StudioPartTable.h"

namespace InspectorHelpLines {

namespace {

// What the keyboard shows of a description.
constexpr qsizetype kDescriptionLength = 20;

}  // namespace

QString title(QivletStudioPart part) { return StudioPartTable::info(part).name + QStringLiteral(" · 说明"); }

// Only the light bar looks at `firstGeneration`, and only the default branch uses `mode` and
// `key`.
QStringList lines(QivletStudioPart part, bool firstGeneration, QivletModeSlot mode, const QivletKeyDraft& key)
{
    switch (part) {
    case QivletStudioPart::lightBar:
        if (firstGeneration)
            return {QStringLiteral("为各 IDE 状态选择灯效样式，并调节亮度。"),
                    QStringLiteral("在「更多灯效」里点状态可在虚拟键盘预览，并通过 0x91 瞬时预览到设备。"),
                    QStringLiteral("保存请使用底部「写入键盘」。")};
        return {QStringLiteral("选择海洋预设后，客户端会映射到固件已有的近似灯效；预览使用 0x91。"),
                QStringLiteral("写入使用 0x84 + 0x85 + 0x04，将 4 个 Mode 的 AI 状态统一为该氛围效果并保存。"),
                QStringLiteral("IMU 与文字轮播仍需后续固件支持，客户端不会再发送 0x97 / 0x98 占位命令。")};
    case QivletStudioPart::oledDisplay:
        // The limits and slot numbers in these lines are plain text, not read from the code that
        // applies them, so a change there has to be carried over by hand.
        return {QStringLiteral("选择 GIF/图片并设置 FPS，写入后对应当前 Mode 的 LCD 动图。"),
                QStringLiteral("硬性限制：源文件 ≤ 2 MB，FPS 1–30，单模式最多 70 帧；Mode 1/2/3/4 固定写入 slot 10/80/150/220。"),
                QStringLiteral("切换到当前模式时，LCD 会先显示该模式的按键描述，约 1 秒后回到动图。"),
                QStringLiteral("文字状态、token、模型环境等显示能力后续版本提供。")};
    case QivletStudioPart::toggleSwitch:
        return {QStringLiteral("拨杆是物理档位：0 档自动批准，1 档手动批准；此处只读上报，不模拟拨动。"),
                QStringLiteral("对 Claude / Cursor / Codex / Kimi 同时生效，与键盘当前 Mode 无关。"),
                QStringLiteral("自动批准：Claude / Codex PermissionRequest，Cursor preToolUse；须 Agent 与 Hook 就绪，且蓝牙由 Agent 占用。"),
                QStringLiteral("Kimi：安装 Qivlet Kimi Hooks 后接管当前会话；刚装完或升级 kimi-cli 后请完全关闭并重开一次 kimi。"),
                QStringLiteral("手动批准：交回用户/终端确认。若仍弹窗，请到设备信息查看工具批准诊断。")};
    case QivletStudioPart::magneticPort:
        return {QStringLiteral("磁吸底座默认为空槽；从网格选择要吸附的模块。"),
                QStringLiteral("已吸附模块可在下方做模拟操作；固件 0x95 通信仍在联调。"),
                QStringLiteral("滚轮模拟为 UI 占位；触控板滚动可改增量，正式固件协议待定。")};
    // A part without a case of its own gets the key help, and so would a newly added one, with no
    // compiler warning about it.
    default:
        return keyLines(mode, key);
    }
}

// The lines come in a fixed order: the general steps, the description as it will be written, the
// mode's default descriptions, then advice for the key's role.
QStringList keyLines(QivletModeSlot mode, const QivletKeyDraft& key)
{
    // Shows the description after sanitizing and the length limit, not as typed, so the user sees
    // what is left of it; when nothing is left, a placeholder word stands in.
    QString written = sanitizedASCII(key.description, kDescriptionLength);
    if (written.isEmpty())
        written = QStringLiteral("空白");
    QStringList out{QStringLiteral("1. 点右侧元件 Tab，或点键盘热区选中部件。"),
                    QStringLiteral("2. 配置完成后点「写入键盘」同步到键盘。"),
                    QStringLiteral("同步后短按实体键切模式时，LCD 会先短暂显示按键描述，再回到该模式动图。"),
                    QStringLiteral("设备实际写入描述：") + written + QStringLiteral("（仅稳定支持 ASCII）。")};
    // The mode's defaults, read where the keys take theirs.
    QStringList defaults;
    for (const QivletKeyDraft& each : QivletModeDraft::defaultFor(mode).keys)
        defaults << each.description;
    // Raw values count from 0 and the labels from 1, so raw value 0 reads "Mode 1". The
    // descriptions are filled in last, so a percent sign in one is not taken for a place marker.
    out << QStringLiteral("Mode %1 默认文案：%2。").arg(QivletModeSlots::rawValue(mode) + 1).arg(defaults.join(QStringLiteral(" / ")));
    switch (key.role) {
    case QivletKeyRole::voice:
        out << QStringLiteral("语音输入方式独立于当前 Mode。")
            << QStringLiteral("选定输入方式后，下方展开对应绑定方法；该方式的注意事项见绑定旁问号。")
            << QStringLiteral("短按：按一下开始，再按一下结束；长按：按住录音，松手发送。")
            << QStringLiteral("长按绑定不同快捷键需固件 v2+；当前长按主要配置 QivType 与触发阈值。");
        // Voice returns here because the closing line about shortcut and description is not meant
        // for it; the other roles break out of the switch and get that line too.
        return out;
    case QivletKeyRole::approve:
        out << QStringLiteral("适合批准、确认、继续执行这类高频动作。");
        break;
    case QivletKeyRole::reject:
        out << QStringLiteral("适合拒绝、取消、停止这类相反动作。");
        break;
    case QivletKeyRole::submit:
        out << QStringLiteral("出厂默认 Backspace，适合删除、撤销输入或清理当前内容。");
        break;
    }
    out << QStringLiteral("快捷键与描述会一并写入；长按绑定需固件 v2+，当前仅短按写入设备。");
    return out;
}

}  // namespace InspectorHelpLines
