#include "app/agent/QivletAgentStatusPaneModel.h"
#include "foundation/NotificationCenter.h"
#include "navigation/PendingStudioSelection.h"
#include "navigation/StudioNavigationRouter.h"

#include "RecordingAgentLinkControl.h"
#include "keyboard/SimulatedLink.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QFile>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Owner = BluetoothConnectionOwner;

// The pane's model on a recording agent link; navigation posts go to a centre of
// the test's own.
class AgentStatusPaneModelTest : public ::testing::Test {
protected:
    AgentStatusPaneModelTest()
    {
        StudioNavigationRouter::setCenter(&center);
        QObject::connect(&center, &NotificationCenter::posted, [this](const QString& name, const QVariantMap& info) {
            QStringList pairs;
            for (auto it = info.begin(); it != info.end(); ++it)
                pairs << it.key() + "=" + it.value().toString()
                             + (it.value().typeId() == QMetaType::Bool ? "(bool)" : "");
            posts << name + " " + pairs.join(",");
        });
        QObject::connect(&center, &NotificationCenter::posted, [this] { control.calls << "post"; });
        PendingStudioSelection::clear();
    }
    ~AgentStatusPaneModelTest() override
    {
        StudioNavigationRouter::setCenter(nullptr);
        PendingStudioSelection::clear();
    }

    void setState(bool installed, bool running, Owner owner)
    {
        control.installed = installed;
        control.running = running;
        control.owner = owner;
        control.publish();
    }

    NotificationCenter center;
    RecordingAgentLinkControl control;
    QivletAgentStatusPaneModel model{&control, nullptr};
    QStringList posts;
};

// While the keyboard may still play the reject key it shipped with (which picks
// Claude Code's auto mode), the linkage does not read ready, and says why.
TEST_F(AgentStatusPaneModelTest, AKeyboardThatMayStillHoldItsShippedRejectKeyDoesNotReadReady)
{
    const QString keys = QStringLiteral("键盘里 Mode 1 的 Key3 可能还是出厂的 ↓↓↵……");
    control.claudeHooks = true;
    control.cursorThere = control.codexThere = control.kimiThere = false;
    control.agentBLEConnected = true;
    control.keysProblem = keys;
    setState(true, true, Owner::agentDaemon);
    EXPECT_FALSE(model.isLinkageReady());
    EXPECT_EQ(model.readinessTitle(), "未就绪");
    EXPECT_EQ(model.readinessDetail(), keys);
    setState(true, true, Owner::qivletStudio);
    EXPECT_EQ(model.readinessDetail(), QStringLiteral("蓝牙未交给 Agent · ") + keys);

    control.keysProblem.clear();
    setState(true, true, Owner::agentDaemon);
    EXPECT_TRUE(model.isLinkageReady());
}

