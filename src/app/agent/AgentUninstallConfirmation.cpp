#include "app/agent/AgentUninstallConfirmation.h"

namespace AgentUninstallConfirmation {

QString title() { return QStringLiteral("卸载 Agent？"); }

QString message()
{
    return QStringLiteral("卸载会停用并删除 Agent 的 systemd 用户单元，同时移除 Claude、Cursor、Codex 与 Kimi 里的 Qivlet Hook"
                          "（这些工具回到手动批准），键盘交回 Qivlet Studio。");
}

}  // namespace AgentUninstallConfirmation
