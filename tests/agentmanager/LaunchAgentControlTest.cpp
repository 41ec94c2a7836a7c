#include "agentmanager/AgentAlertText.h"
#include "agentmanager/AgentManager.h"
#include "agentmanager/BluetoothOwnerStore.h"
#include "agentmanager/CodexHookInstaller.h"
#include "foundation/FakeProcessRunner.h"
#include "foundation/ManualScheduler.h"
#include "foundation/SystemProcessRunner.h"
#include "foundation/UserDefaults.h"
#include "platform/SystemdUserServiceControl.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include "StubDaemon.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const QString kLaunchOwnerKey = QString::fromLatin1(BluetoothOwnerStore::kKey);

// A manager in a temporary home whose systemctl runs are recorded and scripted, on
// a manual clock. The application folder holds an executable agent unless told not to.
struct LaunchFixture {
    TempHome home;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};
    ManualScheduler scheduler;
    FakeProcessRunner runner;
    FakeProcessRunner shellRunner;  // the Codex command path check, kept apart
    SystemdUserServiceControl control{runner};
    QString socketPath = home.file("qivlet.sock");
    QString appDir = home.file("bin");

    explicit LaunchFixture(const char* owner = "agentDaemon", bool withAgent = true)
    {
        defaults->setString(kLaunchOwnerKey, QString::fromLatin1(owner));
        // Claude Code and Cursor are set up, so that their installers have nothing to
        // report; Kimi CLI is not on this machine, so it gets no hooks.
        home.write(".claude/settings.json", "{}");
        QDir().mkpath(home.file(".cursor"));
        if (withAgent)
            writeAgent(appDir);
        // A Codex command on the search path, so that its installer has nothing to report either.
        writeAgent(home.file("tools"));
        QFile::rename(home.file("tools/qivletconfig-agent"), home.file("tools/codex"));
    }

    void writeAgent(const QString& folder) const
    {
        QDir().mkpath(folder);
        QFile agent(QDir(folder).filePath("qivletconfig-agent"));
        agent.open(QIODevice::WriteOnly);
        agent.write("#!/bin/sh\n");
        agent.close();
        agent.setPermissions(agent.permissions() | QFileDevice::ExeOwner);
    }

    std::unique_ptr<AgentManager> manager(const QString& folder = {}, ServiceControl* service = nullptr)
    {
        AgentManager::Options options;
        options.socketPath = socketPath;
        options.defaults = defaults.get();
        options.applicationDir = folder.isEmpty() ? appDir : folder;
        options.scheduler = &scheduler;
        options.serviceControl = service ? service : &control;
        options.processRunner = &shellRunner;
        options.searchPath = home.file("tools");
        return std::make_unique<AgentManager>(options);
    }

    // The systemctl runs, less the looks at whether a user manager answers.
    QStringList runs() const
    {
        QStringList lines = runner.commandLines();
        lines.removeAll(QStringLiteral("systemctl --user show-environment"));
        return lines;
    }
    QString handStart() const { return appDir + QStringLiteral("/qivletconfig-agent --socket ") + socketPath; }

    static constexpr const char* kUnitFile = ".config/systemd/user/lab.morvu.qivletconfig.agent.service";
    QString unit() const { return home.file(kUnitFile); }
    QString logFile() const { return home.file(".local/state/QivletConfig/diagnostics/agent.log"); }
    // The command lines that one verb of the manager runs.
    static QStringList systemctl(const QString& verb)
    {
        const QString unitName = QStringLiteral(" lab.morvu.qivletconfig.agent.service");
        if (verb == QLatin1String("load"))
            return {"systemctl --user daemon-reload", "systemctl --user enable --now" + unitName};
        if (verb == QLatin1String("unload"))
            return {"systemctl --user disable --now" + unitName};
        return {"systemctl --user " + verb + unitName};
    }
    // The reload answers for the load; the start and everything else succeed unless told.
    void loadAnswers(ProcessRunner::Result load, ProcessRunner::Result start = FakeProcessRunner::success())
    {
        runner.setResponder([load, start](const ProcessRunner::Request& request) {
            const QString verb = request.arguments.value(1);
            return verb == QLatin1String("daemon-reload") ? load
                   : verb == QLatin1String("start")       ? start
                                                          : FakeProcessRunner::success();
        });
    }
};

QString m3(const LaunchFixture& f)
{
    return QStringLiteral("systemctl --user enable --now 已执行。若数秒后未显示「运行中」，请查看日志 ") + f.logFile()
           + QStringLiteral("。");
}

