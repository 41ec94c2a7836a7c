/*
 * Puts Kimi CLI's hook block and its dial-control patch behind one tool object. Each call builds a
 * fresh KimiHookInstaller from the context's agent path and the shared configuration path, so
 * nothing is remembered from call to call. An install asks present() first, then writes the hooks,
 * then patches, and a failure in one step keeps the later ones from running.
 */
#include "agentmanager/KimiTool.h"

#include "agentmanager/KimiCliDialControlPatch.h"
#include "agentmanager/KimiCliPatchTargets.h"
#include "agentmanager/KimiHookInstaller.h"
#include "agentmanager/ManualLeverSettings.h"
#include "agentmanager/ToolPresence.h"
#include "foundation/Paths.h"

bool KimiTool::present() const
{
    return ToolPresence::present(Paths::kimiDir(), {QStringLiteral("kimi")}, m_context.searchPath)
           || KimiCliPatchTargets::resolve(m_context.searchPath).has_value();
}

HookReading KimiTool::hooks() const { return KimiHookInstaller(m_context.agentBinaryPath, Paths::kimiConfig()).reading(); }

// Calls done once on each path, before it returns.
void KimiTool::install(QObject*, Completion done) const
{
    // Checked first, since the hook install would otherwise create config.toml for a CLI that is
    // not there.
    if (!present()) {
        done(ToolPresence::absentText(QStringLiteral("Kimi"), QStringLiteral("Kimi CLI"), QStringLiteral("~/.kimi"),
                                      QStringLiteral("kimi")));
        return;
    }
    if (const QString failure = KimiHookInstaller(m_context.agentBinaryPath, Paths::kimiConfig()).install(); !failure.isEmpty()) {
        done(failure);
        return;
    }
    // The hooks stay written whatever this step answers; its answer goes to done as the result.
    done(KimiCliDialControlPatch::patchInstalled(KimiCliPatchTargets::resolve(m_context.searchPath)));
}

QString KimiTool::installedText() const
{
    return QStringLiteral("Kimi Hooks 已写入 ~/.kimi/config.toml。\n\n**Qivlet 拨杆接管也会一并重打到本机 kimi-cli**。"
                          "如果 kimi 当前已经打开，请**完全关闭并重新打开一次**；重开后，**拨杆 0/1 "
                          "会直接接管当前会话的自动批准**，**不需要 `/reload`，也不需要 `/yolo`**。\n"
                          "以后若你**升级了 kimi-cli**，再安装一次 Kimi 的 Hook 即可把这层拨杆接管补回去，"
                          "然后再重开一次 kimi。\n\n安装完成。Hooks 为 Beta，行为以官方文档为准。");
}

QString KimiTool::remove() const { return KimiHookInstaller(m_context.agentBinaryPath, Paths::kimiConfig()).remove(); }

void KimiTool::leaveManual() const { ManualLeverSettings::applyToKimi(Paths::kimiConfig()); }
