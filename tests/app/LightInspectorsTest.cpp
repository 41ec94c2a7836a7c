/*
 * Checks the two light bar inspectors, the per-state effect list and the preset view, from their
 * models down to the frames the simulated keyboard receives. A test sets up the fixture's studio,
 * usually through lightBarStudio, attaches a model or a QML view to it and makes a change. It then
 * compares the studio's draft or configuration, the saved copy, the status message and the
 * received frames. Frame checks rely on the record being cleared after setup, and on the
 * simulation being settled after the change.
 */
#include "../studio/StudioFixture.h"

#include "app/studio/LightBarInspectorModel.h"
#include "app/studio/OceanLightInspectorViewModel.h"
#include "keyboard/OceanLightConfigStore.h"
#include "keyboard/QivletCommand.h"
#include "studio/StudioCommandList.h"
#include "support/QuickScene.h"

namespace {

using Ide = IDEState;
using E = LightEffectStyle;
using ModeSlot = QivletModeSlot;

// Reads one key out of each entry as text, so numbers and booleans are compared as "4" or "true";
// a missing key gives an empty string.
QStringList labels(const QVariantList& entries, const char* key)
{
    QStringList out;
    for (const QVariant& entry : entries)
        out << entry.toMap().value(QString::fromLatin1(key)).toString();
    return out;
}

class LightInspectorsTest : public StudioFixture {
protected:
    // A first-generation studio, connected or not, showing the light bar; the simulator's record cleared.
    QivletStudioViewModel& lightBarStudio(bool connected, const QString& generation = QStringLiteral("zv1"))
    {
        // Generation and advertising come before makeStudio, so the studio is built on a link that
        // is already in the wanted state.
        setGeneration(generation);
        sim.keyboard.setAdvertising(connected);
        if (connected) {
            sim.connected();
            // Waits until the link holds four picture states, so that the exchange after
            // connecting is over before the record is cleared.
            runUntil([this] { return sim.link->keyboardPictureStates().size() == 4; });
        }
        auto& s = makeStudio();
        s.setSelectedPart(QivletStudioPart::lightBar);
        sim.settle();
        // Cleared last: frames caused by connecting, building the studio or selecting the part
        // must not count as the test's own.
        sim.keyboard.clearReceived();
        return s;
    }
    QStringList linkLog() const
    {
        QStringList lines;
        for (const BLELogEntry& entry : sim.link->commLog())
            lines << entry.message;
        return lines;
    }
    // Reads through a new store on the same defaults, so it shows what was saved and not what the
    // view model holds. The result is dereferenced unchecked, so a draft must have been saved
    // before.
    QivletStudioDraft stored() const { return *QivletStudioStore(*sim.defaults).load(); }
    void chooseCometForApproval(bool connected);
};

}  // namespace

TEST(LightBarInspectorModel, ListsTheStatesInItsOrderAndEveryEffect)
{
    LightBarInspectorModel model;
    EXPECT_EQ(labels(model.states(), "label"), (QStringList{"会话开始", "用户提交", "工具执行", "等待授权", "工具完毕", "通知",
                                                            "任务完成", "停止", "会话结束"}));
    // Position and state value differ: 等待授权 is at index 3 with value 1, and 通知 is at index 5 with
    // value 0. The tests below index the list by position.
    EXPECT_EQ(labels(model.states(), "state"), (QStringList{"4", "7", "3", "1", "2", "0", "6", "5", "8"}));
    const QStringList effects = labels(LightBarInspectorModel::effectOptions(), "text");
    // Stops here on a wrong count, because first() and last() need a list that is not empty.
    ASSERT_EQ(effects.size(), 17);
    EXPECT_EQ(effects.first(), QStringLiteral("熄灭"));
    EXPECT_EQ(effects.last(), QStringLiteral("等待审批"));
}

TEST_F(LightInspectorsTest, FreshStudioPreviewsToolUse)
{
    lightBarStudio(false);
    LightBarInspectorModel model;
    model.setStudio(studio.get());
    EXPECT_EQ(model.previewedStateLabel(), QStringLiteral("工具执行"));
    EXPECT_EQ(model.canvasPreviewText(), QStringLiteral("画布预览：来回流水"));
    // The third entry is state 3, 工具执行, the same one the label above names.
    EXPECT_EQ(labels(model.states(), "isPreviewed"),
              (QStringList{"false", "false", "true", "false", "false", "false", "false", "false", "false"}));
    EXPECT_EQ(model.brightnessText(), QStringLiteral("35%"));
}