// The load failed at install: one sentence, the tool's words in the details.
QString m2(const LaunchFixture& f)
{
    return QStringLiteral("Agent 的 systemd 用户单元已写好，但 systemctl --user 没能启动它（输出见「详情」）：可先点「卸载」再装，"
                          "或在终端运行 ")
           + f.handStart() + QStringLiteral(" 手动启动。");
}

// What the Kimi CLI installer reports on a machine without a patchable Kimi CLI, as
// the alert shows it (plain, without the installer's emphasis marks).
QString kimiNote()
{
    LaunchFixture f;
    const auto manager = f.manager();
    manager->installToolHooks(QStringLiteral("kimi"));
    return manager->agentUserAlertText();
}

// What the Codex installer reports after the others succeed: its sentence on trusting
// the hooks once.
QString codexNote()
{
    LaunchFixture f;
    const auto manager = f.manager();
    manager->installToolHooks(QStringLiteral("codex"));
    return manager->agentUserAlertText();
}

}  // namespace

TEST(LaunchAgentControl, TheServiceIsTheUnitAloneAndInstalledFollowsIt)
{
    LaunchFixture f;
    const auto manager = f.manager();
    EXPECT_EQ(manager->serviceFilePath(), f.unit());
    EXPECT_FALSE(manager->isInstalled());
    ASSERT_TRUE(manager->writeServiceDefinition());
    EXPECT_EQ(f.home.read(LaunchFixture::kUnitFile), SystemdUserServiceControl::unitText(manager->launchJob()).toUtf8());
    manager->refresh();
    EXPECT_TRUE(manager->isInstalled());
    // No launch-agent file, nor anything else under ~/Library.
    EXPECT_FALSE(f.home.exists("Library"));
    QFile::remove(f.unit());
    manager->refresh();
    EXPECT_FALSE(manager->isInstalled());

    // A folder where the unit goes installs nothing, is told of, and is left alone.
    ASSERT_TRUE(QDir().mkpath(f.unit()));
    manager->refresh();
    EXPECT_FALSE(manager->isInstalled());
    EXPECT_FALSE(manager->writeServiceDefinition());
    EXPECT_EQ(manager->agentUserAlert(),
              "Agent 的 systemd 用户单元 " + f.unit()
                  + " 的位置上不是文件（例如是一个文件夹），Agent 没有安装，也装不上：确认它没用就移走，再点「安装并启用」。");
    EXPECT_TRUE(QFileInfo(f.unit()).isDir());
}

// An install's alert is one sentence naming the tools that got their hooks and those
// that did not; each tool's report is one line of the details, without markup.
TEST(AgentAlertText, AnInstallIsOneSentenceAndEachToolOneLine)
{
    using AgentAlertText::HookOutcome;
    const QList<HookOutcome> mixed{{"Claude Code", "", true},
                                   {"Codex", "Codex Hooks 已写入 `~/.codex/config.toml`。\n\n**安装完成**。请重启 Codex。", true},
                                   {"Kimi CLI", "", false}};
    EXPECT_EQ(AgentAlertText::hookLines(mixed),
              "Claude Code：Hook 已安装。\nCodex：Codex Hooks 已写入 ~/.codex/config.toml。 安装完成。请重启 Codex。\nKimi CLI：Hook 未安装。");
    const struct {
        bool daemonEnabled;
        QList<HookOutcome> hooks;
        const char* installed;
        const char* afterFailure;
    } cases[] = {
        {true, mixed, "已安装并启用守护进程，并为 Claude Code、Codex 安装了 Hook；Kimi CLI 的 Hook 没有装上（各工具的结果见「详情」）。",
         "已照常为 Claude Code、Codex 安装了 Hook；Kimi CLI 的 Hook 没有装上（见「详情」）。"},
        {false, {{"Cursor", "", false}}, "已安装守护进程；Cursor 的 Hook 没有装上（各工具的结果见「详情」）。",
         "Cursor 的 Hook 没有装上（见「详情」）。"},
        {true, {}, "已安装并启用守护进程。", ""},
        // Codex runs no hook it has not trusted: the sentence names the one step left.
        {false, {{"Codex", "", true, true}, {"Cursor", "", true, true}, {"Kimi CLI", "", false, true}},
         "已安装守护进程，并为 Codex、Cursor 安装了 Hook；Kimi CLI 的 Hook 没有装上（各工具的结果见「详情」；Codex、Cursor 要先信任一次这些 Hook 才会运行：重启它，在“Hooks need review”中选“Trust all and continue”）。",
         "已照常为 Codex、Cursor 安装了 Hook；Kimi CLI 的 Hook 没有装上（见「详情」；Codex、Cursor 要先信任一次这些 Hook 才会运行：重启它，在“Hooks need review”中选“Trust all and continue”）。"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AgentAlertText::installed(c.daemonEnabled, c.hooks), QString::fromUtf8(c.installed));
        EXPECT_EQ(AgentAlertText::hooksAfterFailure(c.hooks), QString::fromUtf8(c.afterFailure));
    }
}

