#include "agentmanager/LaunchAgentTexts.h"

#include "foundation/LinuxWording.h"

namespace LaunchAgentTexts {

QString agentProgramMissing()
{
    return LinuxWording::text(LinuxWording::Text::agentProgramMissing);
}

QString loadFailed(const QString& tool, const QString& output, const QString& label)
{
    return QStringLiteral("LaunchAgent 的 plist 已保存，但 ") + tool + QStringLiteral(" load 失败，守护进程未载入。\n\n")
           + tool + QStringLiteral(" 输出：\n") + (output.isEmpty() ? QStringLiteral("（无输出，退出非 0）") : output)
           + QStringLiteral("\n\n常见原因：同一 Label 已存在、plist 无效、对 ~/Library/LaunchAgents 无写权限。")
           + LinuxWording::text(LinuxWording::Text::launchAgentLogHint) + label + QStringLiteral("。");
}

QString loadRan(const QString& tool)
{
    return tool + QStringLiteral(" load 已执行。若数秒后未显示「运行中」，请点「查看日志」。");
}

QString installDone() { return QStringLiteral("安装完成。"); }

QString plistNotWritable(const QString& error, const QString& plistPath, const QString& folder)
{
    return QStringLiteral("无法写入 LaunchAgent 配置文件：") + error + QStringLiteral("\n\n将写入：") + plistPath
           + QStringLiteral("\n已尝试创建目录：") + folder
           + QStringLiteral("\n若仍失败，请检查对「~/Library」是否有写权限，或本机管理策略是否禁止用户 LaunchAgents。");
}

QString notInstalled() { return QStringLiteral("尚未安装 LaunchAgent。请先点「安装并启用」。"); }

QString runningWithNotes(const QString& tool, const QString& loadOutput, const QString& startOutput)
{
    return QStringLiteral("Agent 已运行。附注：") + tool + QStringLiteral(" 输出 — load：") + loadOutput + QStringLiteral(" start：")
           + startOutput;
}

QString notRunning(const QString& tool, const std::optional<QString>& loadOutput,
                   const std::optional<QString>& startOutput, const QString& logFilePath)
{
    const auto orNone = [](const QString& output) { return output.isEmpty() ? QStringLiteral("（无输出）") : output; };
    QString text = QStringLiteral("已执行 ") + tool
                   + QStringLiteral(" load / start，但尚未检测到 Agent 在运行（未出现 /tmp/qivlet.sock）。\n\n");
    if (loadOutput)
        text += QStringLiteral("load：\n") + orNone(*loadOutput) + QStringLiteral("\n\n");
    if (startOutput)
        text += QStringLiteral("start：\n") + orNone(*startOutput) + QStringLiteral("\n\n");
    return text + QStringLiteral("请点「查看日志」检查 ") + logFilePath
           + LinuxWording::text(LinuxWording::Text::agentBluetoothAccessHint);
}

QString separator() { return QStringLiteral("\n\n——\n\n"); }

}  // namespace LaunchAgentTexts
