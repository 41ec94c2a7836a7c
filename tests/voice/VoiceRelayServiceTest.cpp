/*
 * Drives the voice relay service with fakes for the key tap, key posting, permissions and input
 * sources, and a scheduler whose time moves by hand. Key events go in through the fake tap, whose
 * verdict comes back at once, while handler calls, hints and permission results arrive when the
 * event loop next runs; tests therefore check before and after processEvents. Releases and retries
 * need the scheduler to advance. The service's log serves as a second record of what happened and
 * in which order.
 */
#include "foundation/NotificationCenter.h"
#include "foundation/TextLog.h"
#include "foundation/UserDefaults.h"
#include "platform/FakeDistributedNotificationCenter.h"
#include "platform/FakeInputAccess.h"
#include "platform/FakeInputSources.h"
#include "platform/FakeKeyEventTap.h"
#include "platform/RecordingKeyPoster.h"
#include "platform/X11KeyDecoder.h"
#include "studio/QivletKeyRole.h"
#include "studio/QivletModeNameStore.h"
#include "support/TempHome.h"
#include "voice/MediumTimeText.h"
#include "voice/VoiceKeyCodes.h"
#include "voice/VoiceKeyHandler.h"
#include "voice/VoiceRelayService.h"

#include <QCoreApplication>
#include <QFile>

#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/ManualScheduler.h"

namespace {

// Notes the calls in the order they arrive, so a test can tell a press and release from a toggle,
// and see when a call was made too early.
struct RecordingKeys final : VoiceKeyHandler {
    void handleVoiceKeyDown() override { calls.append(QStringLiteral("down")); }
    void handleVoiceKeyUp() override { calls.append(QStringLiteral("up")); }
    void toggleRecordingFromVoiceKey() override { calls.append(QStringLiteral("toggle")); }
    QStringList calls;
};

// Mode 1 dictates on F18, mode 2 relays on F19; the others have no preset.
QivletStudioDraft dictationAndRelay()
{
    QivletStudioDraft draft = QivletStudioDraft::defaultDraft();
    // The spoken mode 1 is slot mode0, and log lines print the slot number, so mode 1 shows up as
    // mode=0.
    const std::pair<QivletModeSlot, std::optional<VoicePreset>> presets[] = {
        {QivletModeSlot::mode0, VoicePreset::claudeCode}, {QivletModeSlot::mode1, VoicePreset::typeless},
        {QivletModeSlot::mode2, std::nullopt}, {QivletModeSlot::mode3, std::nullopt}};
    for (const auto& [slot, preset] : presets) {
        // The mode and the key are local copies. Both must be put back, the key into the mode and
        // then the mode into the draft, or the change is lost.
        QivletModeDraft mode = draft.draft(slot);
        QivletKeyDraft key = mode.key(QivletKeyRole::voice);
        key.voicePreset = preset;
        // The two slots without a preset are bound to F19 as well, yet they give no route: the
        // summary in TapLifeAndStatus names two modes.
        key.shortcut = ShortcutBinding({}, slot == QivletModeSlot::mode0 ? 0x6D : 0x6E);
        mode.updateKey(key);
        draft.updateMode(mode);
    }
    return draft;
}

class VoiceRelayServiceTest : public ::testing::Test {
protected:
    VoiceRelayServiceTest() { service.setVoiceKeyHandler(&keys); }

    // Runs while the service member is being initialised, so it may use just those members that
    // are declared before the service.
    VoiceRelayService::Options options()
    {
        VoiceRelayService::Options o;
        o.tap = &tap;
        o.keyPoster = &poster;
        o.inputAccess = &access;
        o.notifications = &notifications;
        o.scheduler = &scheduler;
        o.defaults = defaults;
        o.globalDefaults = global.get();
        o.distributedNotifications = &distributed;
        o.inputSources = &inputSources;
        o.logPath = home.path() + QStringLiteral("/voice-relay.log");
        return o;
    }

    QStringList logLines()
    {
        // The marker makes sure there is a log file to open even if nothing was logged so far.
        // Lines ending in "] -" are filtered out again below.
        service.appendDiagnostic(QStringLiteral("-"));
        QFile file(home.path() + QStringLiteral("/voice-relay.log"));
        // The log writes on its own thread; wait for it through the log itself.
        TextLog::open(file.fileName())->flush();
        file.open(QIODevice::ReadOnly);
        QStringList lines;
        // Cuts the timestamp: "[2026-03-01T09:00:00Z] cg event tap started" becomes "cg event tap
        // started". Lines are compared without their time.
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty() && !line.endsWith("] -"))
                lines.append(QString::fromUtf8(line.mid(line.indexOf("] ") + 2)));
        return lines;
    }

    void listen()
    {
        // Permissions come first, because ensureMonitorsIfPossible does not start the tap without
        // them.
        service.setPermissions(true, true);
        service.ensureMonitorsIfPossible();
    }