TEST(LaunchAgentControl, InstallLoadsOnlyForTheDaemonAndReportsOnce)
{
    struct Case {
        const char* name;
        const char* owner;
        ProcessRunner::Result load;
        bool unitExisted;
        QStringList verbs;
        QString alert;  // "%m3" stands for the load's note, "%m2" for its failure
        QString details;
    };
    // One sentence says what the install did; the details hold what the service tool
    // said ("%m2" its failure, "%m3" the load's note) and one line per tool ("%h").
    // Only the Codex installer (trust the hooks once) and the Kimi CLI installer (no
    // Kimi CLI to patch) have a note here.
    const QString kimi = kimiNote();
    ASSERT_FALSE(kimi.isEmpty());
    const QString hooks = "Claude Code：Hook 已安装。\nCursor：Hook 已安装。\nCodex：" + codexNote().simplified() + "\nKimi CLI："
                          + kimi.simplified();
    const QString installedOnly = "已安装守护进程，并为 Claude Code、Cursor、Codex 安装了 Hook（各工具的结果见「详情」；Codex 要先信任一次这些 Hook 才会运行：重启它，在“Hooks need review”中选“Trust all and continue”）。";
    const QString enabled = "已安装并启用守护进程，并为 Claude Code、Cursor、Codex 安装了 Hook（各工具的结果见「详情」；Codex 要先信任一次这些 Hook 才会运行：重启它，在“Hooks need review”中选“Trust all and continue”）。";
    const QString failed = "%m2已照常为 Claude Code、Cursor、Codex 安装了 Hook（见「详情」；Codex 要先信任一次这些 Hook 才会运行：重启它，在“Hooks need review”中选“Trust all and continue”）。";
    const Case cases[] = {
        {"studio owner", "qivletStudio", FakeProcessRunner::success(), false, {}, installedOnly, "%h"},
        {"studio owner, earlier unit", "qivletStudio", FakeProcessRunner::success(), true, {"stop"}, installedOnly, "%h"},
        {"daemon owner", "agentDaemon", FakeProcessRunner::success(), false, {"load"}, enabled, "%m3\n\n%h"},
        {"loaded before", "agentDaemon", FakeProcessRunner::failure(37, "Load failed: 5: Already LOADED\n"), true,
         {"stop", "daemon-reload"}, enabled, "%m3\n\n%h"},
        {"fails silently", "agentDaemon", FakeProcessRunner::failure(5), false, {"daemon-reload"}, failed,
         "systemctl --user enable --now：\n（无输出）\n\n%h"},
        {"the reload fails", "agentDaemon",
         FakeProcessRunner::failure(1, "Reload daemon failed: Process org.freedesktop.systemd1 exited with status 1\n"), false,
         {"daemon-reload"}, failed,
         "systemctl --user enable --now：\nReload daemon failed: Process org.freedesktop.systemd1 exited with status 1\n\n%h"},
    };
    const auto filled = [&](const LaunchFixture& f, QString text) {
        return text.replace("%m3", m3(f)).replace("%m2", m2(f)).replace("%h", hooks);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchFixture f(c.owner);
        if (c.unitExisted)
            f.home.write(LaunchFixture::kUnitFile, "old");
        f.loadAnswers(c.load);
        const auto manager = f.manager();
        manager->install();
        QStringList expected;
        for (const QString& verb : c.verbs)
            expected << (verb == "daemon-reload" ? QStringList{"systemctl --user daemon-reload"} : LaunchFixture::systemctl(verb));
        EXPECT_EQ(f.runs(), expected);
        EXPECT_EQ(manager->agentUserAlertText(), filled(f, c.alert));
        EXPECT_FALSE(manager->agentUserAlertText().contains('\n')) << "one sentence";
        EXPECT_EQ(manager->agentUserAlertDetails(), filled(f, c.details));
        EXPECT_EQ(f.home.read(LaunchFixture::kUnitFile), SystemdUserServiceControl::unitText(manager->launchJob()).toUtf8());
        EXPECT_FALSE(f.home.exists("Library"));
        EXPECT_TRUE(manager->isInstalled());
        EXPECT_TRUE(manager->hooksInstalled("claude"));
        EXPECT_TRUE(manager->hooksInstalled("cursor"));
        EXPECT_TRUE(manager->hooksInstalled("codex"));
        EXPECT_FALSE(manager->hooksInstalled("kimi")) << "no Kimi CLI here";
        EXPECT_FALSE(manager->isAgentOperationInProgress());
    }
}

