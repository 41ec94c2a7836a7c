/*
 * Builds the note from a fixed opening sentence and one line per known pane. A pane without a line
 * is dropped silently, so a new pane needs its own branch in lineFor() to appear.
 */
#include "app/diagnostics/SettingsByHand.h"

#include "platform/SystemSettingsPanes.h"

#include <QLatin1String>

namespace SettingsByHand {

namespace {

// Siri, dictation and the privacy page have nothing on this desktop to open by hand.
QString lineFor(const QString& pane)
{
    using namespace SystemSettingsPanes;
    if (pane == QLatin1String(bluetooth))
        return QStringLiteral("• 蓝牙：桌面的蓝牙设置，或在终端运行 bluetoothctl power on。");
    if (pane == QLatin1String(microphone))
        return QStringLiteral("• 麦克风：桌面的声音设置（输入设备），确认麦克风已接好、音频服务（PulseAudio 或 PipeWire）在运行。");
    if (pane == QLatin1String(speechRecognition))
        return QStringLiteral("• 语音转写：离线识别要装 pocketsphinx-en-us 软件包。");
    if (pane == QLatin1String(inputMonitoring) || pane == QLatin1String(accessibility))
        return QStringLiteral("• 键盘监听与按键注入：不在桌面设置里，在 X11 会话（或 XWayland）中重新打开本应用即可。");
    return {};
}

}  // namespace

QString note(const QStringList& panes)
{
    QStringList lines;
    // Input monitoring and accessibility share one text, so asking for both gives a single line;
    // adding Siri to them changes nothing.
    for (const QString& pane : panes)
        if (const QString line = lineFor(pane); !line.isEmpty() && !lines.contains(line))
            lines << line;
    const QString none = QStringLiteral("没有找到能打开的桌面设置程序（如 gnome-control-center、systemsettings）");
    // Reached for an empty list and also when no pane had a line; the re-check advice is then left
    // out.
    if (lines.isEmpty())
        return none + QStringLiteral("，请手动打开桌面的设置。");
    return none + QStringLiteral("。请手动打开：\n") + lines.join(QLatin1Char('\n')) + QStringLiteral("\n改好后点「重新检查权限」。");
}

}  // namespace SettingsByHand
