#include "agentmanager/AgentManager.h"
#include "agentmanager/ManualLeverSettings.h"
#include "foundation/FakeProcessRunner.h"
#include "foundation/ManualScheduler.h"
#include "foundation/UserDefaults.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QDeadlineTimer>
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

    manager.installToolHooks("claude");
    EXPECT_EQ(manager.agentUserAlert(),
              "Claude Hooks：未找到 Claude Code（没有 ~/.claude 文件夹，也没有 claude 命令），已跳过；装好 Claude Code 后再安装它的 Hook 即可。");
    EXPECT_FALSE(manager.hooksInstalled("claude"));
    EXPECT_EQ(progress.count(), 2);
    EXPECT_FALSE(manager.isAgentOperationInProgress());

    home.write(".claude/settings.json", "{}");
    manager.installToolHooks("claude");
    EXPECT_EQ(manager.agentUserAlert(), "Claude Hooks 已写入 ~/.claude/settings.json。");
    EXPECT_TRUE(manager.hooksInstalled("claude"));
    EXPECT_TRUE(manager.hooksInstalled());
    EXPECT_TRUE(home.read(".claude/settings.json").contains(home.file("bin/qivletconfig-agent").toUtf8()));
    manager.removeToolHooks("claude");
    EXPECT_FALSE(manager.hooksInstalled("claude"));

    // No Cursor on this machine: nothing is written and nothing counts as hooked.
    manager.installToolHooks("cursor");
    EXPECT_EQ(manager.agentUserAlert(),
              "Cursor Hooks：未找到 Cursor（没有 ~/.cursor 文件夹，也没有 cursor 命令），已跳过；装好 Cursor 后再安装它的 Hook 即可。");
    EXPECT_FALSE(home.exists(".cursor"));
    EXPECT_FALSE(manager.tool("cursor")->present);
    EXPECT_FALSE(manager.hooksInstalled("cursor"));

    QDir().mkpath(home.file(".cursor"));
    manager.installToolHooks("cursor");
    EXPECT_EQ(manager.agentUserAlert(), "Cursor Hooks 已写入 ~/.cursor/hooks.json。");
    EXPECT_TRUE(manager.tool("cursor")->present);
    EXPECT_TRUE(manager.hooksInstalled("cursor"));
    manager.removeToolHooks("cursor");
    EXPECT_TRUE(manager.agentUserAlert()->startsWith("已从用户级 Cursor Hooks 中移除 Qivlet 相关条目（共 9 条子命令）"));
    EXPECT_FALSE(manager.hooksInstalled("cursor"));
    EXPECT_FALSE(manager.hooksInstalled());

    EXPECT_TRUE(manager.mergeUserCursorCliConfigForShellAutoApprove().startsWith("已写回：" + home.file(".cursor/cli-config.json")));
    EXPECT_TRUE(manager.mergeUserCursorPermissionsJsonForAgentTUI().startsWith("已写回：" + home.file(".cursor/permissions.json")));
}

namespace {

struct CodexKimiManager {
    TempHome home;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};
    FakeProcessRunner runner;
    std::unique_ptr<AgentManager> manager;

    explicit CodexKimiManager(Scheduler* scheduler = nullptr)
    {
        home.write("bin/codex", "#!/bin/sh\n");
        QFile::setPermissions(home.file("bin/codex"), QFile::ReadOwner | QFile::ExeOwner);
        AgentManager::Options options;
        options.socketPath = home.file("qivlet.sock");
        options.defaults = defaults.get();
        options.applicationDir = home.file("app");
        options.processRunner = &runner;
        options.codexBuiltInCommand = home.file("Codex.app/codex");
        options.searchPath = home.file("bin");
        options.scheduler = scheduler;
        manager = std::make_unique<AgentManager>(options);
    }
};

}  // namespace