TEST_F(AgentStatusPaneModelTest, ReadinessDetailFollowsInstalledRunningOwnerAndHooks)
{
    struct Case {
        bool installed, running;
        Owner owner;
        bool cursorHook;
        bool holds;      // the daemon is connected to the keyboard
        bool unitless;   // no user service manager answers
        bool ready;
        const char* detail;
    };
    const Owner app = Owner::qivletStudio, daemon = Owner::agentDaemon;
    const char* noManager = "这个会话没有用户级 systemd……";
    // Only Cursor is on this machine.
    control.claudeThere = control.codexThere = control.kimiThere = false;
    const Case cases[] = {
        {false, false, daemon, false, false, false, false, "未安装守护进程 · Cursor 还没有装 Hook"},
        {false, true, daemon, true, false, false, false, "未安装守护进程"},
        {false, true, app, false, false, false, false, "未安装守护进程 · 蓝牙未交给 Agent · Cursor 还没有装 Hook"},
        {false, false, app, false, false, false, false, "未安装守护进程 · 蓝牙未交给 Agent · Cursor 还没有装 Hook"},
        {true, false, daemon, false, false, false, false, "守护进程未运行 · Cursor 还没有装 Hook"},
        {true, false, app, true, false, false, false, "守护进程未运行 · 蓝牙未交给 Agent"},
        {true, true, app, false, false, false, false, "蓝牙未交给 Agent · Cursor 还没有装 Hook"},
        // Every tool on this machine counts: Cursor without hooks keeps it from ready.
        {true, true, daemon, false, true, false, false, "Cursor 还没有装 Hook"},
        {true, true, daemon, true, true, false, true, "守护进程运行中，蓝牙由 Agent 占用，Hook 已就绪。"},
        // Given the keyboard but not connected to it: never "由 Agent 占用".
        {true, true, daemon, true, false, false, true, "守护进程运行中，蓝牙已交给 Agent，但它还没连上键盘：请确认键盘已开机、就在附近。"},
        // No unit can run: what to do instead, alone, until a daemon started by hand answers.
        {false, false, daemon, false, false, true, false, noManager},
        {true, false, app, true, false, true, false, noManager},
        {false, true, app, true, false, true, false, "蓝牙未交给 Agent"},
        {false, true, daemon, true, true, true, true, "守护进程运行中，蓝牙由 Agent 占用，Hook 已就绪。"},
    };
    for (const Case& c : cases) {
        control.cursorHooks = c.cursorHook;
        control.agentBLEConnected = c.holds;
        control.serviceProblem = c.unitless ? QString::fromUtf8(noManager) : QString();
        setState(c.installed, c.running, c.owner);
        const QString label = QString::fromUtf8(c.detail);
        EXPECT_EQ(model.isLinkageReady(), c.ready) << label.toStdString();
        EXPECT_EQ(model.readinessTitle(), c.ready ? "已就绪" : "未就绪") << label.toStdString();
        EXPECT_EQ(model.readinessDetail(), label);
    }
    // No tool on this machine: ready, and the page says there is none to hook.
    control.cursorThere = false;
    control.agentBLEConnected = true;
    setState(true, true, daemon);
    EXPECT_TRUE(model.isLinkageReady());
    EXPECT_EQ(model.readinessDetail(), "守护与蓝牙已就绪。本机还没有 Claude Code、Cursor、Codex 或 Kimi CLI；装好其中一个，这里会提示为它安装 Hook。");
    // Before the tools' first reading is there, nothing is said of them: not ready, and why.
    control.read = false;
    control.publish();
    EXPECT_FALSE(model.isLinkageReady());
    EXPECT_EQ(model.readinessDetail(), "正在读取各 AI 工具的配置");
    control.read = true;
    control.cursorThere = true;
    control.agentBLEConnected = false;
    control.serviceProblem.clear();
    // The separator is a middle dot between blanks.
    setState(false, false, app);
    EXPECT_EQ(model.readinessDetail().mid(7, 3), QString::fromUtf8(" \u00B7 "));

    // A hand-over to the daemon that fell back: the application holds the keyboard,
    // and the page says so, whatever the stored owner.
    control.holder = app;
    setState(true, true, daemon);
    EXPECT_FALSE(model.isLinkageReady());
    EXPECT_EQ(model.readinessDetail(), "蓝牙未交给 Agent");
    EXPECT_EQ(model.ownerIndex(), 0);
    control.holder.reset();
}

namespace {

QStringList titles(const QVariantList& buttons)
{
    QStringList out;
    for (const QVariant& button : buttons)
        out << button.toMap().value("tool").toString() + ":" + button.toMap().value("title").toString();
    return out;
}

}  // namespace

