#include "agentmanager/AgentManager.h"
#include "foundation/UserDefaults.h"
#include "support/TempHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

// The per-tool actions of the views: each runs while isAgentOperationInProgress is
// true, leaves its text in agentUserAlert and refreshes the flags.
TEST(AgentManagerHookActions, AlertsAndFlagsFollowEachAction)
{
    TempHome home;
    std::unique_ptr<UserDefaults> defaults(UserDefaults::atPath(home.file("defaults.json")));
    AgentManager::Options options;
    options.socketPath = home.file("qivlet.sock");
    options.defaults = defaults.get();
    options.applicationDir = home.file("bin");
    AgentManager manager(options);
    QSignalSpy progress(&manager, &AgentManager::isAgentOperationInProgressChanged);

    manager.installClaudeHooksOnly();
    EXPECT_EQ(manager.agentUserAlert(),
              "Claude Hooks：未找到 ~/.claude/settings.json，已跳过。使用 Claude Code 并生成该文件后，可再点「安装 Claude Hooks」。");
    EXPECT_FALSE(manager.claudeHooksInstalled());
    EXPECT_EQ(progress.count(), 2);
    EXPECT_FALSE(manager.isAgentOperationInProgress());

    home.write(".claude/settings.json", "{}");
    manager.installClaudeHooksOnly();
    EXPECT_EQ(manager.agentUserAlert(), "Claude Hooks 已写入 ~/.claude/settings.json。");
    EXPECT_TRUE(manager.claudeHooksInstalled());
    EXPECT_TRUE(manager.hooksInstalled());
    EXPECT_TRUE(home.read(".claude/settings.json").contains(home.file("bin/qivletconfig-agent").toUtf8()));
    manager.removeClaudeHooks();
    manager.refresh();
    EXPECT_FALSE(manager.claudeHooksInstalled());

    manager.installCursorHooksOnly();
    EXPECT_EQ(manager.agentUserAlert(), "Cursor Hooks 已写入 ~/.cursor/hooks.json。");
    EXPECT_TRUE(manager.cursorHooksInstalled());
    manager.removeCursorHooksOnly();
    EXPECT_TRUE(manager.agentUserAlert()->startsWith("已从用户级 Cursor Hooks 中移除 Qivlet 相关条目（共 9 条子命令）"));
    EXPECT_FALSE(manager.cursorHooksInstalled());
    EXPECT_FALSE(manager.hooksInstalled());

    EXPECT_TRUE(manager.mergeUserCursorCliConfigForShellAutoApprove().startsWith("已写回：" + home.file(".cursor/cli-config.json")));
    EXPECT_TRUE(manager.mergeUserCursorPermissionsJsonForAgentTUI().startsWith("已写回：" + home.file(".cursor/permissions.json")));
}
