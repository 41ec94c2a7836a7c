/*
 * Finds out whether `codex` can be run from a terminal and, if not, links the built-in command
 * into the user's own bin folder and extends PATH in ~/.zshrc. The blocking and the callback form
 * take the same path: a cheap search of PATH, then a login shell, then linkBuiltInCommand(), which
 * needs ensureLink() to succeed before it touches ~/.zshrc. Each step reports by a text for the
 * user, and an empty one means that there is nothing to say. The options are the only state.
 */
#include "agentmanager/CodexCliPathRepair.h"

#include "agentmanager/ToolFolder.h"
#include "agentmanager/ToolTextFile.h"
#include "foundation/Paths.h"
#include "foundation/ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const QString kArrow = QStringLiteral(" → ");

// Reads errno, so it has to be called right after the failed system call, before another call can
// overwrite it.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// QFileInfo follows links here, so a dangling link fails, and isFile() keeps out folders, which
// usually carry the execute bit too.
bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

}  // namespace

CodexCliPathRepair::CodexCliPathRepair(Options options) : m_options(std::move(options))
{
    // The two empty texts get their defaults once, here, so the other methods use them unchecked.
    // The runner and the search path keep their "not given" state and are resolved at each use.
    if (m_options.builtInCommand.isEmpty())
        m_options.builtInCommand = QString::fromLatin1(kBuiltInCommand);
    if (m_options.loginShell.isEmpty())
        m_options.loginShell = QStringLiteral("/bin/zsh");
}

