/*
 * Checks the assistant pane's conversation: what a sentence sets off, when its reply appears and
 * how reply, suggestions and status line are worded. A sent sentence acts on the agent link at
 * once and adds two rows, the user's text and a pending bubble, which turns into the reply 0.28 s
 * later on the manual clock. Tests therefore look at the recorded calls right after sending and
 * advance the scheduler before reading a reply. Link state is changed by setting fields on the
 * recording control and then calling publish(). The last test builds the model from QML instead.
 */
#include "app/agent/AgentAssistantTools.h"
#include "app/agent/QivletAgentAssistantPaneModel.h"
#include "foundation/ManualScheduler.h"
#include "foundation/NotificationCenter.h"
#include "island/NimboBarPetAppearanceSettings.h"
#include "navigation/StudioNavigationRouter.h"
#include "support/TempHome.h"

#include "RecordingAgentLinkControl.h"
#include "keyboard/SimulatedLink.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

using I = AgentAssistantIntent;

// Offered whenever no intent was found, so two tests share it.
const QStringList kNotUnderstoodFollowUps{"你能做什么", "一键启用联动", "打开联动页"};

// A conversation on a recording agent link and a manual clock; navigation posts go
// to a centre of the test's own.
class AgentAssistantPaneModelTest : public ::testing::Test {
protected:
    AgentAssistantPaneModelTest() { StudioNavigationRouter::setCenter(&center); }
    // The router keeps a plain pointer to the centre, so it is taken back before the member is
    // destroyed.
    ~AgentAssistantPaneModelTest() override { StudioNavigationRouter::setCenter(nullptr); }

    // Sets all the fields before the one publish(), so a call that changes readiness gives a
    // single linkageChanged.
    void makeReady(bool ready)
    {
        control.installed = ready;
        control.running = ready;
        // Ready: every tool here runs our hooks as this build writes them.
        control.claudeHooks = control.cursorHooks = control.codexHooks = control.kimiHooks = control.codexTrusted = ready;
        control.owner = ready ? BluetoothConnectionOwner::agentDaemon : BluetoothConnectionOwner::qivletStudio;
        control.publish();
    }

    TempHome home;  // the stored pet appearance
    // The model takes the control and the scheduler from outside, so both must stay declared above
    // it: members are built in this order and destroyed in reverse.
    ManualScheduler scheduler;
    NotificationCenter center;
    RecordingAgentLinkControl control;
    QivletAgentAssistantPaneModel model{&control, nullptr, scheduler};
    // Watches the model during every test of this fixture and aborts on a row or signal that
    // breaks the item model contract.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(AgentAssistantPaneModelTest, StartsWithTheGreetingAndSendsOnlyATrimmedDraft)
{
    ASSERT_EQ(model.rowCount(), 1);
    const AgentChatMessage& greeting = model.messages().front();
    EXPECT_FALSE(greeting.isUser);
    EXPECT_FALSE(greeting.isPending);
    EXPECT_EQ(greeting.text, "我是设备管家。先启用联动，再说「查联动状态」或点下面的建议。");
    EXPECT_EQ(greeting.followUps, (QStringList{"一键启用联动", "帮我查一下联动状态", "打开联动页"}));
    using M = QivletAgentAssistantPaneModel;
    const QHash<int, QByteArray> roles = model.roleNames();
    // QML delegates reach the roles by these names, so a renamed role would break them without a
    // compile error.
    EXPECT_EQ(roles.size(), 5);
    EXPECT_EQ(roles.value(M::IdRole), "id");
    EXPECT_EQ(roles.value(M::IsUserRole), "isUser");
    EXPECT_EQ(roles.value(M::TextRole), "text");
    EXPECT_EQ(roles.value(M::IsPendingRole), "isPending");
    EXPECT_EQ(roles.value(M::FollowUpsRole), "followUps");
    EXPECT_EQ(model.data(model.index(0), M::IdRole).toString(), greeting.id.toString(QUuid::WithoutBraces));

    // A draft of blanks cannot be sent, and trying leaves the text, the rows and the agent link as
    // they were.
    model.setDraft(" \n\t ");
    EXPECT_FALSE(model.canSend());
    model.submitDraft();
    EXPECT_EQ(model.draft(), " \n\t ");
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(control.calls.isEmpty());

    model.setDraft("  停止 Agent\n");
    EXPECT_TRUE(model.canSend());
    model.submitDraft();
    EXPECT_EQ(model.draft(), "");
    // The greeting, the user's message and the pending reply.
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.messages()[1].text, "停止 Agent");
    EXPECT_TRUE(model.messages()[1].isUser);
    // The clock has not moved yet: only the reply is delayed, not the action, and a refresh goes
    // before it.
    EXPECT_EQ(control.calls, (QStringList{"refresh", "stop"}));  // acted on at once
}

