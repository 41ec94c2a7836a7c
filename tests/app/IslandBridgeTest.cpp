#include "../studio/FakeStudioVoice.h"

#include "agent/DaemonRequest.h"
#include "agent/FakeAgentKeyboardLink.h"
#include "agent/QivletAgent.h"
#include "app/island/NimboBarBridge.h"
#include "foundation/DaemonPresence.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Paths.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarIslandAppearanceSettings.h"
#include "island/NimboBarState.h"
#include "keyboard/HIDUsage.h"
#include "keyboard/SimulatedLink.h"
#include "platform/KeyboardGatt.h"
#include "studio/QivletModeNameStore.h"
#include "studio/QivletStudioStore.h"
#include "studio/StudioSyncRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Status = NimboBarAgentStatus;
using Activity = NimboBarBridge::AgentActivity;

const QString kApplyRequested = QString::fromLatin1(NimboBarBridge::appearanceApplyRequestedNotification);
const QString kAppearanceDidChange = QString::fromLatin1(NimboBarIslandAppearanceSettings::appearanceDidChangeNotification);

// The bridge over the application's link on the simulated keyboard and fake voice
// services.
struct BridgeFixture {
    SimulatedLink sim{QStringLiteral("qivletStudio")};
    VoiceLog voice;
    FakeRelay relay{voice};
    FakeSpeech speech{voice};
    std::unique_ptr<NimboBarBridge> bridge = std::make_unique<NimboBarBridge>();
    int opened = 0;
    std::unique_ptr<DaemonPresence> presence;

    NimboBarState& state() { return bridge->state(); }
    void attach() { bridge->attach(*sim.link, relay, speech, [this] { ++opened; }); }
    // One turn of the event loop: what the sources handed over is applied.
    static void turn() { QCoreApplication::processEvents(); }

    // The daemon's live-state file, stamped with the manual clock's time, beside the
    // presence lock that a running daemon holds.
    void writeLiveState(const QString& members)
    {
        QDir().mkpath(Paths::applicationState());
        if (!presence)
            presence = std::make_unique<DaemonPresence>(DaemonPresence::lockPath(Paths::liveStateFile()));
        QFile file(Paths::liveStateFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const double now = double(sim.scheduler.now().toMSecsSinceEpoch()) / 1000.0;
        file.write(QStringLiteral("{%1\"ts\":%2,\"stateTs\":%2}").arg(members).arg(now, 0, 'f', 3).toUtf8());
    }
    // A status frame from the keyboard, as the simulator makes it, with another work mode.
    void receiveWorkMode(int workMode)
    {
        QByteArray frame = sim.keyboard.statusFrame();
        frame[7] = char(workMode);
        sim.link->handleNotification(KeyboardGatt::uuid(KeyboardGatt::kNotifyCharacteristic), frame);
    }
    void receiveBattery(int percent)
    {
        sim.link->handleNotification(KeyboardGatt::uuid(KeyboardGatt::kBatteryLevelCharacteristic), QByteArray(1, char(percent)));
    }
};

}  // namespace

TEST(IslandBridgeRules, AgentStatusFromRecordingLiveStateAndRunningAgent)
{
    struct Case {
        bool recording;
        std::optional<qint64> live;
        bool running;
        Activity expected;
    };
    const Activity analyzing{Status::thinking, "Analyzing context", 0.4};
    const Activity runningFallback{Status::thinking, "Agent is running", 0.3};
    const Activity idle{Status::idle, "", 0};
    const Case cases[] = {
        {true, 1, true, {Status::listening, "Voice input active", 0}},
        {true, std::nullopt, false, {Status::listening, "Voice input active", 0}},
        {false, std::nullopt, false, idle},
        {false, std::nullopt, true, runningFallback},
        {false, 0, false, analyzing},
        {false, 1, false, {Status::approval, "Waiting for your confirm", 0}},
        {false, 2, false, analyzing},
        {false, 3, false, {Status::coding, "Generating changes", 0.72}},
        {false, 4, false, {Status::searching, "Scanning project", 0.5}},
        {false, 5, true, idle},  // idle even while the agent runs
        {false, 6, false, {Status::completed, "Task finished", 1.0}},
        {false, 7, false, analyzing},
        {false, 8, true, idle},
        {false, 9, true, runningFallback},
        {false, 9, false, idle},
        {false, 300, true, runningFallback},
        {false, -3, false, analyzing},  // negative reads as 0
    };
    for (const Case& c : cases) {
        const Activity activity = NimboBarBridge::agentActivity(c.recording, c.live, c.running);
        EXPECT_EQ(activity.status, c.expected.status) << c.recording << " " << c.live.value_or(-99) << " " << c.running;
        EXPECT_EQ(activity.taskTitle, c.expected.taskTitle) << c.live.value_or(-99);
        EXPECT_DOUBLE_EQ(activity.progress, c.expected.progress) << c.live.value_or(-99);
    }
}