// Any tool's hooks count; the buttons offer only tools on this machine, and say
// whether they install, renew an older block, or write the current one again.
TEST_F(AgentStatusPaneModelTest, HookButtonsOfferOnlyWhatApplies)
{
    setState(true, true, Owner::agentDaemon);
    EXPECT_FALSE(model.hasAnyHook());
    EXPECT_EQ(model.mainHookTool(), "cursor");
    EXPECT_EQ(model.mainHookTitle(), "安装 Cursor Hook");
    EXPECT_EQ(titles(model.otherHookButtons()), (QStringList{"claude:安装 Claude", "codex:安装 Codex", "kimi:安装 Kimi"}));
    EXPECT_TRUE(model.removeHookButtons().isEmpty());
    for (bool RecordingAgentLinkControl::*hook : {&RecordingAgentLinkControl::claudeHooks, &RecordingAgentLinkControl::cursorHooks,
                                                  &RecordingAgentLinkControl::codexHooks, &RecordingAgentLinkControl::kimiHooks}) {
        control.claudeHooks = control.cursorHooks = control.codexHooks = control.kimiHooks = false;
        control.*hook = true;
        EXPECT_TRUE(model.hasAnyHook());
    }
    control.claudeHooks = control.cursorHooks = control.codexHooks = control.kimiHooks = true;
    EXPECT_EQ(model.mainHookTitle(), "重装 Cursor Hook");
    EXPECT_EQ(titles(model.otherHookButtons()), (QStringList{"claude:重装 Claude", "codex:重装 Codex", "kimi:重装 Kimi"}));
    EXPECT_EQ(titles(model.removeHookButtons()),
              (QStringList{"claude:移除 Claude", "cursor:移除 Cursor", "codex:移除 Codex", "kimi:移除 Kimi"}));

    // No Cursor, no Kimi: the main button serves the first tool here, none is offered for an absent one.
    control.cursorThere = control.kimiThere = false;
    control.claudeHooks = control.codexHooks = false;
    EXPECT_EQ(model.mainHookTool(), "claude");
    EXPECT_EQ(model.mainHookTitle(), "安装 Claude Hook");
    EXPECT_EQ(titles(model.otherHookButtons()), QStringList{"codex:安装 Codex"});
    EXPECT_EQ(model.mainHookHint(), "其它 IDE 见高级设置");

    // An older block reads "更新"; a file its tool cannot read offers no install.
    AiToolStatus older{"claude", "Claude Code", "Claude", true, {HookState::older, "/h/.claude/settings.json", 3, {}, {}}, {}, {}};
    AiToolStatus broken{"codex", "Codex", "Codex", true, {HookState::unreadable, "/h/.codex/config.toml", 0, "坏了", {}}, {}, {}};
    control.toolList = QList<AiToolStatus>{older, broken};
    EXPECT_EQ(model.mainHookTitle(), "更新 Claude Hook");
    EXPECT_TRUE(model.otherHookButtons().isEmpty());
    EXPECT_EQ(model.hookFileProblem(), "Codex：坏了");

    // No tool at all: no button, and the hint says so.
    control.toolList = QList<AiToolStatus>{};
    EXPECT_EQ(model.mainHookTool(), "");
    EXPECT_EQ(model.mainHookTitle(), "");
    EXPECT_TRUE(model.otherHookButtons().isEmpty());
    EXPECT_EQ(model.mainHookHint(), "本机没有找到 Claude Code、Cursor、Codex 或 Kimi CLI。");
    control.toolList.reset();
}