TEST_F(AgentAssistantPaneModelTest, EachPendingBubbleBecomesItsOwnReplyInPlace)
{
    // A reply has to change its row in place; a reset would make views rebuild every bubble.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.sendNatural("嗯？");
    EXPECT_TRUE(model.isTyping());
    ASSERT_EQ(model.rowCount(), 3);
    const AgentChatMessage pendingFirst = model.messages()[2];
    EXPECT_TRUE(pendingFirst.isPending);
    EXPECT_EQ(pendingFirst.text, "");
    EXPECT_TRUE(control.calls.isEmpty());  // nothing understood, nothing run

    // The second sentence goes out at 100 ms. The first reply is due at 280 ms, which is 100 + 179
    // + 1, and the second at 380 ms, so each must keep its own timer and row.
    scheduler.advance(100ms);
    model.sendNatural("你能做什么");
    ASSERT_EQ(model.rowCount(), 5);

    scheduler.advance(179ms);
    EXPECT_TRUE(model.messages()[2].isPending);
    scheduler.advance(1ms);  // 0.28 s after the first send
    EXPECT_FALSE(model.isTyping());  // the first reply clears it, the second still waits
    const AgentChatMessage first = model.messages()[2];
    // The id stays the same from pending to answered, so a view can follow the bubble.
    EXPECT_EQ(first.id, pendingFirst.id);
    EXPECT_FALSE(first.isPending);
    EXPECT_EQ(first.text, "这句话我还没学会。可以点下面的建议，或者说「你能做什么」。");
    EXPECT_EQ(first.followUps, kNotUnderstoodFollowUps);
    EXPECT_TRUE(model.messages()[4].isPending);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 2);

    scheduler.advance(100ms);
    EXPECT_FALSE(model.messages()[4].isPending);
    EXPECT_EQ(model.messages()[4].text, AgentAssistantTools::helpText());
    EXPECT_EQ(model.messages()[4].followUps, (QStringList{"一键启用联动", "帮我查一下联动状态", "把蓝牙交给 Agent"}));
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(AgentAssistantPaneModelTest, AReplyStillWaitingGoesWithTheModel)
{
    // A second pane is made here because the fixture's own model cannot be destroyed in the middle
    // of a test.
    auto pane = std::make_unique<QivletAgentAssistantPaneModel>(&control, nullptr, scheduler);
    pane->sendNatural("打开联动页");
    EXPECT_EQ(control.calls, (QStringList{"refresh"}));
    pane.reset();  // the agent tab was left
    // Goes well past the 0.28 s at which the reply would be due; a callback still bound to the
    // destroyed pane would touch freed memory here.
    scheduler.advance(1s);
    // There is nothing left to compare: getting this far is the result.
    SUCCEED();
}

TEST_F(AgentAssistantPaneModelTest, RepliesArePhrasedByTheirIntents)
{
    const QString reply = QStringLiteral("已请求停止 Agent 守护进程。");
    const QStringList openers{"好的：", "收到：", "结果："};
    // The opener is picked by the reply's hash, so a remainder of 1 gives "收到：". Qt's global seed
    // can differ between processes, so the expected opener is worked out here the same way and not
    // written down.
    const QString opener = openers[int(qHash(reply, QHashSeed::globalSeed()) % 3)];
    struct Case {
        QList<I> intents;
        QString phrased;
    };
    // Help alone leaves the reply bare and status alone gets a fixed heading. Any other list here,
    // help with status included, gets the opener, and an empty list drops the reply for the
    // not-understood text.
    const Case cases[] = {
        {{}, "这句话我还没学会。可以点下面的建议，或者说「你能做什么」。"},
        {{I::help}, reply},
        {{I::status}, "当前联动：\n\n" + reply},
        {{I::stopAgent}, opener + "\n\n" + reply},
        {{I::help, I::status}, opener + "\n\n" + reply},
        {{I::giveBluetoothToStudio, I::stopAgent}, opener + "\n\n" + reply},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QivletAgentAssistantPaneModel::chatifyReply(reply, c.intents), c.phrased) << c.intents.size();
    // The same reply keeps its opener; QML passes the intents by raw value.
    EXPECT_EQ(model.chatifyReply(reply, QStringList{"stopAgent", "nonsense"}), opener + "\n\n" + reply);
}