// 彗星拖尾 for 等待授权 in mode 2: stored there alone, saved, highlighted and previewed.
void LightInspectorsTest::chooseCometForApproval(bool connected)
{
    auto& s = lightBarStudio(connected);
    // Mode values count from zero, so 1 is ModeSlot::mode1, the second mode.
    s.setSelectedModeValue(1);
    sim.settle();
    // Cleared again, so that anything sent on the change of mode stays out of the comparison made
    // by the calling tests.
    sim.keyboard.clearReceived();
    LightBarInspectorModel model;
    model.setStudio(&s);
    const QivletStudioDraft before = s.studioDraft();

    model.chooseEffect(int(Ide::permissionRequest), 8);
    sim.settle();
    EXPECT_EQ(s.studioDraft().draft(ModeSlot::mode1).lightBar.effect(Ide::permissionRequest), E::comet);
    // Effects belong to one mode: the drafts of the other three must equal the snapshot taken
    // before the choice.
    for (const ModeSlot other : {ModeSlot::mode0, ModeSlot::mode2, ModeSlot::mode3})
        EXPECT_EQ(s.studioDraft().draft(other), before.draft(other));
    EXPECT_EQ(stored(), s.studioDraft());
    // Choosing an effect also moves the preview to the state it was chosen for.
    EXPECT_EQ(s.lightBarPreview(), Ide::permissionRequest);
    EXPECT_EQ(model.previewedStateLabel(), QStringLiteral("等待授权"));
    EXPECT_EQ(model.canvasPreviewText(), QStringLiteral("画布预览：彗星拖尾"));
    EXPECT_EQ(labels(model.states(), "effectTitle")[3], QStringLiteral("彗星拖尾"));
}

TEST_F(LightInspectorsTest, ChoosingAnEffectWhileConnectedPreviewsItOnTheKeyboard)
{
    chooseCometForApproval(true);
    // Comparing the whole list proves that one preview frame went out and no write with it. Its
    // fourth byte, 08, is the effect number passed to chooseEffect.
    EXPECT_EQ(sim.keyboard.receivedFrames(), QList<QByteArray>{QByteArray::fromHex("AABB9108CCDD")});
    EXPECT_TRUE(linkLog().contains(QStringLiteral("→ 预览灯效 8")));
    EXPECT_EQ(studio->syncStatusMessage(), QStringLiteral("正在预览灯效：彗星拖尾。"));
}

TEST_F(LightInspectorsTest, ChoosingAnEffectWhileDisconnectedSendsNothing)
{
    chooseCometForApproval(false);
    EXPECT_TRUE(sim.keyboard.receivedFrames().isEmpty());
    EXPECT_EQ(studio->syncStatusMessage(), QStringLiteral("已更新虚拟灯效预览；连接键盘后可预览到设备。"));
}

TEST_F(LightInspectorsTest, AStateWithoutAMappingGetsOneWhenAnEffectIsChosen)
{
    auto& s = lightBarStudio(false);
    QivletStudioDraft draft = s.studioDraft();
    // The mode is edited as a copy, so it has to go back into the draft with updateMode, and the
    // draft into the studio, before the model can see the gap.
    QivletModeDraft mode = draft.draft(ModeSlot::mode0);
    mode.lightBar.stateMappings.removeIf([](const QivletLightStateDraft& m) { return m.state == Ide::notification; });
    draft.updateMode(mode);
    s.setStudioDraft(draft);
    LightBarInspectorModel model;
    model.setStudio(&s);
    // A state without a mapping still shows an effect, 来回流水, rather than an empty title.
    EXPECT_EQ(labels(model.states(), "effectTitle")[5], QStringLiteral("来回流水"));

    model.setEffect(Ide::notification, E::scanBar);
    EXPECT_EQ(s.studioDraft().draft(ModeSlot::mode0).lightBar.effect(Ide::notification), E::scanBar);
    // Nine again, one for each listed state: the missing mapping was added once and no other was
    // lost.
    EXPECT_EQ(s.studioDraft().draft(ModeSlot::mode0).lightBar.stateMappings.size(), 9);
    EXPECT_EQ(labels(model.states(), "effectTitle")[5], QStringLiteral("扫描条"));
}