TEST_F(AgentStatusPaneModelTest, EnableLinkageRefreshesThenTakesTheMissingSteps)
{
    struct Case {
        bool installed;
        Owner owner;
        bool running;
        bool unitless;  // no user service manager answers (the hooks are in)
        QStringList calls;
        bool keys = false;  // the keyboard may still play a key it shipped with
    };
    const QString handOver = "setBluetoothConnectionOwner:agentDaemon";
    // The hand-over loads and starts the daemon itself; a start is only for a daemon
    // that holds the keyboard already and is not running. A daemon that already runs
    // is handed Bluetooth in the same click as the install.
    const Case cases[] = {
        {false, Owner::qivletStudio, false, false, {"refresh", "install"}},
        {false, Owner::qivletStudio, true, false, {"refresh", "install", handOver}},
        {false, Owner::agentDaemon, true, false, {"refresh", "install"}},
        {true, Owner::qivletStudio, false, false, {"refresh", handOver}},
        {true, Owner::qivletStudio, true, false, {"refresh", handOver}},
        {true, Owner::agentDaemon, false, false, {"refresh", "start"}},
        {true, Owner::agentDaemon, true, false, {"refresh"}},
        // No unit can run: the install says what to do, until a daemon started by hand serves.
        {false, Owner::agentDaemon, false, true, {"refresh", "install"}},
        {false, Owner::qivletStudio, true, true, {"refresh", handOver}},
        {false, Owner::agentDaemon, true, true, {"refresh"}},
        // The keys are written before a hand-over (by the control); with the daemon
        // holding the keyboard, the control is asked to write them.
        {true, Owner::agentDaemon, true, false, {"refresh", "writeKeyboardKeys"}, true},
        {true, Owner::agentDaemon, false, false, {"refresh", "start", "writeKeyboardKeys"}, true},
        {true, Owner::qivletStudio, true, false, {"refresh", handOver}, true},
        {false, Owner::agentDaemon, true, false, {"refresh", "install", "writeKeyboardKeys"}, true},
        {false, Owner::qivletStudio, true, false, {"refresh", "install", handOver}, true},
        {false, Owner::qivletStudio, false, false, {"refresh", "install"}, true},
    };
    // Only Cursor is here, its hooks current.
    control.claudeThere = control.codexThere = control.kimiThere = false;
    control.cursorHooks = true;
    for (const Case& c : cases) {
        control.keysProblem = c.keys ? QStringLiteral("Key3") : QString();
        control.serviceProblem = c.unitless ? QStringLiteral("no manager") : QString();
        setState(c.installed, c.running, c.owner);
        control.calls.clear();
        model.enableLinkage();
        EXPECT_EQ(control.calls, c.calls) << c.installed << c.running << int(c.owner) << c.unitless;
    }
    // A tool here whose hooks are not current: the click brings every tool to current
    // first, whatever else it does, also with everything else in place.
    control.keysProblem.clear();
    control.codexThere = true;
    for (const auto& [owner, running, calls] :
         {std::tuple{Owner::agentDaemon, true, QStringList{"refresh", "bringToolsToCurrent"}},
          std::tuple{Owner::qivletStudio, true, QStringList{"refresh", "bringToolsToCurrent", handOver}},
          std::tuple{Owner::agentDaemon, false, QStringList{"refresh", "bringToolsToCurrent", "start"}}}) {
        setState(true, running, owner);
        control.calls.clear();
        model.enableLinkage();
        EXPECT_EQ(control.calls, calls) << int(owner) << running;
    }
    control.codexThere = false;
    control.serviceProblem.clear();
    control.keysProblem.clear();
    // The flags are read after the refresh: one that finds the daemon running starts nothing.
    setState(true, false, Owner::agentDaemon);
    control.onCall = [this](const QString& name) {
        if (name == "refresh")
            control.running = true;
    };
    control.calls.clear();
    model.enableLinkage();
    EXPECT_EQ(control.calls, (QStringList{"refresh"}));
    control.onCall = nullptr;

    // After a hand-over fell back, the linkage hands over again.
    control.holder = Owner::qivletStudio;
    setState(true, false, Owner::agentDaemon);
    control.calls.clear();
    model.enableLinkage();
    EXPECT_EQ(control.calls, (QStringList{"refresh", handOver}));
    control.holder.reset();
    control.codexThere = control.claudeThere = control.kimiThere = true;
    control.cursorHooks = false;
}

TEST_F(AgentStatusPaneModelTest, ButtonsAreDisabledWhileBusyOrWithoutTheAgentExecutable)
{
    struct Case {
        bool inProgress, executable, canInstallOrLink;
    };
    for (const Case& c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}, Case{true, false, false}}) {
        control.operationInProgress = c.inProgress;
        control.executablePresent = c.executable;
        EXPECT_EQ(model.canInstallOrLink(), c.canInstallOrLink) << c.inProgress << c.executable;
        EXPECT_EQ(model.operationInProgress(), c.inProgress);
    }
    EXPECT_FALSE(QivletAgentStatusPaneModel().canInstallOrLink());
}

