/*
 * Connects the Codex entry of the tool list to the classes that do the work: CodexHookInstaller
 * for the hook block, ToolPresence for detection, ManualLeverSettings for the policy. The
 * installer is built anew for each call from the context and the config path, so no state is kept
 * between calls.
 */
#include "agentmanager/CodexTool.h"

#include "agentmanager/CodexCliPathRepair.h"
#include "agentmanager/CodexHookInstaller.h"
#include "agentmanager/ManualLeverSettings.h"
#include "agentmanager/ToolPresence.h"
#include "foundation/Paths.h"

namespace {

CodexHookInstaller installer(const AiToolContext& context)
{
    return CodexHookInstaller(context.agentBinaryPath, Paths::codexConfig());
}

}  // namespace

bool CodexTool::present() const
{
    return ToolPresence::present(Paths::codexDir(), {QStringLiteral("codex")}, m_context.searchPath);
}

HookReading CodexTool::hooks() const { return installer(m_context).reading(); }

std::optional<bool> CodexTool::trusted() const { return installer(m_context).trusted(); }

void CodexTool::install(QObject* context, Completion done) const
{
    if (!present()) {
        done(ToolPresence::absentText(QStringLiteral("Codex"), QStringLiteral("Codex"), QStringLiteral("~/.codex"),
                                      QStringLiteral("codex")));
        return;
    }
    const CodexHookInstaller hooks = installer(m_context);
    // A failed install reports its own text and skips the command repair.
    if (const QString failure = hooks.install(); !failure.isEmpty()) {
        done(failure);
        return;
    }
    // The trust state is read after the block is written and before the repair starts. The
    // callback holds its own copies and does not capture this, so it does not depend on the tool
    // object still being there. A note from the repair is added below the install text.
    CodexCliPathRepair({m_context.processRunner, m_context.codexBuiltInCommand, m_context.searchPath, {}})
        .repairCodexCliPathIfNeeded(context, [done = std::move(done), trusted = hooks.trusted(),
                                              written = installedText()](const QString& note) {
            QString text = written + (trusted ? CodexHookInstaller::stillTrustedText() : CodexHookInstaller::trustOnceText());
            if (!note.isEmpty())
                text += QStringLiteral("\n\n") + note;
            done(text);
        });
}

QString CodexTool::installedText() const { return QStringLiteral("Codex Hooks 已写入 ~/.codex/config.toml。"); }

QString CodexTool::remove() const { return installer(m_context).remove(); }

void CodexTool::leaveManual() const { ManualLeverSettings::applyToCodex(Paths::codexConfig()); }