TEST_F(LightInspectorsTest, BrightnessGoesToEveryModeIsSavedPreviewedAndWritten)
{
    auto& s = lightBarStudio(true);
    s.setSelectedModeValue(2);
    sim.settle();
    sim.keyboard.clearReceived();
    LightBarInspectorModel model;
    model.setStudio(&s);

    model.setBrightness(40.0);
    sim.settle();
    // Unlike an effect, brightness is shared: setting it with the third mode selected changes the
    // draft of every slot.
    for (const ModeSlot slot : QivletModeSlots::allCases)
        EXPECT_EQ(s.studioDraft().draft(slot).lightBar.brightness, 40);
    EXPECT_EQ(stored(), s.studioDraft());
    EXPECT_EQ(model.brightnessText(), QStringLiteral("40%"));
    // The value travels as one byte: 40 is 0x28.
    EXPECT_EQ(sim.keyboard.receivedFrames(), QList<QByteArray>{QByteArray::fromHex("AABB8528CCDD")});
    EXPECT_TRUE(linkLog().contains(QStringLiteral("→ 亮度 40")));
    EXPECT_EQ(s.syncStatusMessage(), QStringLiteral("正在预览灯光强度：40% 。"));
    // The write carries the value set while mode 3 was shown.
    const QList<LabeledCommand> commands = s.unifiedWriteCommands();
    // Looks only for the presence of the command with 40, not for its place in the write.
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [](const LabeledCommand& c) {
        return c.data == QivletCommand::setBrightness(40);
    }));

    // Each value while dragging repeats it; fractions are dropped.
    model.setBrightness(41.7);
    sim.settle();
    // 41.7 is cut to 41, which is 0x29; rounding would have sent 0x2A. The record still holds the
    // frame for 40, so the last one is compared.
    EXPECT_EQ(sim.keyboard.receivedFrames().last(), QByteArray::fromHex("AABB8529CCDD"));
    EXPECT_EQ(s.studioDraft().draft(ModeSlot::mode0).lightBar.brightness, 41);
}

TEST_F(LightInspectorsTest, BrightnessWithoutAKeyboardIsStoredAndSaysSo)
{
    auto& s = lightBarStudio(false);
    LightBarInspectorModel model;
    model.setStudio(&s);
    model.setBrightness(40);
    // Read from a mode that is not the selected one, so this also covers the copy to the other
    // modes without a connection.
    EXPECT_EQ(s.studioDraft().draft(ModeSlot::mode3).lightBar.brightness, 40);
    EXPECT_TRUE(sim.keyboard.receivedFrames().isEmpty());
    EXPECT_EQ(s.syncStatusMessage(), QStringLiteral("已更新亮度为 40%；连接键盘后可预览到设备。"));
}

TEST_F(LightInspectorsTest, PickingAGridStatePreviewsItsEffectAndStoresNothing)
{
    auto& s = lightBarStudio(true);
    LightBarInspectorModel model;
    model.setStudio(&s);
    const QivletStudioDraft before = s.studioDraft();
    // pickState only moves the preview, whereas chooseEffect also stores a mapping; the draft must
    // therefore equal the snapshot.
    model.pickState(int(Ide::sessionStart));
    sim.settle();
    EXPECT_EQ(s.studioDraft(), before);
    EXPECT_EQ(s.lightBarPreview(), Ide::sessionStart);
    // The expected frame is derived from the mapping in the draft, so the test does not depend on
    // which effect the state has by default.
    const E mapped = before.draft(ModeSlot::mode0).lightBar.effect(Ide::sessionStart);
    EXPECT_EQ(sim.keyboard.receivedFrames(),
              QList<QByteArray>{QivletCommand::previewLightEffect(LightEffectStyles::firmwareEffectByte(mapped))});
}