TEST_F(AgentAssistantPaneModelTest, FollowUpsFollowTheFirstRuleThatApplies)
{
    const QString status = "帮我查一下联动状态", page = "打开联动页", hook = "装一下 Cursor 的 hook";
    struct Case {
        QList<I> intents;
        bool ready;
        QStringList followUps;
    };
    // Rows with two intents show which one wins: help goes before status, and status goes before
    // giving Bluetooth to the agent. Readiness matters in the status rows, where a ready linkage
    // offers the device page in place of the one-click.
    const Case cases[] = {
        {{}, false, kNotUnderstoodFollowUps},
        {{I::status, I::help}, false, {"一键启用联动", status, "把蓝牙交给 Agent"}},
        {{I::enableLinkage}, false, {status, hook, page}},
        {{I::stopAgent, I::startAgent}, false, {status, hook, page}},
        {{I::status}, false, {"一键启用联动", page}},
        {{I::status}, true, {"打开我的设备", page}},
        {{I::giveBluetoothToAgent, I::status}, true, {"打开我的设备", page}},
        {{I::giveBluetoothToAgent}, false, {status, page, "打开我的设备"}},
        {{I::installClaudeHook}, false, {status, "把蓝牙交给 Agent"}},
        {{I::installCursorHook, I::openVoiceKey}, false, {status, "把蓝牙交给 Agent"}},
        {{I::installKimiHook}, false, {status, page}},
        {{I::openHardwareMode}, false, {status, "把蓝牙交回 Studio"}},
        {{I::openApproveKey}, false, {status, "把蓝牙交回 Studio"}},
        {{I::giveBluetoothToStudio, I::stopAgent}, false, {status, page}},
    };
    for (const Case& c : cases) {
        // Set for each row, since the control keeps the state of the row before.
        makeReady(c.ready);
        EXPECT_EQ(model.suggestedFollowUps(c.intents), c.followUps) << c.intents.size() << " " << c.ready;
    }
}

TEST_F(AgentAssistantPaneModelTest, LinkageReadinessFollowsTheControl)
{
    QSignalSpy changed(&model, &QivletAgentAssistantPaneModel::linkageChanged);
    // A fresh control counts as not ready, so the call below is a real change.
    EXPECT_FALSE(model.isLinkageReady());
    makeReady(true);
    EXPECT_TRUE(model.isLinkageReady());
    // Who holds the keyboard is enough to end readiness, though daemon and hooks stay as they
    // were.
    control.owner = BluetoothConnectionOwner::qivletStudio;
    control.publish();
    EXPECT_FALSE(model.isLinkageReady());
    // One signal for becoming ready and one for losing it.
    EXPECT_EQ(changed.count(), 2);

    // A status request phrased for the chat: its summary, then the follow-ups of the state.
    makeReady(true);
    model.sendNatural("帮我查一下联动状态");
    scheduler.advance(280ms);
    const AgentChatMessage& reply = model.messages().back();
    EXPECT_TRUE(reply.text.startsWith("当前联动：\n\n守护进程：已安装，运行中。")) << reply.text.toStdString();
    EXPECT_EQ(reply.followUps, (QStringList{"打开我的设备", "打开联动页"}));
}

