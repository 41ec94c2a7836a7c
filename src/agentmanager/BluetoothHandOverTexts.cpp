/*
 * Builds the Chinese sentences that alerts, log lines and views show about who has the keyboard.
 * The functions keep no state between calls and can be called in any order; the result depends on
 * the arguments. The sentences about another copy all name its holder through the same private
 * helper, so one holder reads the same everywhere, while the claim's sentence is put together from
 * a reason and a remedy picked by the kind of problem.
 */
#include "agentmanager/BluetoothHandOverTexts.h"

#include "foundation/Paths.h"

namespace {

// Who holds the claim, by what is known of it: its display, else its process.
QString anotherCopyName(const KeyboardClaim::Holder& holder)
{
    // The display wins over the process: a holder with display ":1" and pid 4200 becomes "显示器 :1
    // 上的 Qivlet Studio", and the pid goes unused.
    if (!holder.display.isEmpty())
        return QStringLiteral("显示器 %1 上的 Qivlet Studio").arg(holder.display);
    // A pid of zero or below counts as unknown, even when a program name is set. Every branch here
    // yields some text, which connectedBy() relies on.
    if (holder.pid <= 0)
        return QStringLiteral("另一个程序");
    // The pid goes in first; being a number it brings no new place marker, so the second arg()
    // finds only %2.
    return holder.program.isEmpty() ? QStringLiteral("进程 %1").arg(holder.pid)
                                    : QStringLiteral("进程 %1（%2）").arg(holder.pid).arg(holder.program);
}

// "…Qivlet Studio 连接", "…（QivletConfig）连接": a space only after a Latin word.
QString connectedBy(const KeyboardClaim::Holder& holder)
{
    const QString name = anotherCopyName(holder);
    // back() needs a non-empty name. Both tests count: "Studio" and "进程 4200" end in ASCII and get
    // the space, "另一个程序" ends in a letter above 0x80 and gets none, and "）" is no letter at all.
    return name + (name.back().isLetterOrNumber() && name.back().unicode() < 0x80 ? QStringLiteral(" 连接") : QStringLiteral("连接"));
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

QString anotherCopyHolds(const KeyboardClaim::Holder& holder, KeyboardHolder connected)
{
    // Tests the display just as anotherCopyName() does, so the advice fits the name: a copy known
    // by its display is to be quit there, one known only by its process is to be ended.
    const QString quit = holder.display.isEmpty() ? QStringLiteral("先结束那个进程") : QStringLiteral("先退出那边的 Qivlet Studio");
    // Any value but these two, the default included, reads as the other copy being connected
    // itself.
    if (connected != KeyboardHolder::agentDaemon && connected != KeyboardHolder::nobody)
        return QStringLiteral("键盘由%1（同一用户同时只有一个能连键盘）；要在这里改键和写入，请%2。").arg(connectedBy(holder), quit);
    // That copy keeps the right to connect while it lets the daemon, or nobody, hold the keyboard.
    const QString now = connected == KeyboardHolder::agentDaemon ? QStringLiteral("键盘由 Agent 连接")
                                                                 : QStringLiteral("键盘现在没有连接");
    // One arg() call with three texts fills the markers in a single pass, so a "%1" inside a
    // program's name stays as it is.
    return QStringLiteral("%1，改键和写入归%2（同一用户同时只有一个窗口能连键盘）；要在这里改键和写入，请%3。")
        .arg(now, anotherCopyName(holder), quit);
}

QString anotherCopyShort(const KeyboardClaim::Holder& holder)
{
    return QStringLiteral("由") + connectedBy(holder);
}

QString claimUnusable(const KeyboardClaim::Problem& problem)
{
    using Kind = KeyboardClaim::Problem::Kind;
    // The path appears in every sentence, the folder only in the two folder cases.
    const QString path = Paths::forDisplay(problem.path);
    const QString folder = Paths::forDisplay(problem.folder);
    QString why;
    QString todo;
    switch (problem.kind) {
    case Kind::folder:
        why = QStringLiteral("那里是一个文件夹");
        todo = QStringLiteral("把这个文件夹移走或删掉");
        break;
    case Kind::link:
        why = QStringLiteral("那里是一个链接");
        todo = QStringLiteral("删掉这个链接");
        break;
    case Kind::notAFile:
        why = QStringLiteral("那里不是普通文件");
        todo = QStringLiteral("把它移走或删掉");
        break;
    case Kind::otherUsersFile:
        why = QStringLiteral("那是另一个用户（uid %1）的文件").arg(problem.owner);
        todo = QStringLiteral("请它的主人或管理员删掉它");
        break;
    case Kind::noAccess:
        why = QStringLiteral("本用户读写不了它");
        todo = QStringLiteral("删掉它，或用 chmod 600 恢复读写");
        break;
    case Kind::folderMissing:
        why = QStringLiteral("文件夹 %1 不存在").arg(folder);
        todo = QStringLiteral("建好这个文件夹，或把 XDG_RUNTIME_DIR 设为存在的文件夹");
        break;
    case Kind::folderNotWritable:
        why = QStringLiteral("文件夹 %1 不可写").arg(folder);
        todo = QStringLiteral("给本用户这个文件夹的写权限，或把 XDG_RUNTIME_DIR 设为可写的文件夹");
        break;
    case Kind::lockFailed:
        why = QStringLiteral("加不上锁：") + problem.error;
        todo = QStringLiteral("检查这个文件所在的文件系统");
        break;
    case Kind::other:
        // An empty error text would leave empty brackets in the sentence, hence the plain "打不开".
        why = problem.error.isEmpty() ? QStringLiteral("打不开") : problem.error;
        todo = QStringLiteral("检查这个路径");
        break;
    }
    return QStringLiteral("键盘的占用记录 %1 用不了（%2），为免两个窗口同时连键盘，这里先不连键盘：%3，之后会自动再试。")
        .arg(path, why, todo);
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