    TempHome home;
    ManualScheduler scheduler{QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC)};
    // Two separate files, so the app's own defaults and the global ones cannot answer for each
    // other.
    std::unique_ptr<UserDefaults> ownedDefaults{UserDefaults::atPath(home.path() + QStringLiteral("/defaults.json"))};
    UserDefaults* defaults = ownedDefaults.get();
    std::unique_ptr<UserDefaults> global{UserDefaults::atPath(home.path() + QStringLiteral("/global.json"))};
    FakeDistributedNotificationCenter distributed;
    FakeInputSources inputSources;
    NotificationCenter notifications;
    FakeKeyEventTap tap;
    FakeInputAccess access;
    RecordingKeys keys;
    RecordingKeyPoster poster;
    // Has to stay the last member: it holds pointers to the ones above, so it must be built after
    // them and destroyed before them.
    VoiceRelayService service{options()};
};

TappedKeyEvent key(quint32 type, quint16 code, bool repeat = false, quint64 flags = 0, qint64 userData = 0)
{
    // The event's fields run type, code, flags, repeat, user data; the parameters above put repeat
    // before flags.
    return {type, code, flags, repeat, userData};
}

}  // namespace

TEST_F(VoiceRelayServiceTest, DispatchesMatchedKeysAndPassesTheRest)
{
    using V = KeyEventTap::Verdict;
    constexpr quint32 down = TappedKeyEvent::keyDown, up = TappedKeyEvent::keyUp;
    service.updateRoutes(dictationAndRelay());
    listen();
    ASSERT_TRUE(tap.isInstalled());
    EXPECT_EQ(tap.keys, (QList<TapKey>{{79, 0}, {80, 0}})) << "the tap watches the table's keys, each once";
    notifications.post(QStringLiteral("lab.morvu.qivletconfig.keyboardWorkModeChanged"), {{"workMode", 1}});

    // The keyboard is in slot 1, but F18 is bound in slot 0 alone. The key is still taken and the
    // log names mode=0, so the work mode does not hide another mode's key.
    EXPECT_EQ(tap.send(key(down, 79)), V::swallow);
    EXPECT_EQ(tap.send(key(down, 79, true)), V::swallow);
    EXPECT_EQ(tap.send(key(down, 79, true)), V::swallow);
    EXPECT_TRUE(keys.calls.isEmpty()) << "the speech service runs after the tap has answered";
    EXPECT_EQ(tap.send(key(up, 79)), V::swallow);
    QCoreApplication::processEvents();
    // The two repeats were swallowed but not passed on: one physical press gives one down and one
    // up, in that order.
    EXPECT_EQ(keys.calls, (QStringList{"down", "up"}));

    EXPECT_EQ(tap.send(key(down, 80)), V::swallow);
    EXPECT_EQ(tap.send(key(down, 80, true)), V::swallow);
    EXPECT_EQ(tap.send(key(up, 80)), V::swallow);
    // The manual clock has not moved since the press, so the key-up came after 0 ms and Fn's
    // release is still waiting.
    EXPECT_EQ(poster.strokes.size(), 1) << "Fn stays down for its minimum hold; repeats post nothing";
    scheduler.advance(std::chrono::milliseconds(450));
    EXPECT_EQ(poster.strokes.size(), 2);

    // Shift makes it a different shortcut, which belongs to the user's programs. Caps Lock is a
    // lasting state and not part of a shortcut, so it must not switch the voice key off.
    EXPECT_EQ(tap.send(key(down, 80, false, GlobalKeyEvent::shift)), V::pass);
    EXPECT_EQ(tap.send(key(down, 80, false, GlobalKeyEvent::capsLock)), V::swallow);
    // Events the service posts itself carry this mark. If they were matched like physical ones, a
    // posted key could trigger its own route.
    EXPECT_EQ(tap.send(key(down, 80, false, 0, VoiceRelayService::syntheticEventUserData)), V::pass);
    static_assert(VoiceRelayService::syntheticEventUserData == kSyntheticEventUserData,
                  "the speech service's own keys must pass the tap");
    EXPECT_EQ(tap.send(key(down, 0)), V::pass);
    // The code is a routed one, but the type is neither key down (10) nor key up (11), so the
    // event passes.
    EXPECT_EQ(tap.send(key(12, 80)), V::pass);

    // Key 179 in the wake of an Fn transition.
    service.postFunctionKey(false);
    // The key is swallowed 50 ms after the Fn transition and passes at 70 ms, so the suppression
    // ends between the two.
    scheduler.advance(std::chrono::milliseconds(50));
    EXPECT_EQ(tap.send(key(down, 179)), V::swallow);
    scheduler.advance(std::chrono::milliseconds(20));
    EXPECT_EQ(tap.send(key(down, 179)), V::pass);

    // This is a notice about the tap and not a key. The service answers it by enabling the tap
    // again, without which no further keys would arrive.
    EXPECT_EQ(tap.send(key(TappedKeyEvent::tapDisabledByTimeout, 0)), V::pass);
    EXPECT_EQ(tap.reenables, 1);

    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains("cg event tap started"));
    EXPECT_TRUE(lines.contains("keyboard work mode (hardware) → 1 (Cursor)"));
    EXPECT_TRUE(lines.contains("matched keyCode=79 type=10 autorepeat=true route=本机语音转写 mode=0"));
    EXPECT_TRUE(lines.contains("matched keyCode=80 type=10 autorepeat=false route=F20 mode=1"));
    EXPECT_TRUE(lines.contains("shadow suppress keyCode=179 type=10"));
    EXPECT_TRUE(lines.contains("cg event tap re-enabled after timeout"));
}