TEST(AgentManagerHookActions, CodexAndKimiActionsReportAndRefresh)
{
    CodexKimiManager f;
    AgentManager& manager = *f.manager;
    manager.installToolHooks("codex");
    // Codex runs the hooks only once the user has trusted them: the text says how.
    EXPECT_EQ(manager.agentUserAlert(), "Codex Hooks 已写入 ~/.codex/config.toml。Codex 只运行你信任过的 hooks：请重新启动 Codex，在它的“Hooks need review”中选“Trust all and continue”信任一次，之后键盘才会亮灯、拨杆才会接管审批。");
    EXPECT_TRUE(manager.hooksInstalled("codex"));
    EXPECT_TRUE(manager.hooksInstalled());
    EXPECT_FALSE(manager.isAgentOperationInProgress());
    manager.removeToolHooks("codex");
    EXPECT_EQ(manager.agentUserAlert(), "已从 " + f.home.file(".codex/config.toml") + " 移除 Qivlet Codex Hooks。");
    EXPECT_FALSE(manager.hooksInstalled("codex"));

    // No codex anywhere: the repair's note goes into the text.
    QFile::remove(f.home.file("bin/codex"));
    manager.installToolHooks("codex");
    EXPECT_EQ(manager.agentUserAlertText(),
              "Codex Hooks 已写入 ~/.codex/config.toml。Codex 只运行你信任过的 hooks：请重新启动 Codex，在它的“Hooks need review”中选“Trust all and continue”信任一次，之后键盘才会亮灯、拨杆才会接管审批。\n\n未在 PATH 中找到 codex 命令。"
              "Hook 配置已安装；若需在终端使用 Codex，请先安装 Codex CLI，并确认 codex 在 PATH 中。");

    // No Kimi CLI on this machine: nothing is written, the badge and the headline count nothing.
    manager.installToolHooks("kimi");
    EXPECT_EQ(manager.agentUserAlert(),
              "Kimi Hooks：未找到 Kimi CLI（没有 ~/.kimi 文件夹，也没有 kimi 命令），已跳过；装好 Kimi CLI 后再安装它的 Hook 即可。");
    EXPECT_FALSE(f.home.exists(".kimi"));
    EXPECT_FALSE(manager.tool("kimi")->present);
    // A block left from when it was there does not count either.
    QDir().mkpath(f.home.file(".kimi"));
    manager.installToolHooks("kimi");
    ASSERT_TRUE(manager.agentUserAlertText().startsWith(QStringLiteral("Kimi Hooks 已写入 ~/.kimi/config.toml")));
    QDir(f.home.file(".kimi")).rename("config.toml", "../kimi-config.toml");
    QDir().rmdir(f.home.file(".kimi"));
    manager.refresh();  // read in the background
    EXPECT_TRUE(waitForEvents([&] { return !manager.hooksInstalled("kimi"); }));
    QDir().mkpath(f.home.file(".kimi"));
    QDir(f.home.path()).rename("kimi-config.toml", ".kimi/config.toml");

    // Kimi CLI without an installation to patch: the hooks are in, the text says what is missing.
    manager.installToolHooks("kimi");
    // The alert is plain text: the installer's emphasis marks are gone.
    EXPECT_TRUE(manager.agentUserAlertText().startsWith("Kimi Hooks 已写入 ~/.kimi/config.toml，但未找到可重打补丁的本机 kimi-cli 安装。"));
    EXPECT_TRUE(manager.hooksInstalled("kimi"));
    // An installation that is already patched.
    const QString site = ".local/share/uv/tools/kimi-cli/lib/python3.12/site-packages/kimi_cli/soul/";
    f.home.write(site + "approval.py", "_QIVLET_SOCKET_PATH = os.environ.get(\"QIVLET_AGENT_SOCKET\") or \"/tmp/qivlet.sock\"\n");
    f.home.write(site + "slash.py", "from kimi_cli.soul.approval import get_qivlet_approval_override\n");
    manager.installToolHooks("kimi");
    EXPECT_TRUE(manager.agentUserAlertText().startsWith("Kimi Hooks 已写入 ~/.kimi/config.toml。\n\nQivlet 拨杆接管也会一并重打到本机 kimi-cli。"));
    EXPECT_FALSE(manager.agentUserAlertText().contains(QLatin1Char('`')));
    EXPECT_TRUE(manager.agentUserAlertText().endsWith("然后再重开一次 kimi。\n\n安装完成。Hooks 为 Beta，行为以官方文档为准。"));
    manager.removeToolHooks("kimi");
    EXPECT_EQ(manager.agentUserAlert(), "已从 " + f.home.file(".kimi/config.toml") + " 移除 Qivlet Kimi Hooks。");
    EXPECT_FALSE(manager.hooksInstalled("kimi"));
    EXPECT_TRUE(manager.hooksInstalled("codex"));  // installed again above
}