TEST_F(LightInspectorsTest, LightPresetTextsFollowTheConfiguration)
{
    auto& s = lightBarStudio(true, QStringLiteral("zv2"));
    OceanLightInspectorViewModel model;
    model.setStudio(&s);
    EXPECT_EQ(model.presetsHeading(), QStringLiteral("预设（10 种）"));
    EXPECT_EQ(model.presets().size(), 10);

    model.setSelectedPresetId(2);
    EXPECT_EQ(model.compatibilityText(), QStringLiteral("实体键盘兼容效果：等待审批（#16）"));
    model.setSelectedPresetId(9);
    EXPECT_EQ(model.compatibilityText(), QStringLiteral("实体键盘兼容效果：充电流动（#15）"));
    // Ids start at 1 and positions at 0, so preset 9 is the entry at index 8.
    EXPECT_EQ(labels(model.presets(), "isSelected").indexOf(QStringLiteral("true")), 8);
    EXPECT_EQ(s.oceanLightConfig().selectedPresetId, 9);
    // A new store reads the selection back, which shows that it is saved at once, without a write
    // to the keyboard.
    EXPECT_EQ(OceanLightConfigStore(*sim.defaults).load().selectedPresetId, 9);
    sim.settle();
    // The keyboard is connected here, yet choosing presets sends it nothing.
    EXPECT_TRUE(sim.keyboard.receivedFrames().isEmpty());

    model.setPowerSwitchEnabled(false);
    // With the power off the text reports effect 0, although preset 9 is still selected.
    EXPECT_EQ(model.compatibilityText(), QStringLiteral("实体键盘兼容效果：关闭（#0）"));
    EXPECT_FALSE(model.configMap().value(QStringLiteral("powerSwitchEnabled")).toBool());

    // The percentage is cut, not rounded: 0.29 * 100 is slightly below 29 in floating point and
    // gives 28%.
    for (const auto& [brightness, text] : {std::pair{0.29, "28%"}, {0.85, "85%"}, {1.0, "100%"}, {0.1, "10%"}}) {
        model.setBrightness(brightness);
        EXPECT_EQ(model.brightnessText(), QLatin1String(text)) << brightness;
    }
    // A stored id that matches no preset selects no card.
    model.setSelectedPresetId(42);
    EXPECT_FALSE(labels(model.presets(), "isSelected").contains(QStringLiteral("true")));
}

TEST_F(LightInspectorsTest, LightPresetButtonsWaitWhileTheWriteRuns)
{
    auto& s = lightBarStudio(true, QStringLiteral("zv2"));
    // Known values are put into the configuration before the view exists, so the disabled controls
    // can be checked against them.
    OceanLightConfig stored = s.oceanLightConfig();
    stored.imuEnabled = false;
    stored.marqueeText = QStringLiteral("Hi");
    s.setOceanLightConfig(stored);
    QuickScene scene;
    QQuickItem* view = scene.load("import QtQuick\nimport QivletConfig\nOceanLightInspectorView { width: 320; hasPreview: false; showMoreOcean: true }\n",
                                  QSize(320, 900));
    ASSERT_TRUE(view);
    view->setProperty("studio", QVariant::fromValue<QObject*>(&s));
    QCoreApplication::processEvents();
    QQuickItem* preview = scene.find(QStringLiteral("oceanPreviewButton"));
    QQuickItem* apply = scene.find(QStringLiteral("oceanApplyButton"));
    ASSERT_TRUE(preview && apply);
    // hasPreview is false in the loaded snippet, which hides this button and leaves only the
    // write.
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(apply->isVisible());
    EXPECT_EQ(apply->property("text").toString(), QStringLiteral("写入兼容效果"));
    // The settings the firmware cannot take show their stored values and stay disabled.
    QQuickItem* imu = QuickScene::findItemIn(view, QStringLiteral("oceanImuSwitch"));
    QQuickItem* marquee = QuickScene::findItemIn(view, QStringLiteral("oceanMarqueeField"));
    ASSERT_TRUE(imu && marquee);
    EXPECT_FALSE(imu->property("checked").toBool());
    EXPECT_FALSE(imu->isEnabled());
    EXPECT_EQ(marquee->property("text").toString(), QStringLiteral("Hi"));
    EXPECT_FALSE(marquee->isEnabled());

    scene.click(apply);
    // The write has started but the simulation has not been run on, so the state during the write
    // can be checked here.
    EXPECT_TRUE(s.isSyncing());
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(apply->property("text").toString(), QStringLiteral("正在写入…"));
    // Only the write button waits; the power switch and the brightness slider stay usable during a
    // write.
    EXPECT_TRUE(scene.find(QStringLiteral("oceanPowerSwitch"))->isEnabled());
    EXPECT_TRUE(scene.find(QStringLiteral("oceanBrightnessSlider"))->isEnabled());
    ASSERT_TRUE(settleWrite());
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_FALSE(s.showsWriteResultAlert());
    // The record was cleared in lightBarStudio, so what is in it now followed the setup.
    EXPECT_FALSE(sim.keyboard.receivedFrames().isEmpty());

    // A card selects its preset; the power switch turns the label to off.
    QQuickItem* card = QuickScene::findItemIn(view, QStringLiteral("oceanPreset_9"));
    ASSERT_TRUE(card);
    scene.click(card);
    EXPECT_EQ(s.oceanLightConfig().selectedPresetId, 9);
    scene.click(scene.find(QStringLiteral("oceanPowerSwitch")));
    EXPECT_FALSE(s.oceanLightConfig().powerSwitchEnabled);
    EXPECT_EQ(scene.find(QStringLiteral("oceanCompatibilityText"))->property("text").toString(),
              QStringLiteral("实体键盘兼容效果：关闭（#0）"));
}