TEST_F(AgentStatusPaneModelTest, DaemonCardRowsAndItsButtons)
{
    control.agentBLEConnected = false;
    setState(false, true, Owner::qivletStudio);
    EXPECT_EQ(model.installedValue(), "未安装");
    EXPECT_EQ(model.runningValue(), "运行中");
    EXPECT_EQ(model.agentBLEValue(), "未连接");
    EXPECT_EQ(model.startStopTitle(), "停止");
    control.agentBLEConnected = true;
    setState(true, false, Owner::agentDaemon);
    EXPECT_EQ(model.installedValue(), "已安装");
    EXPECT_EQ(model.runningValue(), "未运行");
    EXPECT_EQ(model.agentBLEValue(), "已连接键盘");
    EXPECT_EQ(model.startStopTitle(), "启动");

    control.calls.clear();
    model.toggleDaemon();
    control.running = true;
    model.toggleDaemon();
    model.installDaemon();
    EXPECT_EQ(control.calls, (QStringList{"start", "stop", "install"}));

    // Where no unit can run, an installed unit is not reported as one that works.
    control.serviceProblem = "no manager";
    control.publish();
    EXPECT_EQ(model.installedValue(), "已写入 · 本会话无法运行");
    EXPECT_FALSE(model.installedOk());
    control.installed = false;
    EXPECT_EQ(model.installedValue(), "无法安装 · 本会话无 systemd");
    control.serviceProblem.clear();
}

// "卸载" asks first, saying that the tools' hooks go too; only a yes uninstalls.
TEST_F(AgentStatusPaneModelTest, UninstallAsksFirstAndOnlyAYesUninstalls)
{
    setState(true, true, Owner::agentDaemon);
    QSignalSpy changed(&model, &QivletAgentStatusPaneModel::changed);
    control.calls.clear();
    model.uninstallDaemon();
    EXPECT_TRUE(model.confirmingUninstall());
    EXPECT_TRUE(control.calls.isEmpty()) << "nothing is removed before the answer";
    EXPECT_EQ(changed.count(), 1);
    // It says what it will do here: no hook to remove yet, the unit to go.
    EXPECT_EQ(model.uninstallConfirmationMessage(), "卸载会停用并删除 Agent 的 systemd 用户单元，键盘交回 Qivlet Studio。");
    EXPECT_EQ(model.uninstallConfirmationTitle(), "卸载 Agent？");

    model.answerUninstall(false);
    EXPECT_FALSE(model.confirmingUninstall());
    EXPECT_TRUE(control.calls.isEmpty());
    model.answerUninstall(true);
    EXPECT_TRUE(control.calls.isEmpty()) << "an answer without a question does nothing";

    model.uninstallDaemon();
    model.uninstallDaemon();
    model.answerUninstall(true);
    EXPECT_FALSE(model.confirmingUninstall());
    EXPECT_EQ(control.calls, QStringList{"uninstall"});

    // Hooks in two tools and no unit: those two, and nothing of a unit.
    control.installed = false;
    control.claudeHooks = control.codexHooks = true;
    control.publish();
    EXPECT_EQ(model.uninstallConfirmationMessage(),
              "卸载会移除 Claude、Codex 里的 Qivlet Hook（这些工具回到手动批准），键盘交回 Qivlet Studio。");
    control.installed = true;
    EXPECT_EQ(model.uninstallConfirmationMessage(), "卸载会停用并删除 Agent 的 systemd 用户单元，同时移除 Claude、Codex "
                                                    "里的 Qivlet Hook（这些工具回到手动批准），键盘交回 Qivlet Studio。");
}

TEST_F(AgentStatusPaneModelTest, OwnerPickerAndHookButtonsCallTheManager)
{
    setState(true, true, Owner::qivletStudio);
    EXPECT_EQ(model.ownerIndex(), 0);
    setState(true, true, Owner::agentDaemon);
    EXPECT_EQ(model.ownerIndex(), 1);
    control.calls.clear();
    model.selectOwner(1);
    model.selectOwner(0);
    model.selectOwner(2);
    for (const char* tool : {"cursor", "claude", "codex", "kimi", "other"})
        model.installHooks(QString::fromLatin1(tool));
    EXPECT_EQ(control.calls, (QStringList{"setBluetoothConnectionOwner:agentDaemon", "setBluetoothConnectionOwner:qivletStudio",
                                          "installToolHooks:cursor", "installToolHooks:claude", "installToolHooks:codex",
                                          "installToolHooks:kimi"}));
}

