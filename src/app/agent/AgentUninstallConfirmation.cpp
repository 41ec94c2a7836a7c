#include "app/agent/AgentUninstallConfirmation.h"

#include "app/agent/AgentLinkControl.h"

QString AgentUninstallConfirmation::title() { return QStringLiteral("卸载 Agent？"); }

QString AgentUninstallConfirmation::message()
{
    return QStringLiteral("卸载会停用并删除 Agent 的 systemd 用户单元，同时移除 Claude、Cursor、Codex 与 Kimi 里的 Qivlet Hook"
                          "（这些工具回到手动批准），键盘交回 Qivlet Studio。");
}

bool AgentUninstallConfirmation::ask(const AgentLinkControl* control)
{
    if (!control || m_open)
        return false;
    m_open = true;
    return true;
}

bool AgentUninstallConfirmation::answer(bool yes, AgentLinkControl* control)
{
    if (!m_open)
        return false;
    m_open = false;
    if (yes && control)
        control->uninstall();
    return true;
}