TEST(LaunchAgentControl, InstallNotesFollowTheLoadFailure)
{
    LaunchFixture f;
    QDir(f.home.file(".claude")).removeRecursively();  // no Claude Code at all
    f.loadAnswers(FakeProcessRunner::failure(5, "bad"));
    const auto manager = f.manager();
    manager->install();
    const QString claude =
        QStringLiteral("Claude Hooks：未找到 Claude Code（没有 ~/.claude 文件夹，也没有 claude 命令），已跳过；装好 Claude Code 后再安装它的 Hook 即可。");
    const QString hooks = "Claude Code：" + claude + "\nCursor：Hook 已安装。\nCodex：" + codexNote().simplified() + "\nKimi CLI："
                          + kimiNote().simplified();
    // The tool that got no hooks is named in the sentence, its reason in the details.
    EXPECT_EQ(manager->agentUserAlert(),
              m2(f) + "已照常为 Cursor、Codex 安装了 Hook（见「详情」；Codex 要先信任一次这些 Hook 才会运行：重启它，在“Hooks need review”中选“Trust all and continue”）。");
    EXPECT_EQ(manager->agentUserAlertDetails(), "systemctl --user enable --now：\nbad\n\n" + hooks);

    f.defaults->setString(kLaunchOwnerKey, "qivletStudio");
    const auto studio = f.manager();
    studio->install();
    EXPECT_EQ(studio->agentUserAlert(),
              "已安装守护进程，并为 Cursor、Codex 安装了 Hook（各工具的结果见「详情」；Codex 要先信任一次这些 Hook 才会运行：重启它，在“Hooks need review”中选“Trust all and continue”）。");
    // The hooks are current already: left as they are, and said so.
    EXPECT_EQ(studio->agentUserAlertDetails(), "Claude Code：" + claude + "\nCursor：Hook 已是最新，未改动。\nCodex：Hook 已是最新，未改动；"
                                                   + CodexHookInstaller::trustOnceText() + "\nKimi CLI：" + kimiNote().simplified());
}

TEST(LaunchAgentControl, InstallStopsEarlyWithoutTheAgentOrTheFolder)
{
    {
        LaunchFixture f("agentDaemon", false);
        const auto manager = f.manager();
        manager->install();
        EXPECT_EQ(manager->agentUserAlert(),
                  "安装目录里没有可执行的 qivletconfig-agent（应在 QivletConfig 旁边）。"
                  "请确认安装时带上了这个程序；仅有主程序时无法安装守护进程。");
        EXPECT_FALSE(QFile::exists(f.unit()));
        EXPECT_FALSE(f.home.exists(".cursor/hooks.json"));
        EXPECT_TRUE(f.runs().isEmpty());
        EXPECT_FALSE(manager->isAgentOperationInProgress());
    }
    {
        LaunchFixture f;
        f.home.write(".config/systemd", "a file where the folder should be");
        const auto manager = f.manager();
        manager->install();
        ASSERT_TRUE(manager->agentUserAlert());
        const QString alert = *manager->agentUserAlert();
        EXPECT_EQ(alert, "没能写入 Agent 的 systemd 用户单元 " + f.unit() + "（原因见「详情」）：请检查这个目录是否可写。");
        EXPECT_TRUE(manager->agentUserAlertDetails().endsWith("Not a directory")) << manager->agentUserAlertDetails().toStdString();
        EXPECT_TRUE(f.runs().isEmpty());
        EXPECT_FALSE(f.home.exists(".cursor/hooks.json"));
        EXPECT_FALSE(manager->isAgentOperationInProgress());
    }
}

