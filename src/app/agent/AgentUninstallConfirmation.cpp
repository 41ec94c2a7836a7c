/*
 * Builds the uninstall question from what the link reports and holds the open flag that lets one
 * answer through per question.
 */
#include "app/agent/AgentUninstallConfirmation.h"

#include "app/agent/AgentLinkControl.h"

#include <QStringList>

QString AgentUninstallConfirmation::title() { return QStringLiteral("卸载 Agent？"); }

QString AgentUninstallConfirmation::message(const AgentLinkControl* control)
{
    QStringList steps;
    if (control && control->isInstalled())
        steps << QStringLiteral("停用并删除 Agent 的 systemd 用户单元");
    QStringList hooked;
    if (control)
        for (const AiToolStatus& tool : control->tools())
            if (tool.hooked())
                hooked << tool.badgeName;
    // "同时" joins this step to the unit step before it, so it is left out when the hooks come
    // first.
    if (!hooked.isEmpty())
        steps << (steps.isEmpty() ? QString() : QStringLiteral("同时")) + QStringLiteral("移除 ")
                     + hooked.join(QStringLiteral("、")) + QStringLiteral(" 里的 Qivlet Hook（这些工具回到手动批准）");
    // Added unconditionally, so the sentence has at least one step even with a null control.
    steps << QStringLiteral("键盘交回 Qivlet Studio");
    return QStringLiteral("卸载会") + steps.join(QStringLiteral("，")) + QStringLiteral("。");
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
    // Closed before uninstalling, so code that runs during the uninstall already sees no open
    // question, and a repeated answer returns false.
    m_open = false;
    if (yes && control)
        control->uninstall();
    return true;
}