TEST_F(AgentStatusPaneModelTest, ModeAndLeverShowWhatTheKeyboardReported)
{
    // No link: no mode known, and a lever that is not known is not automatic.
    EXPECT_EQ(model.workModeText(), "—");
    EXPECT_FALSE(model.workModeKnown());
    EXPECT_EQ(model.leverText(), "未知");
    EXPECT_FALSE(model.leverOk());

    struct Case {
        int mode, lever;
        const char* modeText;
        const char* leverText;
        bool ok;
    };
    for (const Case& c : {Case{2, 1, "Mode 3", "手动批准", false}, Case{0, 0, "Mode 1", "自动批准", true},
                          Case{3, 2, "Mode 4", "手动批准", false}}) {
        SimulatedLink sim(QStringLiteral("qivletStudio"));
        sim.keyboard.pressModeKey(c.mode);
        sim.keyboard.moveLever(c.lever);
        control.keyboard = KeyboardHolder::qivletStudio;
        QivletAgentStatusPaneModel linked(&control, &sim.connected());
        EXPECT_EQ(linked.workModeText(), c.modeText);
        EXPECT_EQ(linked.leverText(), QString::fromUtf8(c.leverText)) << c.mode << c.lever;
        EXPECT_EQ(linked.leverOk(), c.ok);
    }

    // The daemon holds the keyboard and has reported no lever: unknown, not automatic;
    // and no mode, whatever the application's link saw last.
    SimulatedLink idle(QStringLiteral("agentDaemon"));
    idle.keyboard.pressModeKey(2);
    control.keyboard = KeyboardHolder::agentDaemon;
    QivletAgentStatusPaneModel daemonHeld(&control, &idle.create());
    EXPECT_EQ(daemonHeld.leverText(), "未知");
    EXPECT_FALSE(daemonHeld.leverOk());
    EXPECT_EQ(daemonHeld.workModeText(), "—");

    // Its live state names the mode: that one is shown.
    QDir().mkpath(Paths::applicationState());
    QFile file(Paths::liveStateFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const double now = double(idle.scheduler.now().toMSecsSinceEpoch()) / 1000.0;
    file.write(QStringLiteral(R"({"switchState":1,"workMode":0,"ts":%1})").arg(now, 0, 'f', 3).toUtf8());
    file.close();
    QSignalSpy changed(&daemonHeld, &QivletAgentStatusPaneModel::changed);
    idle.link->liveState()->pollIDEStateFile();
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(daemonHeld.workModeText(), "Mode 1");
    EXPECT_TRUE(daemonHeld.workModeKnown());
    control.keyboard.reset();
}

TEST_F(AgentStatusPaneModelTest, CardLinksPostTheirNavigation)
{
    model.showLeverInHardware();
    EXPECT_EQ(posts, (QStringList{"lab.morvu.qivletconfig.settingsSelectTab tab=hardware",
                                  "lab.morvu.qivletconfig.studioSelectPart part=toggleSwitch"}));
    // A studio the tab switch creates still finds the part.
    EXPECT_EQ(PendingStudioSelection::take(), "toggleSwitch");

    posts.clear();
    control.calls.clear();
    model.openMyDevice();
    EXPECT_EQ(control.calls, (QStringList{"post"}));
    model.refreshAndOpenDeviceDetail();
    EXPECT_EQ(control.calls, (QStringList{"post", "refresh", "post"}));
    const QString openDetail = "lab.morvu.qivletconfig.openMyDevices openDeviceDetail=true(bool)";
    EXPECT_EQ(posts, (QStringList{openDetail, openDetail}));
}

TEST_F(AgentStatusPaneModelTest, AppearingRefreshesAndEveryChangeIsPublished)
{
    QSignalSpy spy(&model, &QivletAgentStatusPaneModel::changed);
    control.publish();
    EXPECT_EQ(spy.count(), 1);
    control.calls.clear();
    model.appeared();
    EXPECT_EQ(control.calls, (QStringList{"refresh"}));
}

}  // namespace