// What the uninstall leaves behind: the manual lever's settings, in the files that exist.
TEST(AgentManagerHookActions, ManualLeverValuesForCodexAndKimi)
{
    CodexKimiManager f;
    EXPECT_EQ(ManualLeverSettings::applyToCodex(f.home.file(".codex/config.toml")), "");
    EXPECT_EQ(ManualLeverSettings::applyToKimi(f.home.file(".kimi/config.toml")), "");
    EXPECT_FALSE(f.home.exists(".codex/config.toml"));
    EXPECT_FALSE(f.home.exists(".kimi/config.toml"));

    const std::pair<QByteArray, QByteArray> codex[] = {
        {"model = 1\napproval_policy = \"never\" # auto\n[tui]\n", "model = 1\napproval_policy = \"on-request\"\n[tui]\n"},
        {"model = 1\r\n", "model = 1\r\napproval_policy = \"on-request\"\r\n"},
        {"[profiles.x]\napproval_policy = \"never\"\n", "approval_policy = \"on-request\"\n[profiles.x]\napproval_policy = \"never\"\n"},
        {"  approval_policy = \"on-request\"\n", "  approval_policy = \"on-request\"\n"},
        // The retired value would keep Codex from starting at all.
        {"approval_policy = \"untrusted\"\n", "approval_policy = \"on-request\"\n"},
    };
    for (const auto& [before, after] : codex) {
        f.home.write(".codex/config.toml", before);
        EXPECT_EQ(ManualLeverSettings::applyToCodex(f.home.file(".codex/config.toml")), "");
        EXPECT_EQ(f.home.read(".codex/config.toml"), after) << before.constData();
    }

    const QByteArray manualLine = "default_yolo = false  # Qivlet: dial manual; run /reload in Kimi after changing dial";
    const std::pair<QByteArray, QByteArray> kimi[] = {
        {"default_yolo = true  # Qivlet: dial auto\r\nmodel = 1\r\n", manualLine + "\r\nmodel = 1\r\n"},
        {"model = 1\n[x]\ndefault_yolo = true\n", "model = 1\n[x]\ndefault_yolo = true\n"},
    };
    for (const auto& [before, after] : kimi) {
        f.home.write(".kimi/config.toml", before);
        f.home.write(".kimi/config.toml.qivlet.lever0.bak", "default_yolo = true\n");
        EXPECT_EQ(ManualLeverSettings::applyToKimi(f.home.file(".kimi/config.toml")), "");
        EXPECT_EQ(f.home.read(".kimi/config.toml"), after) << before.constData();
        EXPECT_FALSE(f.home.exists(".kimi/config.toml.qivlet.lever0.bak"));
    }
    f.home.write(".codex/config.toml", "x = \"\xff\"\n");
    EXPECT_FALSE(ManualLeverSettings::applyToCodex(f.home.file(".codex/config.toml")).isEmpty());
    EXPECT_EQ(f.home.read(".codex/config.toml"), "x = \"\xff\"\n");
}