TEST_F(VoiceRelayServiceTest, WorkModeNotifications)
{
    // A stored name replaces the built-in one in the log, as the second expected line shows.
    QivletModeNameStore(*defaults).save({{2, QStringLiteral("写作")}});
    // 7 is out of range and falls back to slot 0. The string "2" and the missing value log nothing
    // and leave slot 2 in place.
    const QVariantMap infos[] = {{{"workMode", 7}}, {{"workMode", 2}}, {{"workMode", "2"}}, {}};
    for (const QVariantMap& info : infos)
        notifications.post(QStringLiteral("lab.morvu.qivletconfig.keyboardWorkModeChanged"), info);
    EXPECT_EQ(service.keyboardWorkMode(), QivletModeSlot::mode2);
    EXPECT_EQ(logLines(), (QStringList{"keyboard work mode (hardware) → 0 (Claude)", "keyboard work mode (hardware) → 2 (写作)"}));
}

TEST_F(VoiceRelayServiceTest, TapLifeAndStatus)
{
    service.ensureMonitorsIfPossible();
    EXPECT_EQ(tap.starts, 0);
    EXPECT_TRUE(service.statusMessage().startsWith("还缺 X11 键盘扩展"));

    // A refused start still counts in tap.starts, which the count of 2 below depends on: one
    // refused, one successful, and none for the second call while the tap runs.
    tap.refuses = true;
    listen();
    EXPECT_FALSE(service.isListening());
    EXPECT_TRUE(service.statusMessage().startsWith("语音键后台监听准备中"));

    tap.refuses = false;
    service.ensureMonitorsIfPossible();
    service.ensureMonitorsIfPossible();
    EXPECT_EQ(tap.starts, 2);
    EXPECT_TRUE(service.isListening());
    // Listening and having routes are separate: the tap runs with an empty table and the status
    // says that there is nothing to take over.
    EXPECT_EQ(service.statusMessage(), "后台监听已启动，但当前没有可接管的语音软件。");

    service.updateRoutes(dictationAndRelay());
    service.simulateInspectorVoiceKeyTap(QivletModeSlot::mode1);
    ASSERT_TRUE(service.syntheticFnRelayHeld());
    // The draft is built anew, so the table is compared by content. Releasing on every update
    // would cut off a hold whenever settings are saved without a change to the keys.
    service.updateRoutes(dictationAndRelay());
    EXPECT_TRUE(service.syntheticFnRelayHeld()) << "an unchanged table releases nothing";
    // The route summary and the status that depends on it are published on the event loop's next
    // turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(service.activeRouteSummary(), "Mode 1 本机语音转写 ← F18 / Mode 2 F20 ← F19");
    EXPECT_TRUE(service.statusMessage().startsWith("后台监听已启动。"));

    service.stopMonitors();
    EXPECT_FALSE(tap.isInstalled());
    EXPECT_FALSE(service.isListening());
    EXPECT_FALSE(service.syntheticFnRelayHeld()) << "the tap's stop lets go of Fn";
    // The Fn down came from the simulated tap, so no key-up would ever end it; stopping has to
    // post the up stroke itself or Fn stays down for the whole desktop.
    EXPECT_FALSE(poster.strokes.last().down);
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains("event tap create failed: no X display, or a route key X has no key code for"));
    EXPECT_TRUE(lines.contains("cg event tap stopped"));
}

// A voice key another program grabbed is said as such, by its name, and taken as
// soon as that program lets go; no other refusal is tried again.
TEST_F(VoiceRelayServiceTest, AVoiceKeyAnotherProgramHoldsIsSaidAndTakenOnceFree)
{
    service.updateRoutes(dictationAndRelay());
    QCoreApplication::processEvents();
    // Just F19 is held and F18 is free, yet the service does not listen at all: the tap starts
    // with the complete table or not.
    tap.held = {TapKey{VoiceKeyCodes::kF19, 0}};
    listen();
    EXPECT_FALSE(service.isListening());
    EXPECT_EQ(service.statusMessage(), "语音键 F19 已被另一个程序占用，Qivlet Studio 收不到它；那个程序松开后会自动接管。");
    EXPECT_TRUE(logLines().contains("event tap create failed: F19 held by another program; trying again every 2 s"));
    // The first retry, 2 s later, finds the key still held. It must leave another retry pending,
    // or the next advance would not take the key.
    scheduler.advance(VoiceRelayService::kHeldKeyRetry);
    EXPECT_FALSE(service.isListening());

    tap.held.clear();
    scheduler.advance(VoiceRelayService::kHeldKeyRetry);
    EXPECT_TRUE(service.isListening());
    EXPECT_TRUE(service.statusMessage().startsWith("后台监听已启动。"));
    // Ten retry periods pass with the same count, so success ends the retries.
    const int starts = tap.starts;
    scheduler.advance(10 * VoiceRelayService::kHeldKeyRetry);
    EXPECT_EQ(tap.starts, starts) << "no more once it has the key";

    // A refusal for any other reason is not tried again.
    service.stopMonitors();
    tap.refuses = true;
    service.ensureMonitorsIfPossible();
    // Taken after the first refused attempt, so an equal count after 20 s means that no timer was
    // set for this kind of refusal.
    const int refused = tap.starts;
    scheduler.advance(10 * VoiceRelayService::kHeldKeyRetry);
    EXPECT_EQ(tap.starts, refused);
    EXPECT_TRUE(service.statusMessage().startsWith("语音键后台监听准备中"));
}

