#include "agentmanager/LaunchAgentTexts.h"

#include "foundation/LinuxWording.h"

namespace LaunchAgentTexts {

using LinuxWording::Text;

QString agentProgramMissing()
{
    return LinuxWording::text(Text::agentProgramMissing);
}

QString loadFailed(const QString& loadCommand, const QString& tool, const QString& output, const QString& label)
{
    return LinuxWording::text(Text::agentServiceSavedButNotLoaded) + loadCommand
           + QStringLiteral(" 失败，守护进程未载入。\n\n") + tool + QStringLiteral(" 输出：\n")
           + (output.isEmpty() ? QStringLiteral("（无输出，退出非 0）") : output) + QStringLiteral("\n\n")
           + LinuxWording::text(Text::agentServiceLoadFailureCauses) + LinuxWording::text(Text::launchAgentLogHint)
           + label + QStringLiteral("。");
}

QString loadRan(const QString& loadCommand, const QString& logFilePath)
{
    return loadCommand + QStringLiteral(" 已执行。若数秒后未显示「运行中」，请查看日志 ") + logFilePath + QStringLiteral("。");
}

QString installDone() { return QStringLiteral("安装完成。"); }

QString definitionNotWritable(const QString& error, const QString& path, const QString& folder)
{
    return LinuxWording::text(Text::agentServiceNotWritable) + error + QStringLiteral("\n\n将写入：") + path
           + QStringLiteral("\n已尝试创建目录：") + folder + QLatin1Char('\n') + LinuxWording::text(Text::agentServiceWriteHint);
}

QString notInstalled() { return LinuxWording::text(Text::agentServiceNotInstalled); }

QString runningWithNotes(const QString& tool, const QString& loadOutput, const QString& startOutput)
{
    return QStringLiteral("Agent 已运行。附注：") + tool + QStringLiteral(" 输出 — load：") + loadOutput + QStringLiteral(" start：")
           + startOutput;
}

QString notRunning(const QString& loadCommand, const std::optional<QString>& loadOutput,
                   const std::optional<QString>& startOutput, const QString& logFilePath)
{
    const auto orNone = [](const QString& output) { return output.isEmpty() ? QStringLiteral("（无输出）") : output; };
    QString text = QStringLiteral("已执行 ") + loadCommand
                   + QStringLiteral(" / start，但尚未检测到 Agent 在运行（未出现 /tmp/qivlet.sock）。\n\n");
    if (loadOutput)
        text += QStringLiteral("load：\n") + orNone(*loadOutput) + QStringLiteral("\n\n");
    if (startOutput)
        text += QStringLiteral("start：\n") + orNone(*startOutput) + QStringLiteral("\n\n");
    return text + QStringLiteral("请查看日志 ") + logFilePath + LinuxWording::text(Text::agentBluetoothAccessHint);
}

QString stopLeftOtherDaemon(const QString& socketPath)
{
    return QStringLiteral("已停止 Agent 的 systemd 用户单元，但 ") + socketPath
           + QStringLiteral(" 上仍有一个另外启动的 qivletconfig-agent（不是由 systemd 用户单元启动的），「停止」结束不了它。"
                            "请在启动它的地方（例如它的终端）退出它。");
}

QString separator() { return QStringLiteral("\n\n——\n\n"); }

}  // namespace LaunchAgentTexts
