/*
 * Answers for Claude Code by building a short-lived ClaudeHookInstaller on the settings file for
 * the call at hand. Only the context is kept, so hooks and notes are worked out anew on each call,
 * and a change made on disk meanwhile is seen.
 */
#include "agentmanager/ClaudeCodeTool.h"

#include "agentmanager/ClaudeHookInstaller.h"
#include "agentmanager/ClaudePermissionMode.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString ClaudeCodeTool::command()
{
    // Without a folder list, findExecutable() searches PATH; the result is empty when the fallback
    // finds nothing either.
    const QString claude = QStandardPaths::findExecutable(QStringLiteral("claude"));
    return !claude.isEmpty() ? claude
                             : QStandardPaths::findExecutable(QStringLiteral("claude"), {QDir::homePath() + QStringLiteral("/.local/bin")});
}

bool ClaudeCodeTool::present() const { return !command().isEmpty() || QFileInfo(Paths::claudeDir()).isDir(); }

HookReading ClaudeCodeTool::hooks() const
{
    return ClaudeHookInstaller(m_context.agentBinaryPath, ClaudeHookInstaller::events(), Paths::claudeSettings()).reading();
}

QString ClaudeCodeTool::note() const
{
    return ClaudePermissionMode::sentence(ClaudePermissionMode::configured(Paths::claudeSettings()),
                                          ClaudePermissionMode::release(command()));
}

void ClaudeCodeTool::install(QObject*, Completion done) const
{
    // `done` runs before install() returns. The command is passed because it permits creating a
    // missing settings folder.
    done(ClaudeHookInstaller(m_context.agentBinaryPath, ClaudeHookInstaller::events(), Paths::claudeSettings(), command())
             .install());
}

QString ClaudeCodeTool::installedText() const { return QStringLiteral("Claude Hooks 已写入 ~/.claude/settings.json。"); }

QString ClaudeCodeTool::remove() const
{
    // The outcome is ignored, as the script may well not exist.
    QFile::remove(QDir(Paths::claudeDir()).filePath(QStringLiteral("hooks/qivlet-state.sh")));
    return ClaudeHookInstaller(m_context.agentBinaryPath, ClaudeHookInstaller::events(), Paths::claudeSettings()).remove();
}
