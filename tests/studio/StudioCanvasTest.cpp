/*
 * Drives a studio view model against a simulated keyboard and a manual clock, and checks what the
 * canvas inputs and the status bar show for it. Most tests start from offlineStudio(); there, live
 * values come from a state file that writeLiveState() writes and the link's live state polls.
 * Others let the keyboard connect first. Input goes in through the studio, and results are read
 * back through canvas(), the studio, the status bar, the fake agent's calls or the frames the
 * keyboard received. Keyboard state, services and stored defaults are set before makeStudio()
 * where the studio should start with them.
 */
#include "FakeStudioVoice.h"
#include "StudioFixture.h"

#include "foundation/Paths.h"
#include "keyboard/QivletLiveState.h"
#include "navigation/FeatureCoachTipController.h"
#include "navigation/UnifiedOnboardingStorage.h"
#include "studio/QivletModeNameStore.h"
#include "studio/QivletModeNames.h"
#include "studio/StudioCanvasInputs.h"
#include "studio/StudioStatusBar.h"
#include "studio/UserPerceivedCharacters.h"

#include <QDir>
#include <QFile>

namespace {

using namespace std::chrono_literals;
using P = QivletStudioPart;

class StudioCanvasTest : public StudioFixture {
protected:
    // Needs a studio made first. It is looked up anew on each call, so after a second makeStudio()
    // it gives the new studio's inputs.
    StudioCanvasInputs& canvas() { return *studio->canvas(); }
    QivletLiveState& live() { return *sim.link->liveState(); }