std::optional<QString> CodexCliPathRepair::executablePathOnPath(const QString& name, const std::optional<QString>& searchPath)
{
    // A search path that is given but empty is still used as it is, and so is a PATH set to
    // nothing: both yield no folders and no result. The default serves only when PATH is not set
    // at all.
    const QString value = searchPath ? *searchPath
                          : qEnvironmentVariableIsSet("PATH") ? qEnvironmentVariable("PATH")
                                                              : QString::fromLatin1(kDefaultSearchPath);
    // Empty parts are dropped, so "/a::/b" searches /a and /b and not the working folder, which a
    // shell would take the empty part for.
    const QStringList folders = value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(name);
        if (isExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

QString CodexCliPathRepair::localCodexCliPath() { return Paths::localBinCodex(); }

ProcessRunner& CodexCliPathRepair::runner() const
{
    return m_options.runner ? *m_options.runner : ProcessRunner::system();
}

ProcessRunner::Request CodexCliPathRepair::loginShellRequest() const
{
    // What a terminal finds: the login shell's PATH, which ~/.zprofile and the
    // system's profiles may extend beyond this application's.
    ProcessRunner::Request request;
    request.program = m_options.loginShell;
    // -l makes the shell read its login profiles; `command -v` prints what the name resolves to
    // without running it.
    request.arguments = {QStringLiteral("-lc"), QStringLiteral("command -v codex")};
    request.timeout = std::chrono::milliseconds(5000);
    return request;
}

bool CodexCliPathRepair::findsCodex(const ProcessRunner::Result& result)
{
    if (!result.succeeded())
        return false;
    // Profiles may print text of their own before the answer, so only the last non-empty line
    // counts: "Welcome\n/opt/bin/codex\n" gives /opt/bin/codex. An alias or a shell function is
    // printed without a leading slash and is refused below.
    const QStringList lines = QString::fromUtf8(result.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString found = lines.isEmpty() ? QString() : lines.last().trimmed();
    return found.startsWith(QLatin1Char('/')) && isExecutableFile(found);
}

QString CodexCliPathRepair::ensureLink() const
{
    const QString link = localCodexCliPath();
    const QString& builtIn = m_options.builtInCommand;
    const QString failed = QStringLiteral("检测到终端中 `codex` 不可用，但无法创建 ") + link + QStringLiteral("：");
    const QFileInfo info(link);
    // exists() follows the link and is false for a dangling one, which therefore skips this branch
    // and is caught by the isSymLink() test further down.
    if (info.exists()) {
        // Ours when it leads to the built-in command; anything else that works is the
        // user's and stays.
        if (info.isSymLink() && info.canonicalFilePath() == QFileInfo(builtIn).canonicalFilePath())
            return {};
        return QStringLiteral("检测到终端中 `codex` 不可用，但 ") + link
               + QStringLiteral(" 已存在且不是 Qivlet 创建的链接，未改动。Hook 配置已安装；若需在终端使用 Codex，请把它所在的目录加入 PATH。");
    }
    // symlink() fails when the name is taken, even by a link that leads nowhere, so the dangling
    // link has to go first.
    if (info.isSymLink() && !QFile::remove(link))
        return failed + QStringLiteral("无法删除失效的链接") + QStringLiteral("。Hook 配置已安装。");
    QString folderError;
    if (!ToolFolder::create(info.absolutePath(), &folderError))
        return failed + folderError + QStringLiteral("。Hook 配置已安装。");
    // The temporary byte arrays live until the end of the whole expression, so both pointers stay
    // valid during the call.
    if (::symlink(QFile::encodeName(builtIn).constData(), QFile::encodeName(link).constData()) != 0)
        return failed + systemError() + QStringLiteral("。Hook 配置已安装。");
    return {};
}

QString CodexCliPathRepair::repairCodexCliPathIfNeeded() const
{
    // The shell is started only when the PATH search found nothing.
    if (executablePathOnPath(QStringLiteral("codex"), m_options.searchPath) || findsCodex(runner().run(loginShellRequest())))
        return {};
    return linkBuiltInCommand();
}

void CodexCliPathRepair::repairCodexCliPathIfNeeded(QObject* context, std::function<void(const QString&)> done) const
{
    // On this path `done` runs before the method returns, so a caller must be ready for the answer
    // during the call as well as later.
    if (executablePathOnPath(QStringLiteral("codex"), m_options.searchPath)) {
        done({});
        return;
    }
    // The callback holds its own copy of this object, which may be gone when the shell ends. The
    // copy shares the runner pointer from the options, so a runner passed in has to outlive the
    // check.
    runner().start(loginShellRequest(), context, [repair = *this, done = std::move(done)](const ProcessRunner::Result& shell) {
        done(findsCodex(shell) ? QString() : repair.linkBuiltInCommand());
    });
}

QString CodexCliPathRepair::linkBuiltInCommand() const
{
    const QString& builtIn = m_options.builtInCommand;
    // Without the application's own command there is nothing to link: on this system
    // the command line tool comes on its own.
    if (!isExecutableFile(builtIn))
        return QStringLiteral("未在 PATH 中找到 `codex` 命令。Hook 配置已安装；若需在终端使用 Codex，请先安装 Codex CLI，并确认 `codex` 在 PATH 中。");
    // Any note means that the link is not in place, and ~/.zshrc is then left alone.
    if (const QString note = ensureLink(); !note.isEmpty())
        return note;

    const QString link = localCodexCliPath();
    const QString zshrc = Paths::zshrc();
    const QString cannotUpdate = QStringLiteral("已创建 ") + link + QStringLiteral("，但无法更新 ~/.zshrc：");
    const QString manually = QStringLiteral("。请手动把 `~/.local/bin` 加入 PATH。");
    const ToolTextFile::Read current = ToolTextFile::read(zshrc);
    // Has to stop here: the new text is built from the bytes read, and without them the write
    // would replace the user's lines.
    if (current.status == ToolTextFile::Read::Status::Unreadable)
        return cannotUpdate + current.error + manually;
    // kPathLine holds this text itself, so a repeated run ends here and does not append the line
    // twice.
    if (current.bytes.contains("HOME/.local/bin"))
        return QStringLiteral("已检测到 Codex App 自带 CLI，并创建终端命令：\n") + link + kArrow + builtIn;

    if (current.status == ToolTextFile::Read::Status::Ok) {
        // The copy is written before the file itself is touched, and a failed copy ends the repair
        // with ~/.zshrc unchanged.
        const AtomicFile::Result backup = ToolTextFile::write(zshrc + QStringLiteral(".qivlet.bak"), current.bytes);
        if (!backup)
            return cannotUpdate + backup.error + manually;
    }
    // The user's lines stay as they are; the path line goes after them.
    QByteArray next = current.bytes;
    // Without the break a last line such as `alias a=b` would run straight into the `export`. An
    // empty text gets no blank line in front.
    if (!next.isEmpty() && !next.endsWith('\n'))
        next += '\n';
    next += QByteArray(kPathLine) + '\n';
    const AtomicFile::Result written = ToolTextFile::write(zshrc, next);
    if (!written)
        return cannotUpdate + written.error + manually;
    return QStringLiteral("已检测到 Codex App 自带 CLI，并修复终端命令：\n") + link + kArrow + builtIn
           + QStringLiteral("\n\n已将 `~/.local/bin` 加入 ~/.zshrc（若原文件存在，已备份为 ~/.zshrc.qivlet.bak）。");
}