// The preview and the write say why they cannot act: no keyboard, or the default
// animations still uploading after a connection (minutes, on a real keyboard).
TEST_F(LightInspectorsTest, LightPresetButtonsSayWhyTheyCannotActNow)
{
    setGeneration(QStringLiteral("zv2"));
    // The stored configuration and the keyboard's picture state must be in place before the
    // connection, which is when the upload of the default animations begins. The keyboard stays
    // silent at first, so the case without a connection can be checked before that.
    storeConfiguration(defaultConfiguration());
    sim.keyboard.setPictureState(0, {10, 0, 100, 70});
    sim.keyboard.setAdvertising(false);
    auto& s = makeStudio();
    s.setSelectedPart(QivletStudioPart::lightBar);
    QuickScene scene;
    QQuickItem* view = scene.load("import QtQuick\nimport QivletConfig\nOceanLightInspectorView { width: 320 }\n", QSize(320, 900));
    ASSERT_TRUE(view);
    view->setProperty("studio", QVariant::fromValue<QObject*>(&s));
    QCoreApplication::processEvents();
    QQuickItem* preview = scene.find(QStringLiteral("oceanPreviewButton"));
    QQuickItem* apply = scene.find(QStringLiteral("oceanApplyButton"));
    QQuickItem* reason = scene.find(QStringLiteral("oceanUnavailableText"));
    ASSERT_TRUE(preview && apply && reason);
    // A hidden reason reads as empty, so one comparison covers both its visibility and its text.
    const auto says = [&] { return reason->isVisible() ? reason->property("text").toString() : QString(); };

    EXPECT_FALSE(preview->isEnabled());
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(says(), QStringLiteral("键盘未连接，连接后才能预览或写入。"));

    sim.keyboard.setAdvertising(true);
    // Stops as soon as the upload is running; the checks that follow must come before settleWrite
    // lets it finish.
    ASSERT_TRUE(runUntil([&] { return s.isAutoSyncingDefaultOLEDs(); }));
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(says(), QStringLiteral("键盘正在同步默认动图，同步完成后才能预览或写入；进度见底部状态栏。"));

    ASSERT_TRUE(settleWrite());
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(says(), QString());
    // The upload left frames in the record; without this the last check would pass even if the
    // preview sent nothing.
    sim.keyboard.clearReceived();
    scene.click(preview);
    ASSERT_TRUE(settleWrite());
    EXPECT_TRUE(s.syncStatusMessage().startsWith(QStringLiteral("正在预览：")));
    EXPECT_FALSE(sim.keyboard.receivedFrames().isEmpty());
}

TEST_F(LightInspectorsTest, TheGenerationPicksTheLightBarInspector)
{
    // Only zv1 gets the list of states. An empty generation and the unfamiliar zv3 get the preset
    // view, just as zv2 does.
    for (const char* generation : {"zv1", "zv2", "", "zv3"}) {
        auto& s = lightBarStudio(false, QString::fromLatin1(generation));
        QuickScene scene;
        QQuickItem* dispatch =
            scene.load("import QtQuick\nimport QivletConfig\nQivletStudioInspectorDispatch { width: 320 }\n", QSize(320, 900));
        ASSERT_TRUE(dispatch);
        dispatch->setProperty("studio", QVariant::fromValue<QObject*>(&s));
        QCoreApplication::processEvents();
        const bool first = QLatin1String(generation) == QLatin1String("zv1");
        QQuickItem* row = QuickScene::findItemIn(dispatch, QStringLiteral("lightStateRow_4"));
        // The row may not exist at all in the other inspector, so a null pointer counts as not
        // visible.
        EXPECT_EQ(row && row->isVisible(), first) << generation;
        QQuickItem* power = QuickScene::findItemIn(dispatch, QStringLiteral("oceanPowerSwitch"));
        EXPECT_EQ(power && power->isVisible(), !first) << generation;
        // The scene's items refer to the studio, so they go first. The scene's own destructor
        // would run only at the end of the pass, after the studio is gone.
        scene.clear();
        studio.reset();
    }
}