TEST(IslandBridgeRules, WithoutWorkOnlyRestAndAFinishedTaskShow)
{
    const std::optional<qint64> none;
    const struct {
        std::optional<int> live;
        bool working;
        std::optional<qint64> shown;
    } cases[] = {
        {3, true, 3},   {0, true, 0},   {4, true, 4},     {5, true, 5},
        {3, false, none}, {0, false, none}, {4, false, none}, {1, false, none}, {7, false, none},
        {-2, false, none},  // reads as 0
        {5, false, 5},  {6, false, 6},  {8, false, 8},    {9, false, 9},
        {none, true, none}, {none, false, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NimboBarBridge::islandLightState(c.live, c.working), c.shown) << c.live.value_or(-99) << " " << c.working;
}

TEST(IslandBridgeRules, TheDaemonsLeverFirstThenTheKeyboardsWhileConnected)
{
    struct Case {
        std::optional<int> agent;
        bool connected;
        int keyboard;
        NimboBarBridge::Lever expected;
    };
    const Case cases[] = {
        {0, false, 1, {true, true}},
        {1, true, 0, {true, false}},  // the daemon's lever wins over the keyboard's
        {std::nullopt, true, 0, {true, true}},
        {std::nullopt, true, 1, {true, false}},
        {std::nullopt, false, 0, {false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NimboBarBridge::lever(c.agent, c.connected, c.keyboard), c.expected)
            << c.agent.value_or(-1) << " " << c.connected << " " << c.keyboard;
}

TEST(IslandBridgeRules, ModeNamesFromTheWorkMode)
{
    struct Case {
        int workMode;
        QMap<int, QString> custom;
        QString expected;
    };
    const Case cases[] = {
        {0, {}, "Claude"},
        {2, {}, "Codex"},
        {3, {}, "custom"},
        {4, {}, "Claude"},
        {7, {}, "Claude"},
        {-1, {}, "Claude"},
        {1, {{1, "Mine"}}, "Mine"},
        {0, {{1, "Mine"}}, "Claude"},
        {7, {{0, ""}}, ""},  // a stored name is used as stored, an empty one too
    };
    for (const Case& c : cases)
        EXPECT_EQ(NimboBarBridge::modeName(c.workMode, c.custom), c.expected) << c.workMode;
}

TEST(IslandBridge, TheLinksValuesShowAfterOneTurnAndTheDaemonsLeverWins)
{
    BridgeFixture f;
    f.sim.keyboard.setBattery(64);
    f.sim.connected();
    ASSERT_TRUE(f.sim.link->isConnected());
    ASSERT_EQ(f.sim.link->switchState(), 0);
    UserDefaults::standard().setDouble(QString::fromLatin1(NimboBarIslandAppearanceSettings::islandWidthKey), 320);

    f.attach();
    // The appearance at once, the link's values on the next turn.
    EXPECT_EQ(f.state().islandWidth(), 320);
    EXPECT_EQ(f.state().compactStatusPrimary(), "NimboBar");
    EXPECT_EQ(f.state().compactStatusSecondary(), "idle");
    EXPECT_FALSE(f.state().keyboardConnected());
    EXPECT_FALSE(f.state().leverKnown());
    f.turn();
    EXPECT_TRUE(f.state().keyboardConnected());
    EXPECT_EQ(f.state().batteryLevel(), 64);
    EXPECT_EQ(f.state().deviceName(), f.sim.link->deviceName());
    EXPECT_TRUE(f.state().leverKnown());
    EXPECT_TRUE(f.state().leverIsAuto());
    EXPECT_EQ(f.state().agentStatus(), Status::idle);

    // One poll of the daemon's file: its lever and light state.
    f.writeLiveState(QStringLiteral("\"switchState\":1,\"stateValue\":3,\"working\":true,"));
    f.sim.run(500ms);
    f.turn();
    EXPECT_TRUE(f.state().leverKnown());
    EXPECT_FALSE(f.state().leverIsAuto());
    EXPECT_EQ(f.state().liveIDEStateValue(), 3);
    EXPECT_EQ(f.state().agentStatus(), Status::coding);
    EXPECT_EQ(f.state().agentTaskTitle(), "Generating changes");
    EXPECT_DOUBLE_EQ(f.state().agentProgress(), 0.72);

    // The open-main-window action is the attach's.
    ASSERT_TRUE(f.state().onOpenMainWindow);
    f.state().onOpenMainWindow();
    EXPECT_EQ(f.opened, 1);
}

TEST(IslandBridge, EitherRecordingFlagShowsListeningAndTheRelayItsTap)
{
    BridgeFixture f;
    f.sim.connected();
    f.attach();
    f.turn();

    f.relay.listening = true;
    emit f.relay.isListeningChanged();
    f.turn();
    EXPECT_TRUE(f.state().voiceListening());

    f.speech.recording = true;
    emit f.speech.isRecordingChanged();
    f.turn();
    EXPECT_TRUE(f.state().voiceRecording());
    EXPECT_EQ(f.state().agentStatus(), Status::listening);
    EXPECT_EQ(f.state().agentTaskTitle(), "Voice input active");
    EXPECT_EQ(f.state().compactRestingStateKind(), NimboBarRestingStateKind::running);

    f.speech.recording = false;
    f.speech.longPressRecording = true;
    emit f.speech.isRecordingChanged();
    emit f.speech.isLongPressRecordingChanged();
    f.turn();
    EXPECT_TRUE(f.state().voiceRecording());
    EXPECT_EQ(f.state().agentStatus(), Status::listening);

    f.speech.longPressRecording = false;
    emit f.speech.isLongPressRecordingChanged();
    f.turn();
    EXPECT_FALSE(f.state().voiceRecording());
    EXPECT_EQ(f.state().agentStatus(), Status::idle);
    EXPECT_EQ(f.state().compactRestingStateKind(), NimboBarRestingStateKind::automatic);
}

// At rest the capsule reads "idle" whatever the mode, as in a copy or beside a daemon
// that holds the keyboard; the mode names the work a file names no tool for (a daemon
// of an older build).
TEST(IslandBridge, TheWorkModeNamesTheWorkAndRestIsIdleInEveryMode)
{
    BridgeFixture f;
    f.sim.connected();
    f.attach();
    f.turn();

    f.receiveWorkMode(2);
    f.turn();
    EXPECT_EQ(f.state().compactStatusPrimary(), "NimboBar");
    EXPECT_EQ(f.state().compactStatusSecondary(), "idle");
    f.writeLiveState(QStringLiteral("\"working\":true,"));
    f.sim.run(500ms);
    f.turn();
    EXPECT_EQ(f.state().compactStatusPrimary(), "Codex");
    EXPECT_EQ(f.state().compactStatusSecondary(), "editing");
    f.receiveWorkMode(7);
    f.turn();
    EXPECT_EQ(f.state().compactStatusPrimary(), "Claude");
    QivletModeNameStore().save({{0, QString()}});
    f.receiveWorkMode(7);
    f.turn();
    EXPECT_EQ(f.state().compactStatusPrimary(), "");
    f.writeLiveState(QStringLiteral("\"working\":false,"));
    f.sim.run(500ms);
    f.turn();
    EXPECT_EQ(f.state().compactStatusPrimary(), "NimboBar");
    EXPECT_EQ(f.state().compactStatusSecondary(), "idle");
}

// The daemon in process, as it runs beside the application, on a keyboard of its
// own: what its hooks' requests make of the live-state file is what the island shows.
struct DaemonBesideFixture : BridgeFixture {
    DaemonBesideFixture()
    {
        auto keyboard = std::make_unique<FakeAgentKeyboardLink>(sim.scheduler);
        daemonKeyboard = keyboard.get();
        daemonKeyboard->setConnected(true);
        QivletAgent::Services services;
        services.link = std::move(keyboard);
        services.scheduler = &sim.scheduler;
        daemon = std::make_unique<QivletAgent>(sim.home.file("qivlet.sock"), std::move(services));
        // The application leaves the keyboard to the daemon; its link polls the file.
        sim.defaults->setString(QString::fromLatin1(QivletBLEManager::bluetoothOwnerKey), QStringLiteral("agentDaemon"));
        sim.create();
        attach();
        poll();
    }
    // A hook's request, then one poll of the file and one turn of the loop.
    void hook(const QByteArray& request)
    {
        daemon->handleRequest(DaemonRequest::parse(request), [](const QJsonObject&) {});
        poll();
    }
    void poll()
    {
        daemon->liveState().flush();
        sim.run(500ms);
        turn();
    }

    FakeAgentKeyboardLink* daemonKeyboard = nullptr;
    std::unique_ptr<QivletAgent> daemon;
};

// A daemon that runs is no work: the island rests ("NimboBar" and "idle", no pause,
// the strip still) until a hook reports work, and rests again on the tool's Stop or
// the watchdog's.
TEST(IslandBridge, TheIslandWorksOnlyWhileAHookReportsWork)
{
    DaemonBesideFixture f;
    const auto shows = [&](const char* when, bool work, Status status) {
        SCOPED_TRACE(when);
        EXPECT_EQ(f.state().agentRunning(), work);
        EXPECT_EQ(f.state().compactRestingStateKind(),
                  work ? NimboBarRestingStateKind::running : NimboBarRestingStateKind::automatic);
        EXPECT_EQ(f.state().compactStatusPrimary(), work ? "Claude" : "NimboBar");
        EXPECT_EQ(f.state().compactStatusSecondary(), work ? "editing" : "idle");
        EXPECT_EQ(f.state().compactShowsPauseIndicator(), work);
        EXPECT_EQ(f.state().agentStatus(), status);
        if (!work) {
            EXPECT_EQ(f.state().agentTaskTitle(), "");
        }
    };
    const auto atRest = [&](const char* when) { shows(when, false, Status::idle); };
    const auto working = [&](const char* when, Status status) { shows(when, true, status); };
    atRest("the daemon alone");
    f.sim.run(60s);
    f.turn();
    atRest("the daemon alone, a minute on");
    f.hook(R"({"cmd":"state","value":4})");
    atRest("a tool opened, no prompt yet");
    EXPECT_EQ(f.state().liveIDEStateValue(), std::nullopt);

    f.hook(R"({"cmd":"state","value":7})");
    working("a prompt", Status::thinking);
    f.hook(R"({"cmd":"state","value":3})");
    working("a tool runs", Status::coding);
    EXPECT_EQ(f.state().agentTaskTitle(), "Generating changes");
    f.hook(R"({"cmd":"permission"})");
    working("a permission pending", Status::approval);
    f.hook(R"({"cmd":"state","value":0})");
    working("the dialog's reminder", Status::thinking);
    f.hook(R"({"cmd":"state","value":5})");
    atRest("the tool's Stop");
    EXPECT_EQ(f.state().liveIDEStateValue(), 5);
    f.hook(R"({"cmd":"state","value":0})");
    atRest("a reminder after the Stop");

    // A tool left standing: the light state's own freshness lapses before the work
    // does, and the watchdog's stop ends it.
    f.daemon->watchdog().start();
    f.hook(R"({"cmd":"state","value":3})");
    working("a long tool", Status::coding);
    f.sim.run(35s);
    f.turn();
    working("a long tool past its light state's freshness", Status::thinking);
    EXPECT_EQ(f.state().agentTaskTitle(), "Agent is running");
    f.sim.run(30s);
    f.poll();
    EXPECT_EQ(f.daemonKeyboard->writtenStates().back(), 5);
    atRest("the watchdog's stop");
}

TEST(IslandBridge, BothSettingsNotificationsReapplyTheSettingsOnlyAfterTheLoopTurns)
{
    const QString widthKey = QString::fromLatin1(NimboBarIslandAppearanceSettings::islandWidthKey);
    for (const QString& name : {kApplyRequested, kAppearanceDidChange}) {
        SCOPED_TRACE(name.toStdString());
        BridgeFixture f;
        f.sim.connected();
        f.attach();
        f.turn();
        ASSERT_EQ(f.state().islandWidth(), 450);

        UserDefaults::standard().setDouble(widthKey, 260);  // stored without a notification
        NotificationCenter::defaultCenter().post(name);
        EXPECT_EQ(f.state().islandWidth(), 450);
        f.turn();
        EXPECT_EQ(f.state().islandWidth(), 260);
    }
}

TEST(IslandBridge, BatteryNameAndTheDaemonsLeverRunNeitherSync)
{
    BridgeFixture f;
    f.sim.connected();
    f.attach();
    f.turn();
    QSignalSpy appearance(&f.state(), &NimboBarState::compactStatusSecondaryChanged);
    QSignalSpy agentStatus(&f.state(), &NimboBarState::agentStatusChanged);
    QSignalSpy lever(&f.state(), &NimboBarState::leverIsAutoChanged);

    f.receiveBattery(42);
    emit f.sim.link->deviceNameChanged();
    f.writeLiveState(QStringLiteral("\"switchState\":1,"));
    f.sim.run(500ms);
    f.turn();
    EXPECT_EQ(f.state().batteryLevel(), 42);
    EXPECT_FALSE(f.state().leverIsAuto());
    EXPECT_EQ(lever.count(), 1);
    EXPECT_EQ(appearance.count(), 0);
    EXPECT_EQ(agentStatus.count(), 0);

    // A work mode does run both, and every delivery writes, equal values too.
    f.receiveWorkMode(0);
    f.turn();
    EXPECT_EQ(appearance.count(), 1);
    EXPECT_EQ(agentStatus.count(), 1);
}

TEST(IslandBridge, ARepeatedAttachLeavesOneHandlerPerSource)
{
    BridgeFixture f;
    f.sim.connected();
    f.attach();
    int secondOpened = 0;
    f.bridge->attach(*f.sim.link, f.relay, f.speech, [&] { ++secondOpened; });
    QSignalSpy connected(&f.state(), &NimboBarState::keyboardConnectedChanged);
    QSignalSpy battery(&f.state(), &NimboBarState::batteryLevelChanged);
    QSignalSpy applied(&f.state(), &NimboBarState::islandWidthChanged);
    f.turn();
    // The first attach's deliveries were dropped: one of each source, and the
    // appearance applied by the connection, voice and agent handlers.
    EXPECT_EQ(connected.count(), 1);
    EXPECT_EQ(battery.count(), 1);
    EXPECT_EQ(applied.count(), 4);

    f.receiveBattery(30);
    NotificationCenter::defaultCenter().post(kApplyRequested);
    f.turn();
    EXPECT_EQ(battery.count(), 2);
    EXPECT_EQ(applied.count(), 5);

    f.state().onOpenMainWindow();
    EXPECT_EQ(f.opened, 0);
    EXPECT_EQ(secondOpened, 1);
}

TEST(IslandBridge, ALinkThatIsGoneLeavesTheStateWhileTheVoiceStillShows)
{
    BridgeFixture f;
    f.sim.connected();
    f.attach();
    f.turn();
    const QString secondary = f.state().compactStatusSecondary();
    ASSERT_EQ(secondary, "idle");

    // Deliveries of the link still waiting when it goes, then a settings change.
    f.receiveBattery(12);
    f.sim.link.reset();
    EXPECT_EQ(f.bridge->bleManager(), nullptr);
    UserDefaults::standard().setDouble(QString::fromLatin1(NimboBarIslandAppearanceSettings::islandWidthKey), 300);
    NotificationCenter::defaultCenter().post(kApplyRequested);
    f.turn();
    EXPECT_NE(f.state().batteryLevel(), 12);
    EXPECT_EQ(f.state().islandWidth(), 450);
    EXPECT_TRUE(f.state().keyboardConnected());

    f.speech.recording = true;
    emit f.speech.isRecordingChanged();
    f.turn();
    EXPECT_TRUE(f.state().voiceRecording());
    EXPECT_EQ(f.state().agentStatus(), Status::listening);
    EXPECT_EQ(f.state().compactStatusSecondary(), secondary);  // no appearance without the link
}

// Every session of every tool counted: the capsule names the tools at work and
// counts their sessions, one session's Stop leaves the others' work showing, and
// the island rests once the last one ends, or at once when the daemon is gone.
TEST(IslandBridge, TheCapsuleNamesAndCountsTheSessionsAtWork)
{
    DaemonBesideFixture f;
    const auto request = [](const char* tool, const char* session, int value, const char* activity) {
        return QStringLiteral(R"({"cmd":"state","value":%1,"tool":"%2","session":"%3","activity":"%4"})")
            .arg(value)
            .arg(QString::fromLatin1(tool), QString::fromLatin1(session), QString::fromLatin1(activity))
            .toUtf8();
    };
    const auto shows = [&](const char* when, const char* primary, std::optional<qint64> count, Status status) {
        SCOPED_TRACE(when);
        const bool work = QByteArray(primary) != "NimboBar";
        EXPECT_EQ(f.state().agentRunning(), work);
        EXPECT_EQ(f.state().compactStatusPrimary(), primary);
        EXPECT_EQ(f.state().compactStatusSecondary(), work ? "editing" : "idle");
        EXPECT_EQ(f.state().compactSessionCount(), count);
        EXPECT_EQ(f.state().compactRightSlot(), work ? NimboBarRightSlotDisplay::sessionCount : NimboBarRightSlotDisplay::hidden);
        EXPECT_EQ(f.state().agentStatus(), status);
    };
    shows("the daemon alone", "NimboBar", 0, Status::idle);

    f.hook(request("codex", "c-1", 3, "work"));
    shows("Codex at work, not the keyboard's mode", "Codex", 1, Status::coding);
    f.hook(request("claude", "a-1", 7, "work"));
    f.hook(request("claude", "a-2", 7, "work"));
    shows("two tools, three sessions", "Codex + Claude Code", 3, Status::thinking);

    f.hook(request("claude", "a-1", 5, "rest"));
    shows("one Claude Code session ends", "Codex + Claude Code", 2, Status::thinking);
    f.hook(request("claude", "a-2", 5, "rest"));
    shows("Claude Code ends, Codex works on", "Codex", 1, Status::coding);
    EXPECT_EQ(f.daemonKeyboard->writtenStates().back(), 3) << "Codex's own light, no done light while it works";
    f.hook(request("codex", "c-1", 1, "ask").replace("\"state\"", "\"permission\""));
    shows("Codex waits for approval", "Codex", 1, Status::approval);

    f.hook(request("codex", "c-1", 5, "rest"));
    shows("the last session ends", "NimboBar", 0, Status::idle);
    EXPECT_EQ(f.daemonKeyboard->writtenStates().back(), 5);

    f.hook(request("kimi", "k-1", 3, "work"));
    shows("Kimi at work", "Kimi", 1, Status::coding);
    f.daemon.reset();  // gone mid-turn, its file left saying so
    f.sim.run(500ms);
    f.turn();
    shows("the daemon gone", "NimboBar", 0, Status::idle);
}

// The key pad's keys are the keyboard's as its current mode binds them: from what the
// studio last wrote (the keyboard as it ships before that), in the mode the keyboard
// reports, or the daemon while this copy's link is down; each write and each change of
// mode shows on the next turn.
TEST(IslandBridge, TheKeyPadsKeysAreTheCurrentModesAsWritten)
{
    BridgeFixture f;
    f.sim.connected();
    f.attach();
    f.turn();
    const auto titles = [&] {
        QStringList shown;
        for (const NimboBarBoundKey& key : f.state().keyPadBoundKeys())
            shown << key.title + QLatin1Char('/') + key.systemImage;
        return shown;
    };
    // As it ships, Mode 1: the fourth key sends Backspace.
    EXPECT_EQ(titles(), (QStringList{"Record/keyboard", "Yes/return", "No/keyboard", "Backspace/delete.left"}));

    StudioSyncRecord written = StudioSyncRecord::asShipped();
    QivletModeDraft second = written.draft.draft(QivletModeSlot::mode1);
    QivletKeyDraft submit = second.key(QivletKeyRole::submit);
    submit.shortcut = ShortcutBinding({}, HIDUsage::enter);
    submit.description = QStringLiteral("Send");
    second.updateKey(submit);
    written.draft.updateMode(second);
    QivletStudioStore(*f.sim.defaults).saveSyncRecord(written);
    f.turn();
    EXPECT_EQ(titles().value(3), "Backspace/delete.left") << "another mode's key";
    f.receiveWorkMode(1);
    f.turn();
    EXPECT_EQ(titles().value(3), "Send/return");
    EXPECT_EQ(titles().value(1), "Accept/return");

    // The link down: the daemon's mode.
    f.sim.link->disconnect();
    f.writeLiveState(QStringLiteral("\"workMode\":0,"));
    f.sim.run(500ms);
    f.turn();
    ASSERT_FALSE(f.sim.link->isConnected());
    EXPECT_EQ(titles().value(3), "Backspace/delete.left");
}