    // The daemon's live-state file, written now by the manual clock.
    void writeLiveState(const QString& members)
    {
        QDir().mkpath(Paths::applicationState());
        QFile file(Paths::liveStateFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Seconds with three decimals, taken from the manual clock and not the system's: 1234567
        // ms is written as 1234.567.
        const QString now = QString::number(double(sim.scheduler.now().toMSecsSinceEpoch()) / 1000.0, 'f', 3);
        // members goes in as it is, so it has to be one or more JSON members without the braces.
        // Both stamps get the same value. The two-argument arg() fills all places in one pass, so
        // a % inside members isn't taken for a place.
        file.write(QStringLiteral("{%1,\"stateTs\":%2,\"ts\":%2}").arg(members, now).toUtf8());
    }
    // A studio whose keyboard never appears.
    QivletStudioViewModel& offlineStudio()
    {
        // Advertising goes off before the studio is built; the second of clock time then gives the
        // link a chance to connect, which the check rules out.
        sim.keyboard.setAdvertising(false);
        auto& s = makeStudio();
        sim.run(1s);
        EXPECT_FALSE(sim.link->isConnected());
        return s;
    }
};

TEST_F(StudioCanvasTest, PreviewStateGenerationAppearanceAndName)
{
    // Several states share a preview: five count as running, and stop and sessionEnd both count as
    // stopped.
    const std::pair<IDEState, LightBarPreviewState> previews[] = {
        {IDEState::notification, LightBarPreviewState::aiRunning},
        {IDEState::permissionRequest, LightBarPreviewState::waitingApproval},
        {IDEState::postToolUse, LightBarPreviewState::aiRunning},
        {IDEState::preToolUse, LightBarPreviewState::aiRunning},
        {IDEState::sessionStart, LightBarPreviewState::aiRunning},
        {IDEState::stop, LightBarPreviewState::stopped},
        {IDEState::taskCompleted, LightBarPreviewState::taskCompleted},
        {IDEState::userPromptSubmit, LightBarPreviewState::aiRunning},
        {IDEState::sessionEnd, LightBarPreviewState::stopped},
    };
    auto& studio = offlineStudio();
    for (const auto& [state, preview] : previews) {
        studio.setLightBarPreview(state);
        EXPECT_EQ(canvas().lightBarPreview(), preview) << int(state);
    }

    // Only the exact text zv1 shows as zv1 here; an empty value and the upper-case ZV1 both fall
    // back to zv2.
    const std::pair<const char*, const char*> generations[] = {{"zv1", "zv1"}, {"zv2", "zv2"}, {"", "zv2"}, {"ZV1", "zv2"}};
    for (const auto& [raw, shown] : generations) {
        setGeneration(QString::fromLatin1(raw));
        EXPECT_EQ(canvas().deviceGenerationText(), QLatin1String(shown)) << raw;
    }
    EXPECT_EQ(canvas().appearance(), QStringLiteral("nimboBarEmbedded"));
    EXPECT_EQ(canvas().modePanelTitle(), QStringLiteral("Agent 模式"));
    EXPECT_EQ(canvas().deviceName(), QStringLiteral("—"));

    studio.setLightBarPreview(IDEState::sessionEnd);
    // The fixture's studio is replaced, so canvas() reads the new one from here; the local
    // reference belongs to the old one and isn't used again.
    makeStudio(QivletStudioPresentation::standalone);
    EXPECT_EQ(canvas().appearance(), QStringLiteral("studioLight"));
    EXPECT_EQ(canvas().modePanelTitle(), QStringLiteral("Keyboard Mode"));
}

TEST_F(StudioCanvasTest, HeaderAndPicturesFollowTheConnectedKeyboard)
{
    sim.keyboard.setName(QStringLiteral("Qivlet Desk"));
    sim.keyboard.setPictureState(1, {80, 0, 100, 70});  // a reported count of 0
    sim.connected();
    auto& studio = makeStudio();
    EXPECT_EQ(canvas().deviceName(), QStringLiteral("Qivlet Desk"));
    EXPECT_TRUE(canvas().keyboardConnected());
    EXPECT_TRUE(canvas().leverKnown());
    EXPECT_EQ(canvas().keyboardPictureFrameCount(), 12);
    studio.setSelectedMode(QivletModeSlot::mode1);
    // A reported 0 stays 0 and is kept apart from std::nullopt, which stands for a mode that was
    // never reported.
    EXPECT_EQ(canvas().keyboardPictureFrameCount(), 0);
    EXPECT_EQ(canvas().displayAssetPath(), studio.studioDraft().draft(QivletModeSlot::mode1).oled.localAssetPath);
    studio.setSelectedMode(QivletModeSlot::mode3);
    EXPECT_EQ(canvas().displayAssetPath(), std::nullopt);  // mode 3 has no built-in animation
}

TEST_F(StudioCanvasTest, AModeTheKeyboardNeverReportedHasNoFrameCount)
{
    auto& studio = offlineStudio();
    studio.setSelectedMode(QivletModeSlot::mode2);
    EXPECT_EQ(canvas().keyboardPictureFrameCount(), std::nullopt);
    EXPECT_FALSE(canvas().leverKnown());
    EXPECT_FALSE(canvas().keyboardConnected());
}

TEST_F(StudioCanvasTest, LiveValuesFollowTheAgentAndShowLightOnlyInTheKeyboardsMode)
{
    auto& studio = offlineStudio();
    // No agent values: the work mode falls back to the link's, no live light.
    EXPECT_EQ(canvas().liveKeyboardWorkMode(), std::nullopt);
    EXPECT_EQ(studio.liveKeyboardWorkMode(), std::nullopt);
    EXPECT_EQ(canvas().workMode(), 0);
    EXPECT_EQ(canvas().liveCanvasIDEStateValue(), std::nullopt);
    EXPECT_EQ(canvas().liveLightMode(), std::nullopt);
    // With neither a keyboard nor a state file the lever reads as 1, which is titled as manual
    // approval.
    EXPECT_EQ(canvas().liveKeyboardSwitchState(), 1);
    EXPECT_EQ(canvas().switchTitle(), QStringLiteral("手动批准"));

    struct Case {
        int selected;
        std::optional<int> light, lightMode;
    };
    writeLiveState(QStringLiteral("\"stateValue\":6,\"lightMode\":4,\"switchState\":0,\"workMode\":2"));
    // Polled by hand, so the values are in place without moving the clock to the next periodic
    // poll.
    live().pollIDEStateFile();
    // The file puts the keyboard in mode 2. With mode 1 selected there is no live light; with mode
    // 2 selected the file's 6 and 4 come through. workMode() is 2 both times.
    for (const Case& c : {Case{1, std::nullopt, std::nullopt}, Case{2, 6, 4}}) {
        studio.setSelectedModeValue(c.selected);
        EXPECT_EQ(canvas().workMode(), 2) << c.selected;
        EXPECT_EQ(canvas().liveCanvasIDEStateValue(), c.light) << c.selected;
        EXPECT_EQ(canvas().liveLightMode(), c.lightMode) << c.selected;
    }
    EXPECT_EQ(canvas().liveKeyboardSwitchState(), 0);
    EXPECT_EQ(canvas().switchTitle(), QStringLiteral("自动批准"));
}

TEST_F(StudioCanvasTest, FlipWithoutAKeyboardTellsTheDaemonAndRereadsLater)
{
    auto& studio = offlineStudio();
    const qsizetype mark = sim.mark();
    agent.calls.clear();
    // Moves the clock to the next multiple of 500 ms: at 1700 the remainder is 200, so it runs 300
    // ms and stops at 2000. The next periodic poll is then 500 ms off and can't clear the override
    // before the re-read due at 200 ms.
    sim.run(500ms - (sim.scheduler.now().toMSecsSinceEpoch() % 500) * 1ms);  // the periodic poll just ran

    studio.toggleVirtualSwitch();
    EXPECT_EQ(studio.liveKeyboardSwitchState(), 0);
    EXPECT_EQ(canvas().switchTitle(), QStringLiteral("自动批准"));
    EXPECT_EQ(agent.calls, QStringList{QStringLiteral("override=0")});
    EXPECT_EQ(studio.syncStatusMessage(),
              QStringLiteral("虚拟拨杆 → 自动批准（hook 自动放行；灯效若不变需先刷支持 0x91 的固件）"));
    // Without a keyboard the flip shows a status message but writes no log line; the connected
    // test below expects one.
    EXPECT_TRUE(sim.messagesSince(mark).filter(QStringLiteral("虚拟拨杆")).isEmpty());

    // The agent confirms: the re-read 200 ms later clears the override.
    writeLiveState(QStringLiteral("\"switchState\":0"));
    sim.run(199ms);
    EXPECT_EQ(live().optimisticSwitchOverride(), 0);
    sim.run(1ms);
    EXPECT_EQ(live().optimisticSwitchOverride(), std::nullopt);
    EXPECT_EQ(studio.liveKeyboardSwitchState(), 0);

    studio.toggleVirtualSwitch();
    // The file still says 0, so the 1 shown here is the new override, which wins over the agent's
    // value.
    EXPECT_EQ(studio.liveKeyboardSwitchState(), 1);
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("虚拟拨杆 → 手动批准（hook 交回终端确认）"));
    EXPECT_EQ(agent.calls.last(), QStringLiteral("override=1"));
}

TEST_F(StudioCanvasTest, FlipOnAConnectedKeyboardLogsAndAnUnknownLeverCountsAsManual)
{
    sim.keyboard.moveLever(1);
    sim.connected();
    auto& studio = makeStudio();
    // Asserted because the flip turns a shown 1 into 0; the checks below rest on that start.
    ASSERT_EQ(studio.liveKeyboardSwitchState(), 1);
    const qsizetype mark = sim.mark();
    sim.keyboard.clearReceived();
    studio.toggleVirtualSwitch();
    EXPECT_EQ(studio.liveKeyboardSwitchState(), 0);
    EXPECT_EQ(agent.calls.last(), QStringLiteral("override=0"));
    EXPECT_EQ(sim.messagesSince(mark).filter(QStringLiteral("虚拟拨杆 sw_state=0")).size(), 1);
    // 300 ms takes in the re-read at 200 ms, so a frame sent by that step would be seen too.
    sim.run(300ms);
    EXPECT_TRUE(sim.keyboard.receivedFrames().isEmpty());  // the lever is never sent to the keyboard

    // A shown value other than 0 and 1 flips to 0.
    live().setOptimisticSwitchOverride(2);
    studio.toggleVirtualSwitch();
    EXPECT_EQ(live().optimisticSwitchOverride(), 0);
}

TEST_F(StudioCanvasTest, TheRereadDoesNothingOnceTheLinkIsGone)
{
    // The flip leaves a re-read due in 200 ms. The studio and then the link are destroyed before
    // that, and 500 ms carries the clock past it, so a late call that still used either would
    // reach a destroyed object.
    offlineStudio().toggleVirtualSwitch();
    studio.reset();
    sim.link.reset();
    sim.run(500ms);
}

TEST_F(StudioCanvasTest, ModeKeyWrapsAndTheKeyboardFollows)
{
    sim.connected();
    auto& studio = makeStudio();
    studio.setSelectedMode(QivletModeSlot::mode3);
    // Lets the frame for mode3 go out first, so that the list below holds just the one for mode0.
    sim.run(100ms);
    sim.keyboard.clearReceived();
    studio.cycleModeForward();
    EXPECT_EQ(studio.selectedMode(), QivletModeSlot::mode0);
    sim.run(100ms);
    EXPECT_EQ(sim.keyboard.receivedFrames(), QList<QByteArray>{QByteArray::fromHex("AABB9200CCDD")});
    studio.cycleModeForward();
    EXPECT_EQ(studio.selectedMode(), QivletModeSlot::mode1);
}

TEST_F(StudioCanvasTest, OnlyTheVoiceKeyDictates)
{
    VoiceLog log;
    FakeSpeech speech(log);
    FakeRelay relay(log);
    sim.keyboard.setAdvertising(false);
    makeStudio(QivletStudioPresentation::embeddedClient, [&](QivletStudioViewModel::Services& s) {
        s.speech = &speech;
        s.voiceRelay = &relay;
    });
    QSignalSpy live(&canvas(), &StudioCanvasInputs::liveChanged);
    for (const char* role : {"approve", "reject", "submit"})
        studio->simulateKey(QString::fromLatin1(role));
    EXPECT_EQ(log.calls.count(QStringLiteral("speech.toggle")), 0);
    // The same key starts and stops dictation, so two presses make the two toggles counted below.
    studio->simulateKey(QStringLiteral("voice"));
    EXPECT_TRUE(canvas().voiceRecording());
    EXPECT_GE(live.count(), 1);
    studio->simulateKey(QStringLiteral("voice"));
    EXPECT_FALSE(canvas().voiceRecording());
    EXPECT_EQ(log.calls.count(QStringLiteral("speech.toggle")), 2);

    // The relay's listening state is apart from the speech recording, which has ended above.
    // Setting the field sends no signal, so it is emitted by hand.
    relay.listening = true;
    emit relay.isListeningChanged();
    EXPECT_TRUE(canvas().voiceListening());
}

TEST(UserPerceivedCharacters, CountsAndCutsWholeClusters)
{
    // The family is 8 UTF-16 units (three emoji of two units each and two joiners) and the
    // accented e is 2, so the 11 units of the whole text count as 3.
    const QString family = QStringLiteral("👨‍👩‍👧");
    const QString accented = QStringLiteral("e\u0301");
    EXPECT_EQ(UserPerceivedCharacters::count(family + accented + "x"), 3);
    EXPECT_EQ(UserPerceivedCharacters::prefix(family + accented + "x", 2), family + accented);
    // Leading spaces count as characters and aren't trimmed.
    EXPECT_EQ(UserPerceivedCharacters::prefix(QStringLiteral("  ab"), 3), QStringLiteral("  a"));
    EXPECT_EQ(UserPerceivedCharacters::prefix(QStringLiteral("ab"), 5), QStringLiteral("ab"));
    EXPECT_EQ(UserPerceivedCharacters::prefix(QStringLiteral("ab"), 0), QString());
}

TEST_F(StudioCanvasTest, RenamingAModeTab)
{
    auto& studio = offlineStudio();
    const QString thirtyOne = QString(30, u'名') + QStringLiteral("x");
    struct Case {
        const char* what;
        QString typed;
        // Empty where no custom name is kept and the tab shows its default, Cursor.
        std::optional<QString> stored;
    };
    const Case cases[] = {
        {"the default name removes", QStringLiteral("Cursor"), std::nullopt},
        {"another case is a name", QStringLiteral("cursor"), QStringLiteral("cursor")},
        {"empty removes", QString(), std::nullopt},
        {"31 characters keep 30", thirtyOne, QString(30, u'名')},
        {"spaces are kept", QStringLiteral("   "), QStringLiteral("   ")},
        {"an emoji counts one", QString(29, u'a') + QStringLiteral("👍🏽b"), QString(29, u'a') + QStringLiteral("👍🏽")},
    };
    // The rows share one studio, and each starts from what the row before left: the empty text
    // follows a stored "cursor", so that row really removes a name.
    for (const Case& c : cases) {
        studio.beginModeNameEdit(1);
        EXPECT_EQ(studio.editingModeSlotValue(), 1) << c.what;
        studio.setEditingModeName(c.typed);
        studio.commitModeNameEdit();
        EXPECT_EQ(studio.editingModeSlotValue(), -1) << c.what;
        // The edit text keeps what was typed even when the name is cut: 31 characters stay here
        // while 30 are stored.
        EXPECT_EQ(studio.editingModeName(), c.typed) << c.what;
        EXPECT_EQ(studio.modeCustomNames().contains(1), c.stored.has_value()) << c.what;
        EXPECT_EQ(studio.modeCustomNames().value(1), c.stored.value_or(QString())) << c.what;
        // A second store on the same defaults shows that the commit was written out and isn't just
        // held in memory.
        EXPECT_EQ(QivletModeNameStore(*sim.defaults).load(), studio.modeCustomNames()) << c.what;
        EXPECT_EQ(canvas().modeDisplayNames().at(1), c.stored.value_or(QStringLiteral("Cursor"))) << c.what;
    }
    studio.beginModeNameEdit(1);
    studio.setEditingModeName(QStringLiteral("cursor"));
    studio.commitModeNameEdit();
    // Modes with their default name are left out of the JSON; the renamed one is keyed by its
    // number as a string.
    EXPECT_EQ(sim.defaults->value(QivletModeNameStore::kKey).toString(), QStringLiteral("{\"1\":\"cursor\"}"));
}

TEST_F(StudioCanvasTest, ADoubleClickElsewhereCommitsFirstAndOpensWithTheCurrentName)
{
    auto& studio = offlineStudio();
    studio.beginModeNameEdit(0);
    EXPECT_EQ(studio.editingModeName(), QStringLiteral("Claude"));
    EXPECT_EQ(studio.selectedMode(), QivletModeSlot::mode0);
    studio.setEditingModeName(QStringLiteral("Review"));

    // Mode 0 is still being edited, so Review has to be committed before the edit text is replaced
    // by Codex; the other order would lose it.
    studio.beginModeNameEdit(2);
    EXPECT_EQ(studio.modeCustomNames().value(0), QStringLiteral("Review"));
    EXPECT_EQ(studio.editingModeSlotValue(), 2);
    EXPECT_EQ(studio.editingModeName(), QStringLiteral("Codex"));
    EXPECT_EQ(studio.selectedMode(), QivletModeSlot::mode2);

    // A single click commits too, and only selects.
    studio.setEditingModeName(QStringLiteral("Ship"));
    studio.selectModeTab(3);
    EXPECT_EQ(studio.modeCustomNames().value(2), QStringLiteral("Ship"));
    EXPECT_EQ(studio.editingModeSlotValue(), -1);
    EXPECT_EQ(studio.selectedMode(), QivletModeSlot::mode3);
    EXPECT_EQ(canvas().modeDisplayNames(), (QStringList{"Review", "Cursor", "Ship", "custom"}));
}

TEST_F(StudioCanvasTest, GuidanceAndItsHelpFollowTheMode)
{
    auto& studio = offlineStudio();
    const std::pair<int, QString> guidance[] = {
        {0, QStringLiteral("针对 Claude Code 权限对话框：Key2 发送 ↵ 确认当前选项（同意），Key3 发送 Esc 拒绝（新旧对话框都适用）。")},
        {1, QStringLiteral("针对 Cursor Composer / Agent：Key2 发 ↵、Key3 发 ⌫（与裸键一致）。")},
        {2, QStringLiteral("针对 Codex 终端审批：Key2 发送 ↵ 确认，Key3 发送 Esc 取消。")},
        {3, QStringLiteral("自定义模式：可自由配置所有按键和灯效。")},
    };
    for (const auto& [mode, text] : guidance) {
        studio.setSelectedModeValue(mode);
        EXPECT_EQ(canvas().modeGuidanceText(), text);
        EXPECT_EQ(canvas().showsModeHelp(), mode == 1);
    }
}

TEST_F(StudioCanvasTest, StatusBarPartModeChangesAndLastWrite)
{
    auto& studio = offlineStudio();
    StudioStatusBar& bar = *studio.statusBar();
    studio.setSelectedPart(P::key2);
    // The label counts modes from 1 while the values count from 0, so value 0 reads Mode 1 and
    // value 3 reads Mode 4.
    EXPECT_EQ(bar.partLabel(), QStringLiteral("Key 2 · Mode 1"));
    studio.setSelectedModeValue(3);
    EXPECT_EQ(bar.partLabel(), QStringLiteral("Key 2 · Mode 4"));

    EXPECT_EQ(bar.dirtyCount(), 0);
    EXPECT_EQ(bar.dirtySymbol(), QStringLiteral("checkmark.circle"));
    EXPECT_EQ(bar.dirtyAccessibilityLabel(), QStringLiteral("未同步改动 0"));
    EXPECT_EQ(bar.lastSyncText(), QString());

    // Edits go into a copy that is set back as a whole. Brightness drops from its default 35 to 20
    // in three modes, which gives the three unsynced changes.
    QivletStudioDraft draft = studio.studioDraft();
    for (QivletModeSlot slot : {QivletModeSlot::mode0, QivletModeSlot::mode1, QivletModeSlot::mode2}) {
        QivletModeDraft mode = draft.draft(slot);
        mode.lightBar.brightness = 20;
        draft.updateMode(mode);
    }
    studio.setStudioDraft(draft);
    EXPECT_EQ(bar.dirtyCount(), 3);
    EXPECT_EQ(bar.dirtySymbol(), QStringLiteral("arrow.triangle.2.circlepath.circle.fill"));
    EXPECT_EQ(bar.dirtyAccessibilityLabel(), QStringLiteral("未同步改动 3"));

    const QDateTime written = QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9)).toLocalTime();
    EXPECT_EQ(StudioStatusBar::timeText(written), QStringLiteral("07:08:09"));
}

TEST_F(StudioCanvasTest, OnboardingReplayResetsTheFlowAndTheTips)
{
    VoiceLog log;
    FakeRelay relay(log);
    FeatureCoachTipController tips(sim.defaults.get());
    // Set before the studio is built, so that it starts with onboarding completed and the replay
    // has something to reset.
    sim.defaults->setBool(QString::fromLatin1(UnifiedOnboardingStorage::completedKey), true);
    sim.keyboard.setAdvertising(false);
    auto& studio = makeStudio(QivletStudioPresentation::standalone, [&](QivletStudioViewModel::Services& s) {
        s.voiceRelay = &relay;
        s.coachTips = &tips;
    });
    ASSERT_TRUE(studio.unifiedOnboardingCompleted());
    // Calls made while the studio was built are dropped, so the one left is the replay's.
    log.calls.clear();
    QSignalSpy completed(&studio, &QivletStudioViewModel::unifiedOnboardingCompletedChanged);
    studio.replayOnboarding();
    EXPECT_EQ(log.calls, QStringList{QStringLiteral("relay.onboarding=0")});
    EXPECT_FALSE(studio.unifiedOnboardingCompleted());
    EXPECT_GE(completed.count(), 1);
}

}  // namespace