TEST(LaunchAgentControl, StartReportsAfterItsCheck)
{
    // The socket in use and the daemon's log, never the Bluetooth stack: a unit that
    // did not come up is the service manager's business.
    const QString notRunning = QStringLiteral("已请 systemctl --user 启动守护进程，但 %sock 上还没有它的回应："
                                              "systemctl --user 的输出见「详情」，守护进程自己的日志在 %log。");
    struct Case {
        const char* name;
        ProcessRunner::Result load;
        ProcessRunner::Result start;
        bool daemonUp;
        std::optional<QString> alert;  // "%log" stands for the log file, "%sock" for the socket
        QString details;
    };
    const Case cases[] = {
        {"all well", FakeProcessRunner::success(), FakeProcessRunner::success(), true, std::nullopt, {}},
        {"loaded before", FakeProcessRunner::failure(1, "already loaded"), FakeProcessRunner::success(), true, std::nullopt, {}},
        {"running, start failed", FakeProcessRunner::failure(1, "already loaded"), FakeProcessRunner::failure(3, "no such job"),
         true, QStringLiteral("守护进程已在运行；systemctl --user 另有提示，见「详情」。"),
         "systemctl --user enable --now：\nalready loaded\n\nsystemctl --user start：\nno such job"},
        {"not running", FakeProcessRunner::success(), FakeProcessRunner::success(), false, notRunning,
         "systemctl --user enable --now：\n（无输出）\n\nsystemctl --user start：\n（无输出）"},
        {"not running, both failed", FakeProcessRunner::failure(1, "Failed to connect to bus"), FakeProcessRunner::failure(3),
         false, notRunning, "systemctl --user enable --now：\nFailed to connect to bus\n\nsystemctl --user start：\n（无输出）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchFixture f;
        const auto manager = f.manager();
        ASSERT_TRUE(manager->writeServiceDefinition());
        manager->refresh();
        f.loadAnswers(c.load, c.start);
        std::unique_ptr<StubDaemon> daemon;
        if (c.daemonUp)
            daemon = std::make_unique<StubDaemon>(f.socketPath, QByteArray("{\"ok\":true}\n"));
        manager->start();
        const QStringList load = c.load.succeeded() ? LaunchFixture::systemctl("load") : QStringList{"systemctl --user daemon-reload"};
        EXPECT_EQ(f.runs(), load + LaunchFixture::systemctl("start"));
        EXPECT_TRUE(manager->isAgentOperationInProgress());
        f.scheduler.advance(1249ms);
        EXPECT_TRUE(manager->isAgentOperationInProgress());
        EXPECT_FALSE(manager->hasAgentUserAlert());
        f.scheduler.advance(1ms);
        EXPECT_FALSE(manager->isAgentOperationInProgress());
        EXPECT_EQ(manager->isRunning(), c.daemonUp);
        std::optional<QString> expected = c.alert;
        if (expected)
            expected->replace("%log", f.logFile()).replace("%sock", f.socketPath);
        EXPECT_EQ(manager->agentUserAlert(), expected);
        EXPECT_EQ(manager->agentUserAlertDetails(), c.details);
    }
}

TEST(LaunchAgentControl, InstallStaysInProgressWhileTheToolRuns)
{
    LaunchFixture f;
    f.runner.setDuration(&f.scheduler, 2000ms);  // each run answers two seconds later
    const auto manager = f.manager();

    manager->install();
    EXPECT_TRUE(manager->isAgentOperationInProgress());
    EXPECT_FALSE(manager->hasAgentUserAlert());
    // First the look at whether a user manager answers, then the reload.
    EXPECT_TRUE(f.runs().isEmpty());
    f.scheduler.advance(2000ms);
    EXPECT_EQ(f.runs(), QStringList{"systemctl --user daemon-reload"});
    f.scheduler.advance(2000ms);
    EXPECT_EQ(f.runs().value(1), "systemctl --user enable --now lab.morvu.qivletconfig.agent.service");
    EXPECT_TRUE(manager->isAgentOperationInProgress());
    EXPECT_FALSE(manager->hasAgentUserAlert());
    f.scheduler.advance(2000ms);
    EXPECT_FALSE(manager->isAgentOperationInProgress());
    EXPECT_TRUE(manager->agentUserAlertText().startsWith("已安装并启用守护进程")) << manager->agentUserAlertText().toStdString();
    EXPECT_TRUE(manager->agentUserAlertDetails().startsWith(m3(f)));
}

TEST(LaunchAgentControl, EventsKeepFlowingWhileSystemctlTakesThreeSeconds)
{
    // A real run of a slow stand-in systemctl, first on PATH: its reload takes 3 s.
    LaunchFixture f;
    f.home.write("slow/systemctl", "#!/bin/sh\n[ \"$2\" = daemon-reload ] && sleep 3\nexit 0\n");
    QFile::setPermissions(f.home.file("slow/systemctl"), QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(f.home.file("slow")) + ':' + path);
    SystemProcessRunner runner;  // timed on the real scheduler
    SystemdUserServiceControl systemd(runner);
    const auto manager = f.manager({}, &systemd);

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(50);
    manager->install();
    EXPECT_TRUE(manager->isAgentOperationInProgress());
    EXPECT_FALSE(manager->hasAgentUserAlert());
    EXPECT_TRUE(waitUntil([&] { return !manager->isAgentOperationInProgress(); }));
    qputenv("PATH", path);
    EXPECT_GE(ticks, 10) << "the timer fired while systemctl ran";
    EXPECT_TRUE(manager->agentUserAlertText().startsWith("已安装并启用守护进程")) << manager->agentUserAlertText().toStdString();
    EXPECT_TRUE(manager->agentUserAlertDetails().startsWith(m3(f)));
}

TEST(LaunchAgentControl, StartRewritesTheUnitOfAMovedApplicationAndNeedsAnInstall)
{
    LaunchFixture f;
    const auto manager = f.manager();
    manager->start();
    EXPECT_EQ(manager->agentUserAlert(), "尚未安装 Agent 的 systemd 用户单元。请先点「安装并启用」。");
    EXPECT_TRUE(f.runs().isEmpty());

    // Installed from elsewhere: the unit is stopped, the stale socket deleted, the unit rewritten.
    const QString oldFolder = f.home.file("old place");
    f.writeAgent(oldFolder);
    ASSERT_TRUE(f.manager(oldFolder)->writeServiceDefinition());
    f.home.write("qivlet.sock", "left behind");
    manager->refresh();
    manager->start();
    EXPECT_EQ(f.runs(),
              LaunchFixture::systemctl("stop") + LaunchFixture::systemctl("load") + LaunchFixture::systemctl("start"));
    EXPECT_FALSE(QFile::exists(f.socketPath));
    EXPECT_TRUE(f.home.read(LaunchFixture::kUnitFile).contains(("ExecStart=\"" + f.appDir + "/qivletconfig-agent\"").toUtf8()));
}

// The stop ends the unit's daemon and keeps it enabled for the next login. A socket
// that nobody answers on goes; one that a daemon the unit did not start answers on
// stays, and the user is told that this daemon goes on.
TEST(LaunchAgentControl, StopStopsTheUnitAndLeavesALiveDaemonsSocket)
{
    LaunchFixture f;
    const auto manager = f.manager();
    ASSERT_TRUE(manager->writeServiceDefinition());
    f.home.write("qivlet.sock", "left behind");
    manager->refresh();
    manager->stop();
    EXPECT_EQ(f.runs(), LaunchFixture::systemctl("stop"));
    EXPECT_FALSE(QFile::exists(f.socketPath));
    f.scheduler.advance(1000ms);
    EXPECT_TRUE(manager->isInstalled());
    EXPECT_FALSE(manager->hasAgentUserAlert());

    StubDaemon daemon(f.socketPath, QByteArray("{}\n"));
    manager->refresh();
    ASSERT_TRUE(manager->isRunning());
    f.runner.clear();
    manager->stop();
    EXPECT_EQ(f.runs(), LaunchFixture::systemctl("stop"));
    EXPECT_TRUE(QFile::exists(f.socketPath)) << "a live daemon's socket is never removed";
    EXPECT_TRUE(manager->agentUserAlertText().startsWith("已停止 Agent 的 systemd 用户单元，但 " + f.socketPath))
        << manager->agentUserAlertText().toStdString();
    f.scheduler.advance(1000ms);
    EXPECT_TRUE(manager->isRunning());
    EXPECT_TRUE(manager->isInstalled());
}

TEST(LaunchAgentControl, UninstallRemovesEverythingAndLeavesTheToolsManual)
{
    LaunchFixture f;
    const auto manager = f.manager();
    manager->install();
    f.home.write(".claude/hooks/qivlet-state.sh", "#!/bin/sh\n");
    f.home.write("qivlet.sock", "left behind");
    // What the hook command's automatic lever left: a relaxed CLI configuration with
    // the user's copy beside it, and a permissions file that was not there before.
    f.home.write(".cursor/cli-config.json", "{\"approvalMode\": \"auto\"}");
    f.home.write(".cursor/cli-config.json.qivlet.lever0.bak", "{\"user\": true}");
    f.home.write(".cursor/permissions.json", "{\"allow\": [\"*\"]}");
    f.home.write(".cursor/.qivlet_had_no_permissions_json", "");
    // And Codex and Kimi CLI set to approve on their own.
    f.home.write(".codex/config.toml", "approval_policy = \"never\"\nmodel = \"m\"\n");
    f.home.write(".kimi/config.toml", "default_yolo = true\n");
    f.home.write(".kimi/config.toml.qivlet.lever0.bak", "");
    f.runner.clear();

    manager->uninstall(nullptr);
    EXPECT_EQ(f.runs(), LaunchFixture::systemctl("unload") + QStringList{"systemctl --user daemon-reload"});
    EXPECT_FALSE(QFile::exists(f.unit()));
    EXPECT_FALSE(f.home.exists(".claude/hooks/qivlet-state.sh"));
    EXPECT_FALSE(QFile::exists(f.socketPath));
    EXPECT_FALSE(manager->hooksInstalled());
    EXPECT_FALSE(manager->isInstalled());
    EXPECT_EQ(f.home.read(".cursor/cli-config.json"), "{\"user\": true}");
    EXPECT_FALSE(f.home.exists(".cursor/cli-config.json.qivlet.lever0.bak"));
    EXPECT_FALSE(f.home.exists(".cursor/permissions.json"));
    EXPECT_FALSE(f.home.exists(".cursor/.qivlet_had_no_permissions_json"));
    EXPECT_TRUE(f.home.read(".codex/config.toml").startsWith("approval_policy = \"on-request\"\n"));
    EXPECT_TRUE(f.home.read(".kimi/config.toml").startsWith("default_yolo = false"));
    EXPECT_FALSE(f.home.exists(".kimi/config.toml.qivlet.lever0.bak"));
    EXPECT_EQ(manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::qivletStudio);
    EXPECT_EQ(f.defaults->string(kLaunchOwnerKey), "qivletStudio");
    EXPECT_TRUE(manager->agentUserAlert()->startsWith("已安装并启用守护进程"));  // the uninstall itself says nothing

    // Without any file the unload still runs; nothing fails outward.
    f.runner.clear();
    manager->uninstall(nullptr);
    EXPECT_EQ(f.runs(), LaunchFixture::systemctl("unload"));
}

// Where no user instance of systemd answers, nothing is written that would read as
// installed and never run: the page knows at once, every operation says so in one
// sentence that names the socket in use and the way to run the daemon by hand, and
// the tool's words are only in the details.
TEST(LaunchAgentControl, WithoutAUserManagerNoUnitIsInstalledAndEveryOperationSaysWhatRunsTheDaemon)
{
    const QString kimi = kimiNote();
    const QString codex = codexNote();
    LaunchFixture f;
    const QByteArray noBus = "Failed to connect to bus: No medium found\n";
    f.runner.setResponder([noBus](const ProcessRunner::Request&) { return FakeProcessRunner::failure(1, noBus); });
    const auto manager = f.manager();
    const QString sentence = QStringLiteral("这个会话没有用户级的服务管理器（systemctl --user 连不上），守护进程不能作为服务安装或启动："
                                            "请在终端运行 ")
                             + f.handStart() + QStringLiteral(" 手动启动它（scripts/run 就是这样做的），或换到带 systemd 的会话再试。");
    EXPECT_EQ(manager->serviceManagerProblem(), sentence) << "known before any press";
    const QString details = QStringLiteral("systemctl --user：\nFailed to connect to bus: No medium found");
    const auto saysItPlainly = [&](const char* what, const QString& hookLines = {}) {
        SCOPED_TRACE(what);
        const QString alert = manager->agentUserAlertText();
        EXPECT_TRUE(alert.startsWith(sentence)) << alert.toStdString();
        EXPECT_TRUE(alert.contains(f.socketPath));
        EXPECT_FALSE(alert.contains(QStringLiteral("BlueZ")));
        EXPECT_FALSE(alert.contains(QStringLiteral("**")));
        EXPECT_FALSE(alert.contains(QStringLiteral("No medium"))) << "the tool's words are in the details";
        EXPECT_EQ(manager->agentUserAlertDetails(), hookLines.isEmpty() ? details : details + "\n\n" + hookLines);
        EXPECT_FALSE(manager->agentUserAlertText().contains('\n')) << "one sentence";
        EXPECT_FALSE(manager->isAgentOperationInProgress());
    };

    manager->install();
    saysItPlainly("install", "Claude Code：Hook 已安装。\nCursor：Hook 已安装。\nCodex：" + codex.simplified() + "\nKimi CLI：" + kimi.simplified());
    EXPECT_EQ(manager->agentUserAlertText(), sentence + "已照常为 Claude Code、Cursor、Codex 安装了 Hook（见「详情」；Codex 要先信任一次这些 Hook 才会运行：重启它，在“Hooks need review”中选“Trust all and continue”）。");
    EXPECT_TRUE(f.runs().isEmpty()) << "no unit to reload or enable";
    EXPECT_FALSE(QFile::exists(f.unit()));
    EXPECT_FALSE(manager->isInstalled());
    EXPECT_TRUE(manager->hooksInstalled("claude") && manager->hooksInstalled("cursor") && manager->hooksInstalled("codex"))
        << "the hooks serve a daemon started by hand";

    // A unit left from a session that had a manager: start and stop say the same.
    ASSERT_TRUE(manager->writeServiceDefinition());
    manager->refresh();
    manager->dismissAgentUserAlert();
    manager->start();
    saysItPlainly("start");
    EXPECT_TRUE(f.runs().isEmpty());
    manager->dismissAgentUserAlert();
    manager->stop();
    saysItPlainly("stop");

    // With a daemon started by hand on the socket, the install says that it serves.
    QFile::remove(f.unit());
    StubDaemon daemon(f.socketPath, QByteArray("{}\n"));
    manager->refresh();
    manager->install();
    EXPECT_TRUE(manager->agentUserAlertText().startsWith(
        "这个会话没有用户级的服务管理器（systemctl --user 连不上），守护进程不会随登录自动启动；现在由 " + f.socketPath
        + " 上手动启动的守护进程接手。"))
        << manager->agentUserAlertText().toStdString();
    EXPECT_FALSE(manager->isInstalled());
}

// Failures of a manager that answers are one sentence too, the tool's words in the details.
TEST(LaunchAgentControl, AStopOrUninstallTheManagerRefusesIsSaidInOneSentence)
{
    LaunchFixture f;
    const auto manager = f.manager();
    ASSERT_TRUE(manager->writeServiceDefinition());
    manager->refresh();
    f.runner.setResponder([](const ProcessRunner::Request& request) {
        return request.arguments.value(1) == QLatin1String("show-environment") ? FakeProcessRunner::success()
                                                                                : FakeProcessRunner::failure(1, "Access denied");
    });
    manager->stop();
    EXPECT_EQ(manager->agentUserAlertText(), "systemctl --user 没能停止 Agent 的 systemd 用户单元（输出见「详情」）。");
    EXPECT_EQ(manager->agentUserAlertDetails(), "systemctl --user stop：\nAccess denied");
    manager->dismissAgentUserAlert();
    EXPECT_TRUE(manager->agentUserAlertDetails().isEmpty()) << "the details go with their alert";

    manager->uninstall(nullptr);
    EXPECT_FALSE(QFile::exists(f.unit()));
    EXPECT_EQ(manager->agentUserAlertText(),
              "单元文件与各工具的 Hook 已删除，但 systemctl --user 没能停用 Agent 的 systemd 用户单元（输出见「详情」）。");
    EXPECT_EQ(manager->agentUserAlertDetails(), "systemctl --user disable --now：\nAccess denied");
}

// Where no service manager runs the daemon, "卸载" still takes every tool's hooks out.
TEST(LaunchAgentControl, WithoutAUserManagerTheUninstallStillRemovesEveryHook)
{
    LaunchFixture f;
    f.runner.setResponder([](const ProcessRunner::Request&) { return FakeProcessRunner::failure(1, "Failed to connect to bus\n"); });
    const auto manager = f.manager();
    manager->install();
    ASSERT_TRUE(manager->hooksInstalled("claude") && manager->hooksInstalled("cursor") && manager->hooksInstalled("codex"));
    ASSERT_FALSE(manager->isInstalled());
    manager->dismissAgentUserAlert();
    manager->uninstall(nullptr);
    EXPECT_FALSE(manager->hooksInstalled());
    EXPECT_FALSE(f.home.read(".claude/settings.json").contains("qivletconfig-agent"));
    EXPECT_FALSE(f.home.read(".cursor/hooks.json").contains("qivletconfig-agent"));
    EXPECT_FALSE(f.home.read(".codex/config.toml").contains("Qivlet Codex Hooks"));
    EXPECT_FALSE(manager->hasAgentUserAlert()) << "nothing ran as a unit: nothing to say";
}

// A socket path held by another user's file is named, with what to do, in place of
// a command to start the daemon by hand that would only fail again.
TEST(LaunchAgentControl, ASocketPathHeldByAnotherUserIsNamed)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "a file of another user needs root";
    LaunchFixture f;
    f.runner.setResponder([](const ProcessRunner::Request&) { return FakeProcessRunner::failure(1, "Failed to connect to bus\n"); });
    f.home.write("qivlet.sock", "");
    ASSERT_EQ(::chown(QFile::encodeName(f.socketPath).constData(), 65534, 65534), 0);
    const auto manager = f.manager();
    EXPECT_EQ(manager->socketProblem(),
              f.socketPath + " 被另一个用户（uid 65534）占用：本用户的守护进程不能在这里监听，手动启动也会失败。"
                             "请在 AI 工具启动时所在的登录环境里（例如 shell 的配置文件 ~/.profile）用环境变量 QIVLET_AGENT_SOCKET 另选一条路径"
                             "（例如 QIVLET_AGENT_SOCKET=$XDG_RUNTIME_DIR/qivlet.sock），再从这个环境重新打开 Qivlet Studio 和 AI 工具，"
                             "或请那位用户停掉他的守护进程。");
    EXPECT_EQ(manager->serviceManagerProblem(), manager->socketProblem());
    manager->install();
    EXPECT_TRUE(manager->agentUserAlertText().startsWith(manager->socketProblem())) << manager->agentUserAlertText().toStdString();
    EXPECT_FALSE(manager->agentUserAlertText().contains(" --socket ")) << "no hand-start command that cannot work";
    EXPECT_TRUE(f.home.exists("qivlet.sock")) << "another user's file is never removed";
}