// Each badge counts only what is there: a tool that is not on this machine reads
// "未安装" and never counts as hooked; Codex's badge follows its trust records.
TEST_F(AgentStatusPaneModelTest, BadgesSayWhatIsThere)
{
    const auto badges = [this] {
        QStringList out;
        for (const QVariant& badge : model.hookBadges())
            out << badge.toMap().value("name").toString() + "/" + badge.toMap().value("look").toString();
        return out;
    };
    control.kimiThere = false;
    control.cursorThere = false;
    control.publish();
    EXPECT_EQ(badges(), (QStringList{"Claude/none", "Cursor · 未安装/none", "Codex/none", "Kimi · 未安装/none"}));

    control.codexHooks = true;
    control.publish();
    EXPECT_EQ(badges()[2], "Codex · 待信任/wanting");
    QSignalSpy changed(&model, &QivletAgentStatusPaneModel::changed);
    control.codexTrusted = true;
    control.publish();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(badges()[2], "Codex/current");

    const auto with = [](const char* id, const char* name, const char* badge, HookState state) {
        return AiToolStatus{id, name, badge, true, {state, "/h/f", 2, state == HookState::unreadable ? "读不了" : "", "/other/qivletconfig-agent"}, {}, {}};
    };
    control.toolList = QList<AiToolStatus>{with("claude", "Claude Code", "Claude", HookState::older),
                                           with("cursor", "Cursor", "Cursor", HookState::foreign),
                                           with("codex", "Codex", "Codex", HookState::unreadable)};
    EXPECT_EQ(badges(), (QStringList{"Claude · 旧版/wanting", "Cursor · 另一处安装/wanting", "Codex · 文件读不了/wanting"}));
    EXPECT_EQ(model.hookFileProblem(), "Codex：读不了");
    control.toolList.reset();

    control.claudeMode = "Claude Code 2.1.358 默认 auto 模式：不弹权限框。";
    EXPECT_EQ(model.claudeModeSentence(), control.claudeMode);
}

// While the pane is shown the tools' files are watched, and only then.
TEST_F(AgentStatusPaneModelTest, TheToolsFilesAreWatchedWhileShown)
{
    EXPECT_FALSE(control.filesWatched);
    model.appeared();
    EXPECT_TRUE(control.filesWatched);
    EXPECT_EQ(control.calls.count("refresh"), 1);
    model.setShown(false);
    EXPECT_FALSE(control.filesWatched);
    model.setShown(true);
    {
        QivletAgentStatusPaneModel other(&control, nullptr);
        other.appeared();
    }
    EXPECT_FALSE(control.filesWatched) << "a pane that goes stops the watch";
}

// Hooks come out per tool and all at once, with or without a unit a service manager runs.
TEST_F(AgentStatusPaneModelTest, HooksComeOutWithOrWithoutTheUnit)
{
    setState(false, false, Owner::qivletStudio);
    control.serviceProblem = "no systemd";
    EXPECT_FALSE(model.canUninstall());
    control.codexHooks = true;
    control.publish();
    EXPECT_TRUE(model.canUninstall());
    for (const char* tool : {"claude", "cursor", "codex", "kimi", "other"})
        model.removeHooks(QString::fromLatin1(tool));
    EXPECT_EQ(control.calls, (QStringList{"removeToolHooks:claude", "removeToolHooks:cursor", "removeToolHooks:codex",
                                          "removeToolHooks:kimi"}));
    model.uninstallDaemon();
    model.answerUninstall(true);
    EXPECT_EQ(control.calls.last(), "uninstall");
}

// A socket path another user holds is said first, in place of the other steps.
TEST_F(AgentStatusPaneModelTest, ASocketHeldByAnotherUserComesFirst)
{
    setState(true, false, Owner::agentDaemon);
    control.socketHeld = "/tmp/qivlet.sock 被另一个用户（uid 1001）占用：…";
    control.publish();
    EXPECT_EQ(model.readinessDetail(), control.socketHeld);
    control.running = true;
    control.publish();
    EXPECT_NE(model.readinessDetail(), control.socketHeld);
}
