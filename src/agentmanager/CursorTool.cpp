/*
 * Joins Cursor to the common tool interface by passing each call on to the hook installer, the
 * presence test or the lever restore. The hook calls build a new installer from the context and
 * keep no state between them, so the hooks file itself is the only record.
 */
#include "agentmanager/CursorTool.h"

#include "agentmanager/CursorHookInstaller.h"
#include "agentmanager/CursorLeverRestore.h"
#include "agentmanager/ToolPresence.h"
#include "foundation/Paths.h"

namespace {

CursorHookInstaller installer(const AiToolContext& context)
{
    return CursorHookInstaller(context.agentBinaryPath, CursorHookInstaller::events(), Paths::cursorHooks());
}

}  // namespace

bool CursorTool::present() const
{
    return ToolPresence::present(Paths::cursorDir(), {QStringLiteral("cursor"), QStringLiteral("cursor-agent")},
                                 m_context.searchPath);
}

HookReading CursorTool::hooks() const { return installer(m_context).reading(); }

// Calls done once on either path, before returning; a text that is not empty means failure. The
// unnamed QObject is not needed, as nothing is left running.
void CursorTool::install(QObject*, Completion done) const
{
    if (!present()) {
        done(ToolPresence::absentText(QStringLiteral("Cursor"), QStringLiteral("Cursor"), QStringLiteral("~/.cursor"),
                                      QStringLiteral("cursor")));
        return;
    }
    done(installer(m_context).install());
}

QString CursorTool::installedText() const { return QStringLiteral("Cursor Hooks 已写入 ~/.cursor/hooks.json。"); }

QString CursorTool::remove() const { return installer(m_context).performRemoveUserMessage(true, false); }

void CursorTool::leaveManual() const { CursorLeverRestore::restoreBoth(); }