TEST_F(VoiceRelayServiceTest, RoutesTheTapRefusesStopIt)
{
    listen();
    // The tap is already running with an empty table. When it refuses the new keys it is stopped,
    // and does not go on with the old table while the service claims to listen.
    tap.refusesKeys = true;
    service.updateRoutes(dictationAndRelay());
    EXPECT_FALSE(tap.isInstalled());
    EXPECT_FALSE(service.isListening());
    EXPECT_TRUE(logLines().contains("event tap create failed: no X display, or a route key X has no key code for"));
}

namespace {

// Every mode's voice key on bare F19 with the given preset (none: no preset).
QivletStudioDraft onF19(std::array<std::optional<VoicePreset>, 4> presets)
{
    QivletStudioDraft draft = QivletStudioDraft::defaultDraft();
    for (const QivletModeSlot slot : QivletModeSlots::allCases) {
        QivletModeDraft mode = draft.draft(slot);
        QivletKeyDraft key = mode.key(QivletKeyRole::voice);
        // The array is indexed by slot number, so the first element belongs to the mode called 1
        // in the interface.
        key.voicePreset = presets[QivletModeSlots::rawValue(slot)];
        key.shortcut = ShortcutBinding({}, VoiceKeyCodes::kHidF19);
        mode.updateKey(key);
        draft.updateMode(mode);
    }
    return draft;
}

// The down stroke carries a flag that the up stroke lacks, so comparing whole strokes checks the
// flags as well as the direction.
constexpr KeyStroke kFnDown{VoiceKeyCodes::kFnRelayKeysym, true, 63, 0x800000};
constexpr KeyStroke kFnUp{VoiceKeyCodes::kFnRelayKeysym, false, 63, 0};

// Mode 1 (and, where asked, mode 2) relays on F19; the keyboard is in mode 1.
class FunctionRelayTest : public VoiceRelayServiceTest {
protected:
    // The line count is taken last, so newLines leaves out what the set-up logged. A test that
    // starts a second phase sets start again.
    void SetUp() override
    {
        service.updateRoutes(onF19({std::nullopt, VoicePreset::typeless, VoicePreset::wechat, VoicePreset::codex}));
        listen();
        notifications.post(QStringLiteral("lab.morvu.qivletconfig.keyboardWorkModeChanged"), {{"workMode", 1}});
        start = logLines().size();
    }
    // Times are counted from the start of the test, not from the previous event, so calls must
    // come in rising order. The expected swallow also holds for key-ups that change nothing.
    void at(int milliseconds, quint32 type)
    {
        scheduler.advanceTo(origin + std::chrono::milliseconds(milliseconds));
        EXPECT_EQ(tap.send(key(type, VoiceKeyCodes::kF19)), KeyEventTap::Verdict::swallow);
    }
    void advanceTo(int milliseconds) { scheduler.advanceTo(origin + std::chrono::milliseconds(milliseconds)); }
    QStringList newLines() { return logLines().mid(start); }

    static constexpr quint32 down = TappedKeyEvent::keyDown, up = TappedKeyEvent::keyUp;
    // The base class is built first, so the scheduler exists by now, and the set-up does not move
    // the clock.
    const std::chrono::milliseconds origin = scheduler.clock().monotonic();
    qsizetype start = 0;
};

}  // namespace