// The tip that asks for the one-click linkage shows until its install is done; the
// studio borrowing the keyboard afterwards leaves the linkage unready, not undone.
TEST_F(AgentAssistantPaneModelTest, TheLinkageTipIsOverOnceTheOneClickInstalledIt)
{
    // Ready means the linkage works now, while enabled means the one-click has nothing left to
    // install. They part when the studio holds the keyboard or the daemon is stopped.
    struct Case {
        const char* what;
        bool installed, running, hooks;
        const char* serviceProblem;
        BluetoothConnectionOwner owner;
        bool ready, enabled;
    };
    using O = BluetoothConnectionOwner;
    // In these rows, enabled needs the hooks and an installed daemon. Where a service problem is
    // reported, a running daemon counts in place of an installed one, and without hooks even that
    // is not enough.
    const Case cases[] = {
        {"a new user", false, false, false, "", O::qivletStudio, false, false},
        {"after the one-click", true, true, true, "", O::agentDaemon, true, true},
        {"the studio edits meanwhile", true, true, true, "", O::qivletStudio, false, true},
        {"the daemon stopped", true, false, true, "", O::agentDaemon, false, true},
        {"no unit can run, a daemon by hand serves the hooks", false, true, true, "no user bus", O::qivletStudio, false, true},
        // The hooks still to be installed by the one-click: not ready yet.
        {"no unit can run, no hooks", false, true, false, "no user bus", O::agentDaemon, false, false},
    };
    // Trust is not a column of the table, so it is held true to let the hooks alone decide.
    control.codexTrusted = true;
    for (const Case& c : cases) {
        control.installed = c.installed;
        control.running = c.running;
        control.claudeHooks = control.cursorHooks = control.codexHooks = control.kimiHooks = c.hooks;
        control.serviceProblem = QString::fromUtf8(c.serviceProblem);
        control.owner = c.owner;
        control.publish();
        EXPECT_EQ(model.isLinkageReady(), c.ready) << c.what;
        EXPECT_EQ(model.isLinkageEnabled(), c.enabled) << c.what;
    }
    // No AI tool on this machine: the daemon alone makes it ready, with nothing left to install.
    control.claudeThere = control.cursorThere = control.codexThere = control.kimiThere = false;
    // The rest is carried over from the last row: a running daemon that is not installed, "no user
    // bus", the agent holding the keyboard and no hooks. That row gave false twice, so only the
    // missing tools can turn both answers to true. A row added at the end of the table would
    // change this check.
    control.publish();
    EXPECT_TRUE(model.isLinkageReady());
    EXPECT_TRUE(model.isLinkageEnabled());
}

TEST_F(AgentAssistantPaneModelTest, TheStatusLineShowsWorkThenReadiness)
{
    QSignalSpy changed(&model, &QivletAgentAssistantPaneModel::statusLineChanged);
    struct Case {
        bool ready, typing;
        const char* text;
        bool pulses, green;
        double opacity;
    };
    // While a reply is pending the line reads the same whether the linkage is ready or not; the
    // last two rows differ only in that.
    for (const Case c : {Case{false, false, "联动未就绪 · 可说「一键启用联动」", true, false, 0.9},
                         {true, false, "联动就绪 · 可以说自然语言下达任务", false, true, 0.85},
                         {true, true, "正在处理…", true, false, 1.0},
                         {false, true, "正在处理…", true, false, 1.0}}) {
        SCOPED_TRACE(c.text);
        makeReady(c.ready);
        if (c.typing)
            model.sendNatural("你能做什么");
        EXPECT_EQ(model.statusText(), c.text);
        EXPECT_EQ(model.statusDotPulses(), c.pulses);
        EXPECT_EQ(model.statusDotReady(), c.green);
        EXPECT_DOUBLE_EQ(model.statusDotOpacity(), c.opacity);
        EXPECT_EQ(model.headerMark().style, c.typing ? "busy" : "idleBreathe");
        // Lets the pending reply arrive, so the next row does not start out typing.
        scheduler.advance(280ms);
        EXPECT_FALSE(model.isTyping());
    }
    EXPECT_GE(changed.count(), 4);
}