// While a view watches, Codex's trust shows as soon as Codex records it, and a
// reinstall that keeps the records does not ask for trust again.
TEST(AgentManagerHookActions, CodexTrustFollowsItsRecordsWhileWatched)
{
    CodexKimiManager f;
    AgentManager& manager = *f.manager;
    manager.installToolHooks("codex");
    ASSERT_TRUE(manager.hooksInstalled("codex"));
    ASSERT_FALSE(manager.tool("codex")->trusted.value_or(false));
    manager.watchToolFiles(true);
    QSignalSpy changed(&manager, &AgentManager::toolsChanged);

    // Codex writes its records as its own editor does: a new file renamed over the old one.
    const QString config = f.home.file(".codex/config.toml");
    QByteArray text = f.home.read(".codex/config.toml");
    for (const char* event : {"session_start", "post_tool_use", "pre_tool_use", "permission_request", "user_prompt_submit", "stop",
                              "interrupt", "session_end"})
        text += "\n[hooks.state.\"" + config.toUtf8() + ":" + event + ":0:0\"]\ntrusted_hash = \"sha256:0\"\n";
    f.home.write(".codex/config.toml.tmp", text);
    ASSERT_TRUE(QFile::remove(config) && QFile::rename(config + ".tmp", config));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(manager.tool("codex")->trusted.value_or(false));

    manager.installToolHooks("codex");
    EXPECT_EQ(manager.agentUserAlert(), "Codex Hooks 已写入 ~/.codex/config.toml。Codex 对这些 hooks 的信任记录仍在，无需再次信任；"
                                        "重启 Codex 后生效（它只在启动时读配置）。");
    EXPECT_TRUE(manager.tool("codex")->trusted.value_or(false));

    // The file rewritten in place is still followed; without a view nothing is.
    changed.clear();
    f.home.write(".codex/config.toml", "model = \"x\"\n");
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(manager.hooksInstalled("codex"));
    manager.watchToolFiles(false);
    changed.clear();
    f.home.write(".codex/config.toml", text);
    EXPECT_FALSE(changed.wait(300));
}

// The watched files are read again once a burst of changes to them has settled, not
// on the GUI thread at each change; a file replaced by rename is still watched.
TEST(AgentManagerHookActions, ABurstOfToolFileChangesIsReadOnceAfterItSettles)
{
    ManualScheduler scheduler;
    CodexKimiManager f(&scheduler);
    AgentManager& manager = *f.manager;
    manager.installToolHooks("codex");
    ASSERT_TRUE(manager.hooksInstalled("codex"));
    const QByteArray hooked = f.home.read(".codex/config.toml");
    const QString config = f.home.file(".codex/config.toml");
    manager.watchToolFiles(true);
    QSignalSpy changed(&manager, &AgentManager::toolsChanged);

    // A change has been seen once the refresh is due one settling delay from now.
    const auto seen = [&scheduler] {
        const std::chrono::milliseconds due = scheduler.monotonic() + AgentManager::kToolFilesSettling;
        for (QDeadlineTimer deadline(5000); !deadline.hasExpired() && scheduler.nextDue() != due;)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return scheduler.nextDue() == due;
    };
    f.home.write(".codex/config.toml", "model = \"x\"\n");
    ASSERT_TRUE(seen());
    scheduler.advance(AgentManager::kToolFilesSettling / 2);
    f.home.write(".codex/config.toml.tmp", hooked);
    ASSERT_TRUE(QFile::remove(config) && QFile::rename(config + ".tmp", config));
    ASSERT_TRUE(seen());
    scheduler.advance(AgentManager::kToolFilesSettling / 2);
    f.home.write(".codex/config.toml", "model = \"y\"\n");
    ASSERT_TRUE(seen()) << "the file renamed in is watched";

    scheduler.advance(AgentManager::kToolFilesSettling - std::chrono::milliseconds(1));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(manager.hooksInstalled("codex"));
    scheduler.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(changed.wait(10000)) << "read in the background";
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(manager.hooksInstalled("codex"));

    // Unwatched, a refresh still waiting is dropped.
    f.home.write(".codex/config.toml", hooked);
    ASSERT_TRUE(seen());
    manager.watchToolFiles(false);
    scheduler.advance(AgentManager::kToolFilesSettling);
    EXPECT_FALSE(manager.hooksInstalled("codex"));
}