TEST_F(FunctionRelayTest, AShortTapHoldsFnForItsMinimumAndALongHoldUntilTheKeyUp)
{
    at(0, down);
    EXPECT_EQ(poster.strokes, QList<KeyStroke>{kFnDown});
    // Fn must stay down for at least 450 ms from the press. After 100 ms there are 350 left, hence
    // the "0.350s" in the log and the release exactly at 450.
    at(100, up);
    advanceTo(449);
    EXPECT_EQ(poster.strokes.size(), 1);
    advanceTo(450);
    EXPECT_EQ(poster.strokes, (QList<KeyStroke>{kFnDown, kFnUp}));
    EXPECT_FALSE(service.syntheticFnRelayHeld());
    EXPECT_EQ(newLines(), (QStringList{
                              "matched keyCode=80 type=10 autorepeat=false route=F20 mode=1",
                              "post fn keyDown=true",
                              "function relay keyDown → hold (F20)",
                              "matched keyCode=80 type=11 autorepeat=false route=F20 mode=1",
                              "function relay keyUp → schedule Fn release in 0.350s (F20, physical_down=0.100s)",
                              "post fn keyDown=false",
                              "function relay delayed Fn release (F20)",
                          }));

    start = logLines().size();
    at(1000, down);
    // Held for 2000 ms, well over the minimum, so the key-up releases at once and no timer is left
    // behind.
    at(3000, up);
    EXPECT_EQ(poster.strokes.size(), 4) << "Fn up at the key-up";
    EXPECT_EQ(poster.strokes.last(), kFnUp);
    EXPECT_EQ(newLines().last(), "function relay keyUp → release (F20)");
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(FunctionRelayTest, APressDuringTheReleaseDelayKeepsFnDownAndMeasuresAgain)
{
    at(0, down);
    at(100, up);
    // The release is due at 450. This press cancels it and restarts the measurement at 300,
    // without a second Fn down because Fn is still held.
    at(300, down);
    advanceTo(600);
    EXPECT_EQ(poster.strokes, QList<KeyStroke>{kFnDown}) << "no second down, no release";
    // 350 ms after the second press, so 450 - 350 = 100 ms remain and the release falls at 750.
    at(650, up);
    const QStringList lines = newLines();
    EXPECT_TRUE(lines.contains("function relay keyDown → hold (already Fn down, F20)"));
    EXPECT_EQ(lines.last(), "function relay keyUp → schedule Fn release in 0.100s (F20, physical_down=0.350s)");
    advanceTo(750);
    EXPECT_EQ(poster.strokes, (QList<KeyStroke>{kFnDown, kFnUp}));
}

TEST_F(FunctionRelayTest, TheHeldKeysReleaseLetsGoWhateverModeItMatchesAndAStrayOneChangesNothing)
{
    // The keyboard moves to mode 2 during the hold: the key-up matches mode 2's route.
    at(0, down);
    notifications.post(QStringLiteral("lab.morvu.qivletconfig.keyboardWorkModeChanged"), {{"workMode", 2}});
    // The release follows the physical key and not the route that was pressed. If the key-up had
    // to match mode 1's route, changing mode during a hold would leave Fn stuck.
    at(1000, up);
    EXPECT_EQ(poster.strokes, (QList<KeyStroke>{kFnDown, kFnUp}));
    EXPECT_TRUE(newLines().contains("matched keyCode=80 type=11 autorepeat=false route=F20 mode=2"));
    at(1100, down);
    EXPECT_EQ(poster.strokes.size(), 3) << "presses work again";

    // A second key-up during the release delay leaves the release where it was.
    at(1200, up);
    // The release stays at 1100 + 450 = 1550. The second key-up neither brings it forward nor
    // pushes it back.
    at(1300, up);
    advanceTo(1549);
    EXPECT_EQ(poster.strokes.size(), 3);
    advanceTo(1550);
    EXPECT_EQ(poster.strokes.last(), kFnUp);
}

TEST_F(FunctionRelayTest, ARouteChangeLetsGoOfAHeldFnOnly)
{
    at(0, down);
    // Mode 1's preset changes during the hold. Fn is released right away, even though its minimum
    // of 450 ms has not passed.
    service.updateRoutes(onF19({std::nullopt, VoicePreset::wechat, std::nullopt, std::nullopt}));
    EXPECT_EQ(poster.strokes, (QList<KeyStroke>{kFnDown, kFnUp}));
    // Skips the three lines of the press itself: the match, the Fn down and the hold.
    EXPECT_EQ(newLines().mid(3), (QStringList{"post fn keyDown=false", "function relay force release"}));
    at(100, up);
    EXPECT_EQ(poster.strokes.size(), 2) << "the released hold's key-up does nothing";

    start = logLines().size();
    // Nothing is held any more, so neither a new table nor the stop may post an Fn up; a stray one
    // would reach other programs.
    service.updateRoutes(onF19({VoicePreset::typeless, std::nullopt, std::nullopt, std::nullopt}));
    service.stopMonitors();
    EXPECT_EQ(poster.strokes.size(), 2);
    EXPECT_EQ(newLines(), QStringList{"cg event tap stopped"});
}

TEST_F(FunctionRelayTest, TheInspectorSimulatesTheFirstRouteOfAMode)
{
    // Mode 4 is on the Codex preset: no route of its own.
    service.simulateInspectorVoiceKeyTap(3);
    // The refusal, too, is reported on the next turn of the event loop. The log calls this mode by
    // its slot number, 3.
    QCoreApplication::processEvents();
    EXPECT_EQ(service.lastInspectorSimulateHint(),
              "当前模式没有语音路由：语音应用请选「按住 F20」，或把「自定义快捷键」设为 F19。");
    EXPECT_TRUE(poster.strokes.isEmpty());

    const QString relayHint = QStringLiteral(
        "已切换 F20 按住状态；请在语音应用内把按住说话的键设为 F20（本 Studio 监听 F19，旧版 F18 兼容）。再点一次为松开。");
    service.simulateInspectorVoiceKeyTap(2);
    EXPECT_EQ(poster.strokes, QList<KeyStroke>{kFnDown}) << "the press comes at once, the hint after";
    EXPECT_NE(service.lastInspectorSimulateHint(), relayHint);
    QCoreApplication::processEvents();
    EXPECT_EQ(service.lastInspectorSimulateHint(), relayHint);
    // The clock has not moved since the first tap, so a toggle releases without waiting for the
    // minimum that a physical key-up observes.
    service.simulateInspectorVoiceKeyTap(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(poster.strokes, (QList<KeyStroke>{kFnDown, kFnUp}));
    EXPECT_EQ(service.lastInspectorSimulateHint(), relayHint);
    EXPECT_EQ(newLines(), (QStringList{"inspector simulate: no route for mode=3", "post fn keyDown=true",
                                       "function relay toggle → hold (F20)", "inspector simulate mode=2 action=F20",
                                       "post fn keyDown=false", "function relay toggle → release (F20)",
                                       "inspector simulate mode=2 action=F20"}));

    // A toggle during a physical hold lets go.
    at(0, down);
    // The simulated tap and the physical key share one Fn state. A toggle looks at whether Fn is
    // down, not at who pressed it.
    service.simulateInspectorVoiceKeyTap(1);
    EXPECT_EQ(poster.strokes.last(), kFnUp);
    EXPECT_FALSE(service.syntheticFnRelayHeld());

    // Dictation toggles a recording, as a short press would.
    service.updateRoutes(onF19({VoicePreset::claudeCode, std::nullopt, std::nullopt, std::nullopt}));
    service.simulateInspectorVoiceKeyTap(0);
    // The handler is called from the event loop, as for physical keys, so the caller returns
    // before recording is toggled.
    EXPECT_TRUE(keys.calls.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(keys.calls, QStringList{"toggle"});
    EXPECT_EQ(service.lastInspectorSimulateHint(), "已切换「本机语音转写」录制状态（与界面「开始录音」相同）。");
    EXPECT_EQ(logLines().last(), "inspector simulate mode=0 action=本机语音转写");
}

// No preset passes the key to the Doubao input method; a table that does readies it.
TEST_F(VoiceRelayServiceTest, APassThroughRouteReadiesTheInputMethodAndLetsItsKeyThrough)
{
    using V = KeyEventTap::Verdict;
    const QString pinyin = QString::fromLatin1("com.bytedance.inputmethod.doubaoime.pinyin");
    inputSources.installed = QStringList{pinyin};
    // The table is handed over as routes instead of a draft, the second form that updateRoutes
    // accepts.
    service.updateRoutes(QList<VoiceRoute>{{{VoiceKeyCodes::kF18, {}}, VoiceRouteAction::doubao(), QivletModeSlot::mode0, {}}});
    listen();
    EXPECT_TRUE(distributed.posted.isEmpty()) << "the set-up runs on the GUI thread's next turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(distributed.posted.size(), 3);
    EXPECT_EQ(inputSources.current, pinyin);

    // Simulates the user switching to a plain keyboard after the set-up, so the key-down has
    // something to switch back.
    inputSources.current = QStringLiteral("keyboard-us");
    EXPECT_EQ(tap.send(key(TappedKeyEvent::keyDown, VoiceKeyCodes::kF18)), V::pass);
    EXPECT_EQ(tap.send(key(TappedKeyEvent::keyDown, VoiceKeyCodes::kF18, true)), V::pass);
    EXPECT_EQ(tap.send(key(TappedKeyEvent::keyUp, VoiceKeyCodes::kF18)), V::pass);
    // One selection comes from the set-up and one from the first key-down. The repeat and the
    // key-up select nothing.
    EXPECT_EQ(inputSources.selected, (QStringList{pinyin, pinyin}));

    // With no list of installed sources the selection fails, as the log shows, but the hint is
    // still given. No key is posted, because this route needs the real key event.
    inputSources.installed.reset();
    inputSources.current = QStringLiteral("keyboard-us");
    service.simulateInspectorVoiceKeyTap(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(service.lastInspectorSimulateHint(),
              "豆包需要真实 F18 长按事件；已切到豆包输入源并配置长按 F18，请用实体语音键测试。");
    EXPECT_TRUE(poster.strokes.isEmpty());
    const QStringList lines = logLines();
    const qsizetype keyDown = lines.indexOf("doubao pass-through keyDown → let physical event reach IME");
    // The index must be at least 1 because the line before it is read next. That line shows the
    // source being selected before the key is let through.
    ASSERT_GE(keyDown, 1);
    EXPECT_EQ(lines[keyDown - 1], QStringLiteral("input source selected id=%1 for 豆包输入法").arg(pinyin));
    EXPECT_EQ(lines.count("doubao pass-through keyDown → let physical event reach IME"), 1);
    EXPECT_EQ(lines.count("doubao pass-through keyUp → let physical event reach IME"), 1);
    EXPECT_EQ(lines.count("doubao shortcut configured: longPress F18"), 1);
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{QStringLiteral("input source select failed id=%1 for 豆包输入法").arg(pinyin),
                           "inspector simulate mode=0 action=豆包输入法"}));
}

namespace {

QString checkedAt(const ManualScheduler& scheduler)
{
    // Building the locale from the system's name leaves out the user's own format settings, which
    // QLocale::system() itself would apply.
    return QStringLiteral(" · 检查于 ")
           + mediumTimeText(scheduler.clock().now().toLocalTime().time(), QLocale(QLocale::system().name()));
}

}  // namespace

// The time of a check is written in the settings window's locale, as the stored
// language and region give it at that moment.
TEST_F(VoiceRelayServiceTest, TheCheckTimeFollowsTheStoredLanguageAndRegion)
{
    struct Case {
        const char* language;
        const char* region;
        QLocale locale;
    };
    // Language and region combine, so English with mainland China gives en_CN. An empty language
    // with an unknown region falls back to the system's locale.
    const Case cases[] = {
        {"english", "unitedStates", QLocale(QLocale::English, QLocale::UnitedStates)},
        {"zhHans", "chinaMainland", QLocale(QLocale::Chinese, QLocale::China)},
        {"english", "chinaMainland", QLocale(QStringLiteral("en_CN"))},
        {"", "Atlantis", QLocale(QLocale::system().name())},
    };
    const QTime local = scheduler.clock().now().toLocalTime().time();
    for (const Case& c : cases) {
        // The service stays the same for all four cases, so it has to look the settings up at each
        // check and cannot keep the locale it started with.
        defaults->setString(QStringLiteral("qivlet.general.appLanguage"), QLatin1String(c.language));
        defaults->setString(QStringLiteral("qivlet.general.appRegion"), QLatin1String(c.region));
        service.performPermissionRead(false, false);
        QCoreApplication::processEvents();
        EXPECT_TRUE(service.lastPermissionCheckSummary().endsWith(QStringLiteral(" · 检查于 ") + mediumTimeText(local, c.locale)))
            << c.language << " " << c.region << ": " << service.lastPermissionCheckSummary().toStdString();
    }
    // The loop compares the service with mediumTimeText itself; these two lines fix what that
    // function returns, one with a 12-hour clock and one with 24 hours.
    EXPECT_EQ(mediumTimeText(QTime(15, 7, 5), QLocale(QLocale::English, QLocale::UnitedStates)), "3:07:05 PM");
    EXPECT_EQ(mediumTimeText(QTime(15, 7, 5), QLocale(QLocale::Chinese, QLocale::China)), "15:07:05");
}

TEST_F(VoiceRelayServiceTest, PermissionReadsPublishLogAndDriveTheTap)
{
    // The first three fields are what the system answers, the next two what the service publishes
    // from them.
    struct Case {
        bool listen, post, trusted;
        bool monitoring, accessibility;
        const char* summary;
        const char* line;
    };
    // Accessibility is published as granted when both trusted and post are true; either one alone
    // is not enough. The log line prints the raw answers, so in the second case it says
    // accessibility=true while the service reports false.
    const Case cases[] = {
        {true, true, true, true, true, "键盘监听 已开启 · 按键注入 已开启",
         "permissions inputMonitoring=true accessibility=true postEvent=true"},
        {true, false, true, true, false, "键盘监听 已开启 · 按键注入 未开启",
         "permissions inputMonitoring=true accessibility=true postEvent=false"},
        {false, true, false, false, false, "键盘监听 未开启 · 按键注入 未开启",
         "permissions inputMonitoring=false accessibility=false postEvent=true"},
    };
    const QString tail = QStringLiteral(" exe=%1 bundle=none").arg(QCoreApplication::applicationFilePath());
    for (const Case& c : cases) {
        access.listen = c.listen;
        access.post = c.post;
        access.trusted = c.trusted;
        const QString before = service.lastPermissionCheckSummary();
        service.performPermissionRead(false, false);
        EXPECT_EQ(service.lastPermissionCheckSummary(), before) << "published on the GUI thread's next turn";
        QCoreApplication::processEvents();
        EXPECT_EQ(service.inputMonitoringGranted(), c.monitoring);
        EXPECT_EQ(service.accessibilityGranted(), c.accessibility);
        EXPECT_EQ(service.lastPermissionCheckSummary(), QString::fromUtf8(c.summary) + checkedAt(scheduler));
        // The tap needs all three answers. In the second case monitoring is still granted, yet the
        // running tap is taken down.
        const bool all = c.listen && c.post && c.trusted;
        EXPECT_EQ(service.showsPermissionOnboarding(), !all);
        EXPECT_EQ(tap.isInstalled(), all);
        EXPECT_EQ(service.isListening(), all);
        EXPECT_TRUE(logLines().contains(QString::fromUtf8(c.line) + tail)) << c.line;
    }
    // The first case started the tap; the other two did not try to.
    EXPECT_EQ(tap.starts, 1);
    EXPECT_TRUE(service.statusMessage().startsWith("还缺 X11 键盘扩展"));

    // Which calls read and which ask.
    const std::tuple<bool, bool, QStringList> modes[] = {
        {false, false, {"preflightListen", "preflightPost", "trusted"}},
        {true, false, {"requestListen", "requestPost", "trusted(prompt)"}},
        {false, true, {"requestListen", "requestPost", "trusted"}},
    };
    // Either flag turns the checks for listening and posting into requests, but the trust check
    // prompts for the first flag alone.
    for (const auto& [request, prefer, calls] : modes) {
        access.calls.clear();
        service.performPermissionRead(request, prefer);
        EXPECT_EQ(access.calls, calls);
    }
}

TEST_F(VoiceRelayServiceTest, OnboardingSuppressionHoldsUntilItsTimeHasPassed)
{
    service.setShowsPermissionOnboarding(true);
    // Suppression hides the onboarding that is already showing and keeps the next permission read
    // from bringing it back.
    service.suppressPermissionOnboarding(60);
    EXPECT_FALSE(service.showsPermissionOnboarding());
    service.performPermissionRead(false, false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(service.showsPermissionOnboarding());
    EXPECT_TRUE(service.isPermissionOnboardingSuppressed());

    // One second beyond the 60. A permission is still missing, so the next read shows the
    // onboarding again.
    scheduler.advance(std::chrono::seconds(61));
    service.performPermissionRead(false, false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(service.showsPermissionOnboarding());
    service.setSuppressPermissionOnboardingUntil(scheduler.clock().now().addSecs(-1));
    EXPECT_FALSE(service.isPermissionOnboardingSuppressed());
}

TEST_F(VoiceRelayServiceTest, DeferredRecheckReadsAtTheTwoMomentsOnlyWhileSomethingIsMissing)
{
    using namespace std::chrono_literals;
    // The granted case has to come first: the log is not cleared between the rounds, and the count
    // of follow-up lines goes from 0 to 1.
    for (const bool granted : {true, false}) {
        access.listen = access.post = access.trusted = granted;
        access.calls.clear();
        service.refreshPermissions(false, true);
        EXPECT_TRUE(access.calls.isEmpty()) << "no read at the moment of the call";
        QCoreApplication::processEvents();
        EXPECT_EQ(service.lastPermissionCheckSummary(), "正在检查系统权限…");
        scheduler.advance(449ms);
        EXPECT_TRUE(access.calls.isEmpty());
        scheduler.advance(1ms);
        // One read makes three calls, so the size tells the number of reads: 3 for one, 6 for two.
        EXPECT_EQ(access.calls.size(), 3);
        QCoreApplication::processEvents();
        EXPECT_TRUE(service.lastPermissionCheckSummary().startsWith("键盘监听"));
        // The second moment is 450 + 850 = 1300 ms after the call. With permissions granted at the
        // first read, it passes without another one.
        scheduler.advance(850ms);
        EXPECT_EQ(access.calls.size(), granted ? 3 : 6);
        QCoreApplication::processEvents();
        EXPECT_EQ(logLines().count("permissions follow-up recheck (after system settings)"), granted ? 0 : 1);
    }

    // A prompting request made off the GUI thread runs on it, later.
    access.calls.clear();
    // Joining proves that the call returned without reading anything. The requests then run in the
    // main thread's event loop.
    std::thread([this] { service.refreshPermissions(true, false); }).join();
    EXPECT_TRUE(access.calls.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(access.calls, (QStringList{"requestListen", "requestPost", "trusted(prompt)"}));
}

TEST_F(VoiceRelayServiceTest, LogLinesTryTheFolderAgainAndReportWhatIsLost)
{
    // A plain file in the place of a folder makes it impossible to create the diagnostics folder
    // below it, so the first write fails.
    const QString blocker = home.path() + QStringLiteral("/blocker");
    QFile(blocker).open(QIODevice::WriteOnly);
    VoiceRelayService::Options o = options();
    o.logPath = blocker + QStringLiteral("/diagnostics/voice-relay.log");
    VoiceRelayService blocked(o);

    // The message handler is a plain function pointer, so its lambda cannot capture and needs a
    // static list. Clearing it keeps a repeated run of the test independent.
    static QStringList reported;
    reported.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        reported.append(text);
    });
    blocked.appendDiagnostic(QStringLiteral("lost"));
    // Put back before the assertions, since a failed ASSERT leaves the test at once and would keep
    // the handler installed.
    qInstallMessageHandler(previous);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].startsWith("voice relay diagnostic write failed: ")) << reported[0].toStdString();

    QFile::remove(blocker);
    // The same service succeeds once the folder can be created, so one failure does not switch the
    // log off.
    blocked.appendDiagnostic(QStringLiteral("first\nsecond"));
    TextLog::open(o.logPath)->flush();
    QFile file(o.logPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The lost line is not written later, and a text with a line break gets one timestamp, not one
    // for each line.
    EXPECT_EQ(file.readAll(), QByteArray("[2026-03-01T09:00:00Z] first\nsecond\n"));
}

TEST(VoiceRouteKeys, EveryKeyARouteCanBindCanBeWatchedOnX)
{
    // An int counter, because a quint8 would wrap from 255 to 0 and the loop would not end. Usages
    // without a key code are skipped, as no route can bind them.
    for (int usage = 0; usage < 256; ++usage) {
        if (const auto code = VoiceKeyCodes::fromHidUsage(quint8(usage))) {
            // A code that X cannot map would make the tap refuse the table, and with it the other
            // routes.
            EXPECT_TRUE(X11KeyDecoder::keycodeOf(*code).has_value()) << "usage " << usage;
        }
    }
}