TEST_F(AgentAssistantPaneModelTest, ChipsSendTheirIntentsPhrasesAndAppearingRefreshes)
{
    // A chip's title is a short label and its phrase the full sentence: "查联动状态" stands for
    // "帮我查一下联动状态".
    QStringList titles, phrases;
    for (const QVariant& chip : model.chips()) {
        titles << chip.toMap().value("title").toString();
        phrases << chip.toMap().value("phrase").toString();
    }
    EXPECT_EQ(titles, (QStringList{"查联动状态", "一键启用联动", "蓝牙交给 Agent", "打开联动页"}));
    EXPECT_EQ(phrases, (QStringList{"帮我查一下联动状态", "一键启用联动", "把蓝牙交给 Agent", "打开联动页"}));
    EXPECT_EQ(model.chips().front().toMap().value("intent"), "status");

    model.appeared();
    // The list holds one refresh only, so building the model and reading its chips must not
    // refresh by themselves.
    EXPECT_EQ(control.calls, QStringList{"refresh"});

    // Editing the appearance opens nothing itself: it asks for the settings tab through the centre
    // the fixture gave the router.
    QSignalSpy posted(&center, &NotificationCenter::posted);
    model.editPetAppearance();
    ASSERT_EQ(posted.count(), 1);
    EXPECT_EQ(posted[0][0], "lab.morvu.qivletconfig.settingsSelectTab");
    EXPECT_EQ(posted[0][1].toMap(), (QVariantMap{{"tab", "agent"}, {"agentSection", "general"}}));
}

TEST_F(AgentAssistantPaneModelTest, AStoredPetAppearanceReachesTheHeaderAndEveryAvatar)
{
    QSignalSpy looks(&model, &QivletAgentAssistantPaneModel::markLooksChanged);
    // One override sets glyph and animation, the other leaves the animation unset, so both kinds
    // are covered.
    NimboBarPetAppearance appearance;
    appearance.animationSpeed = NimboBarPetAnimationSpeed::fast;
    appearance.statusOverrides.insert("idle", NimboBarPetStatusOverride{QStringLiteral("☂"), NimboBarPetAnimationStyle::blink});
    appearance.statusOverrides.insert("thinking", NimboBarPetStatusOverride{QStringLiteral("✎"), std::nullopt});
    // Written through the shared settings while the model already exists, so the model has to
    // notice the change by itself.
    NimboBarPetAppearanceSettings::setAppearance(appearance);

    EXPECT_GE(looks.count(), 1);
    EXPECT_EQ(model.petAppearance(), appearance);
    EXPECT_EQ(model.headerMark().glyph, "☂");
    EXPECT_EQ(model.headerMark().style, "blink");
    // Header and resting avatar share the glyph stored for idle, but each has its own period: 0.8
    // here and 1.1 below.
    EXPECT_EQ(model.headerMark().period, 0.8);
    EXPECT_EQ(model.restingAvatar().glyph, "☂");
    EXPECT_EQ(model.restingAvatar().period, 1.1);
    EXPECT_EQ(model.workingAvatar().glyph, "✎");
    EXPECT_EQ(model.workingAvatar().period, 0.85);
}

}  // namespace

// How the assistant pane makes its model: from the window's agent link and keyboard
// link, as plain objects handed down through the views.
TEST(AgentAssistantPaneModelQml, TakesTheLinksHandedDownToThePane)
{
    // The links are declared before the engine and the root object, so they outlive the QML
    // objects that point to them.
    RecordingAgentLinkControl control;
    SimulatedLink sim;
    QivletBLEManager& link = sim.create();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // The keyboard link is bound as pane.bleManager because a bare bleManager would name the
    // model's own property and bind it to itself. The agent link needs no such prefix, as the
    // model calls its property control.
    component.setData("import QtQuick\nimport QivletConfig\n"
                      "Item {\n"
                      "    id: pane\n"
                      "    property QtObject agentLink\n"
                      "    property QtObject bleManager\n"
                      "    property alias conversation: conversation\n"
                      "    QivletAgentAssistantPaneModel { id: conversation; control: agentLink; bleManager: pane.bleManager }\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/assistant-pane.qml")));
    // The links are given at creation, so the model's bindings find them from the start. The
    // caller owns the created object, and it goes before the engine.
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{"agentLink", QVariant::fromValue<QObject*>(&control)}, {"bleManager", QVariant::fromValue<QObject*>(&link)}}));
    ASSERT_TRUE(root) << qPrintable(component.errorString());
    auto* model = root->property("conversation").value<QivletAgentAssistantPaneModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->control(), &control);
    EXPECT_EQ(model->bleManager(), &link);
    // Calls by name through the meta-object, as QML does, so the method must stay invokable; the
    // three rows below prove that the call arrived.
    QMetaObject::invokeMethod(model, "sendNatural", Q_ARG(QString, QStringLiteral("停止 Agent")));
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(control.calls, (QStringList{"refresh", "stop"}));
}
