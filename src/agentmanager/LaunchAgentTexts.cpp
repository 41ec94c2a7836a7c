/*
 * Words the agent service's messages for the user. The functions hold no state and ask nothing
 * about the system, so the caller must pick the one that fits what has happened. Two texts come
 * from LinuxWording; the others are fixed sentences here with the arguments filled in. Texts that
 * point to 「详情」 rely on the caller to fill the alert's details, which details() can format from
 * the tool's runs.
 */
#include "agentmanager/LaunchAgentTexts.h"

#include "foundation/LinuxWording.h"

#include <QStringList>

namespace LaunchAgentTexts {

using LinuxWording::Text;

QString agentProgramMissing()
{
    return LinuxWording::text(Text::agentProgramMissing);
}

// handStart is shown as a command to type in a terminal, so it must be complete as given.
QString serviceManagerMissing(const QString& tool, const QString& handStart)
{
    return QStringLiteral("这个会话没有用户级的服务管理器（%1 连不上），守护进程不能作为服务安装或启动："
                          "请在终端运行 %2 手动启动它（scripts/run 就是这样做的），或换到带 systemd 的会话再试。")
        .arg(tool, handStart);
}

QString serviceManagerMissingHandStarted(const QString& tool, const QString& socketPath)
{
    return QStringLiteral("这个会话没有用户级的服务管理器（%1 连不上），守护进程不会随登录自动启动；"
                          "现在由 %2 上手动启动的守护进程接手。")
        .arg(tool, socketPath);
}

QString socketHeldByOtherUser(const QString& socketPath, unsigned uid)
{
    // arg() fills the lowest-numbered marker left, so the path has to go in before the uid.
    return QStringLiteral("%1 被另一个用户（uid %2）占用：本用户的守护进程不能在这里监听，手动启动也会失败。"
                          "请在 AI 工具启动时所在的登录环境里（例如 shell 的配置文件 ~/.profile）用环境变量 QIVLET_AGENT_SOCKET 另选一条路径"
                          "（例如 QIVLET_AGENT_SOCKET=$XDG_RUNTIME_DIR/qivlet.sock），再从这个环境重新打开 Qivlet Studio 和 AI 工具，"
                          "或请那位用户停掉他的守护进程。")
        .arg(socketPath)
        .arg(uid);
}

// Tells the user that the unit is already written, so it fits only after that write succeeded.
QString loadFailed(const QString& tool, const QString& handStart)
{
    return QStringLiteral("Agent 的 systemd 用户单元已写好，但 %1 没能启动它（输出见「详情」）：可先点「卸载」再装，"
                          "或在终端运行 %2 手动启动。")
        .arg(tool, handStart);
}

// Says that the command ran, not that the daemon is up; the user is sent to the log if the state
// does not change.
QString loadRan(const QString& loadCommand, const QString& logFilePath)
{
    return loadCommand + QStringLiteral(" 已执行。若数秒后未显示「运行中」，请查看日志 ") + logFilePath + QStringLiteral("。");
}

QString definitionNotWritable(const QString& path)
{
    return QStringLiteral("没能写入 Agent 的 systemd 用户单元 %1（原因见「详情」）：请检查这个目录是否可写。").arg(path);
}

QString liveStateNotWritten(const QString& path, const QString& reason)
{
    // The system's words name the path again ("cannot replace <path>: Is a directory"): said once.
    const qsizetype named = reason.indexOf(path + QStringLiteral(": "));
    // With path "/run/x" and reason "cannot replace /run/x: Is a directory", named is 15 and the
    // cut falls at 15 + 6 + 2 = 23, leaving "Is a directory". A reason without the path followed
    // by a colon and a space is shown whole.
    const QString why = named >= 0 ? reason.mid(named + path.size() + 2) : reason;
    return QStringLiteral("Agent 写不进实时状态文件 %1（%2）：灵动岛看不到 AI 工具的工作状态。若那里是个文件夹，确认它没用就移走。")
        .arg(path, why);
}

QString unitPathUnusable(const QString& path)
{
    return QStringLiteral("Agent 的 systemd 用户单元 %1 的位置上不是文件（例如是一个文件夹），Agent 没有安装，也装不上："
                          "确认它没用就移走，再点「安装并启用」。")
        .arg(path);
}

QString notInstalled() { return LinuxWording::text(Text::agentServiceNotInstalled); }

QString runningWithNotes(const QString& tool)
{
    return QStringLiteral("守护进程已在运行；%1 另有提示，见「详情」。").arg(tool);
}

QString notRunning(const QString& tool, const QString& socketPath, const QString& logFilePath)
{
    return QStringLiteral("已请 %1 启动守护进程，但 %2 上还没有它的回应：%1 的输出见「详情」，守护进程自己的日志在 %3。")
        .arg(tool, socketPath, logFilePath);
}

QString stopFailed(const QString& tool)
{
    return QStringLiteral("%1 没能停止 Agent 的 systemd 用户单元（输出见「详情」）。").arg(tool);
}

// Says that the unit's file and the hooks are gone, so it belongs after both deletions.
QString unloadFailed(const QString& tool)
{
    return QStringLiteral("单元文件与各工具的 Hook 已删除，但 %1 没能停用 Agent 的 systemd 用户单元（输出见「详情」）。").arg(tool);
}

QString stopLeftOtherDaemon(const QString& socketPath)
{
    return QStringLiteral("已停止 Agent 的 systemd 用户单元，但 ") + socketPath
           + QStringLiteral(" 上仍有一个另外启动的 qivletconfig-agent（不是由 systemd 用户单元启动的），「停止」结束不了它。"
                            "请在启动它的地方（例如它的终端）退出它。");
}

QString details(const std::vector<std::pair<QString, QString>>& runs)
{
    QStringList parts;
    // A run of "a" without output gives "a：", a line break and "（无输出）". A blank line parts two
    // runs, and an empty list gives the empty text.
    for (const auto& [command, output] : runs)
        parts << command + QStringLiteral("：\n") + (output.isEmpty() ? QStringLiteral("（无输出）") : output);
    return parts.join(QStringLiteral("\n\n"));
}

}  // namespace LaunchAgentTexts
