/*
 * Drives a studio view model against a simulated keyboard, link and agent, and checks what it
 * selects, stores, sends and says. Tests set up stored state, the keyboard and the agent first,
 * because the studio takes these in when it is made and when it appears; then they act from one
 * side and look at the other. Status texts are compared word for word, so a change of wording in
 * the studio has to be made here too. Waiting is done through sim.run and runUntil, which lets the
 * hand-back test check its timing to the millisecond.
 */
#include "DraftEdits.h"
#include "StudioFixture.h"

#include "keyboard/MagneticModuleStateStore.h"
#include "keyboard/OceanLightConfigStore.h"
#include "navigation/NavigationNotifications.h"
#include "navigation/PendingStudioSelection.h"

namespace {

using namespace std::chrono_literals;

// Adds a log of posted notifications to the shared fixture. The log stays empty until
// recordPosts() is called, so a test that counts posts has to call it before the action it counts.
class StudioLifecycleTest : public StudioFixture {
protected:
    void post(const char* name, const QVariantMap& info) { sim.notifications.post(QString::fromLatin1(name), info); }
    // Filters the log by name and keeps the order of posting, so index 0 is the earliest post
    // since recording began.
    QList<QVariantMap> posted(const char* name)
    {
        QList<QVariantMap> out;
        for (const auto& [n, info] : m_posted)
            if (n == QLatin1String(name))
                out << info;
        return out;
    }
    void recordPosts()
    {
        // A second call would add a second connection and log each post twice, so call it once per
        // test.
        QObject::connect(&sim.notifications, &NotificationCenter::posted, &sim.notifications,
                         [this](const QString& name, const QVariantMap& info) { m_posted.append({name, info}); });
    }

private:
    QList<std::pair<QString, QVariantMap>> m_posted;
};

}  // namespace

TEST_F(StudioLifecycleTest, StartsFromTheStoredStateAndTheKeyboardsMode)
{
    // The mode is chosen before the link comes up, so the studio has to pick up the mode the
    // keyboard is already in.
    sim.keyboard.pressModeKey(2);
    sim.connected();
    // Recording starts after the connection, which keeps posts made while connecting out of the
    // count of one below.
    recordPosts();
    // With false as the last argument the test makes the first appearance itself, and can read the
    // status line before it.
    auto& studio = makeStudio(QivletStudioPresentation::embeddedClient, {}, false);
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("修改会先保存在本地，连接设备后再同步。"));
    studio.appear();
    EXPECT_EQ(studio.selectedMode(), QivletModeSlot::mode2);
    EXPECT_EQ(studio.selectedPart(), QivletStudioPart::key1);
    EXPECT_EQ(studio.lightBarPreview(), IDEState::preToolUse);
    // Nothing may count as an unsynced change before the user has edited anything.
    EXPECT_EQ(studio.studioDraft(), studio.lastSyncedDraft());
    EXPECT_EQ(studio.oceanLightConfig(), studio.lastSyncedOceanLightConfig());
    EXPECT_EQ(studio.previewGenerationRaw(), QStringLiteral("zv2"));
    // Each appearance tells the voice relay the keyboard's mode.
    ASSERT_EQ(posted(QivletBLEManager::keyboardWorkModeChangedNotification).size(), 1);
    EXPECT_EQ(posted(QivletBLEManager::keyboardWorkModeChangedNotification)[0].value("workMode"), 2);
    // The stored owner is applied once per process, at the first appearance.
    studio.appear();
    // The count is taken after two appearances, so a second launchOwner call would show here.
    EXPECT_EQ(agent.calls.count(QStringLiteral("launchOwner")), 1);
}

TEST_F(StudioLifecycleTest, StudioAndKeyboardStayOnOneMode)
{
    sim.connected();
    auto& studio = makeStudio();
    // Drops the frames of the connection itself, so that frames found later come from the mode
    // change under test.
    sim.keyboard.clearReceived();
    const QString status = studio.syncStatusMessage();

    sim.keyboard.pressModeKey(2);
    ASSERT_TRUE(runUntil([&] { return studio.selectedMode() == QivletModeSlot::mode2; }, 2s));
    // A mode that came from the keyboard must not be sent back to it as a mode command. The status
    // line stays as it was too, since the studio has notified nobody.
    for (const QByteArray& f : sim.keyboard.receivedFrames())
        EXPECT_FALSE(f.startsWith(QByteArray::fromHex("AABB92")));
    EXPECT_EQ(studio.syncStatusMessage(), status);

    // The opposite direction: a choice made in the studio goes to the keyboard.
    studio.setSelectedModeValue(3);
    sim.run(100ms);
    QList<QByteArray> workModes;
    for (const QByteArray& f : sim.keyboard.receivedFrames())
        if (f.startsWith(QByteArray::fromHex("AABB92")))
            workModes << f;
    // Exactly one frame is expected, with the mode value 3 as the byte after 92. The whole list is
    // compared, so a repeated send fails as well.
    EXPECT_EQ(workModes, QList<QByteArray>{QByteArray::fromHex("AABB9203CCDD")});
    // Mode values count from 0 and the text counts from 1, so value 3 reads as Mode 4.
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("已通知键盘切换到 Mode 4。"));

    // Without a link only the studio changes.
    sim.keyboard.disconnectAll();
    // Stops the keyboard from being found again, so the link stays down for the rest of the test.
    sim.keyboard.setAdvertising(false);
    ASSERT_TRUE(runUntil([&] { return !sim.link->isConnected(); }, 2s));
    studio.setSelectedModeValue(1);
    EXPECT_EQ(studio.selectedMode(), QivletModeSlot::mode1);
    // The line still names Mode 4 although mode1 is now selected: with no link nothing was sent,
    // so no new notice may be claimed.
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("已通知键盘切换到 Mode 4。"));
}

TEST_F(StudioLifecycleTest, NavigationNotificationsSelectParts)
{
    recordPosts();
    auto& studio = makeStudio();
    // The expected part is the selection after the row has been posted, which for a row that
    // selects nothing is the one left by the row before.
    struct Case {
        const char* notification;
        QVariantMap info;
        QivletStudioPart expected;
    };
    // The rows run in order on one studio, so moving one can change what it proves. "lever" and
    // the number 3 name no part and leave oledDisplay selected. Where part and section are both
    // given, the part wins: key3 is selected and the device page is not opened. The magneticPort
    // row stands before "voice" so that the return to key1 is a visible change.
    const Case cases[] = {
        {NavigationNotifications::studioSelectPart, {{"part", "oledDisplay"}}, QivletStudioPart::oledDisplay},
        {NavigationNotifications::studioSelectPart, {{"part", "lever"}}, QivletStudioPart::oledDisplay},
        {NavigationNotifications::studioSelectPart, {{"part", 3}}, QivletStudioPart::oledDisplay},
        {NavigationNotifications::studioNavigate, {{"section", "approve"}}, QivletStudioPart::toggleSwitch},
        {NavigationNotifications::studioNavigate, {{"part", "key3"}, {"section", "device"}}, QivletStudioPart::key3},
        {NavigationNotifications::studioNavigate, {{"section", "oled"}}, QivletStudioPart::oledDisplay},
        {NavigationNotifications::studioNavigate, {{"section", "voiceAgent"}}, QivletStudioPart::key1},
        {NavigationNotifications::studioNavigate, {{"section", "lightBar"}}, QivletStudioPart::key1},
        {NavigationNotifications::studioNavigate, {{"part", "magneticPort"}}, QivletStudioPart::magneticPort},
        {NavigationNotifications::studioNavigate, {{"section", "voice"}}, QivletStudioPart::key1},
    };
    for (const Case& c : cases) {
        post(c.notification, c.info);
        EXPECT_EQ(studio.selectedPart(), c.expected) << c.notification << " " << c.info.value("part").toString().toStdString()
                                                     << c.info.value("section").toString().toStdString();
    }
    EXPECT_TRUE(posted(NavigationNotifications::openMyDevices).isEmpty());

    // Device information: the settings window's device page, embedded.
    post(NavigationNotifications::studioNavigate, {{"section", "device"}});
    post(NavigationNotifications::studioShowDeviceInfo, {});
    // One post for each of the two notifications above; the table added none, as the check before
    // them shows.
    ASSERT_EQ(posted(NavigationNotifications::openMyDevices).size(), 2);
    EXPECT_EQ(posted(NavigationNotifications::openMyDevices)[0].value("openDeviceDetail"), true);
    // An embedded studio asks for the page by notification and leaves its own sheet closed.
    EXPECT_FALSE(studio.showsDeviceInfo());

    // A part announced while no studio was shown is taken at the next appearance.
    PendingStudioSelection::set(QStringLiteral("key2"));
    // Only the pending value was set and nothing was posted, so the selection can come from this
    // appearance alone.
    studio.appear();
    EXPECT_EQ(studio.selectedPart(), QivletStudioPart::key2);

    // A part announced and left pending that this studio received is not selected
    // again when it next appears.
    PendingStudioSelection::set(QStringLiteral("key1"));
    post(NavigationNotifications::studioSelectPart, {{"part", "key1"}});
    // Moves away from key1 first; otherwise a wrong second selection of key1 would go unnoticed.
    studio.setSelectedPart(QivletStudioPart::lightBar);
    studio.appear();
    EXPECT_EQ(studio.selectedPart(), QivletStudioPart::lightBar);
}

TEST_F(StudioLifecycleTest, StandaloneStudioShowsItsOwnSheets)
{
    recordPosts();
    // The same device notification as in the embedded case, but here it must open the studio's own
    // sheet and post nothing onward.
    auto& studio = makeStudio(QivletStudioPresentation::standalone);
    post(NavigationNotifications::studioShowDeviceInfo, {});
    EXPECT_TRUE(studio.showsDeviceInfo());
    studio.openCloudAccountFromLoginAlert();
    EXPECT_TRUE(studio.showsCloudAccount());
    EXPECT_TRUE(posted(NavigationNotifications::openMyDevices).isEmpty());
    EXPECT_TRUE(posted(NavigationNotifications::openUserCenter).isEmpty());
}

TEST_F(StudioLifecycleTest, CursorRejectMacroIsRemovedOnlyWithTheFactoryShortcut)
{
    // Both passes store the same macro and differ only in the key code: 0x2A is the one whose
    // macro is removed, 0x29 stands for a shortcut the user changed.
    for (quint8 keyCode : {quint8(0x2A), quint8(0x29)}) {
        QivletStudioDraft draft = defaultConfiguration();
        QivletModeDraft cursor = draft.draft(QivletModeSlot::mode1);
        QivletKeyDraft reject = cursor.key(QivletKeyRole::reject);
        reject.shortcut = ShortcutBinding({}, keyCode);
        reject.macro = QivletModeDraft::claudeNoMacroSteps();
        reject.description = QStringLiteral("Mine");
        cursor.updateKey(reject);
        draft.updateMode(cursor);
        storeConfiguration(draft);

        // The configuration must be stored before this, since the clean-up is expected to be done
        // by the time the studio has been made.
        auto& studio = makeStudio();
        const QivletKeyDraft after = studio.studioDraft().draft(QivletModeSlot::mode1).key(QivletKeyRole::reject);
        // Read through a fresh store, which shows that the result was written back and not just
        // changed in the studio's memory.
        const QivletKeyDraft stored = QivletStudioStore(*sim.defaults).load()->draft(QivletModeSlot::mode1).key(QivletKeyRole::reject);
        // For 0x2A the macro must be empty; for 0x29 it must still be there. The description
        // "Mine" survives in both.
        EXPECT_EQ(after.macro.isEmpty(), keyCode == 0x2A) << int(keyCode);
        EXPECT_EQ(stored, after);
        EXPECT_EQ(after.description, QStringLiteral("Mine"));
    }
}

TEST_F(StudioLifecycleTest, MagneticModuleLightPresetAndGenerationHandlers)
{
    MagneticModuleState stored;
    stored.knobDelta = 7;
    MagneticModuleStateStore(*sim.defaults).save(stored);
    OceanLightConfig preset;
    preset.selectedPresetId = 4;
    OceanLightConfigStore(*sim.defaults).save(preset);
    auto& studio = makeStudio();
    EXPECT_EQ(studio.magneticModuleState(), stored);
    // The stored preset has to reach the link as well as the studio, so that both start from the
    // same value.
    EXPECT_EQ(sim.link->oceanLightConfig(), preset);
    EXPECT_EQ(studio.oceanLightConfig(), preset);

    // The studio's edit is the link's value and the stored one; so is a change the
    // link publishes (the light-preset write).
    preset.brightness = 0.4;
    studio.setOceanLightConfig(preset);
    EXPECT_EQ(sim.link->oceanLightConfig(), preset);
    EXPECT_EQ(OceanLightConfigStore(*sim.defaults).load(), preset);
    // The spy is made after the studio's own edit, so the single signal it counts belongs to the
    // change made on the link.
    QSignalSpy studioSaw(&studio, &QivletStudioViewModel::oceanLightConfigChanged);
    preset.powerSwitchEnabled = false;
    sim.link->setOceanLightConfig(preset);
    EXPECT_EQ(studioSaw.count(), 1);
    EXPECT_EQ(studio.oceanLightConfig(), preset);

    MagneticModuleState attached = stored;
    // Set so that the reload below has an attached module to take off, while knobDelta 9 has to
    // survive it.
    attached.attachedType = MagneticModuleType::knob;
    attached.knobDelta = 9;
    studio.setMagneticModuleState(attached);
    EXPECT_EQ(MagneticModuleStateStore(*sim.defaults).load().knobDelta, 9);
    // Each appearance reloads it: the module comes off the port, the readings stay.
    studio.appear();
    EXPECT_EQ(studio.magneticModuleState().attachedType, MagneticModuleType::none);
    EXPECT_EQ(studio.magneticModuleState().knobDelta, 9);

    // The first generation has no magnetic port.
    studio.setSelectedPart(QivletStudioPart::magneticPort);
    setGeneration(QStringLiteral("zv1"));
    EXPECT_EQ(studio.previewGenerationRaw(), QStringLiteral("zv1"));
    EXPECT_EQ(studio.selectedPart(), QivletStudioPart::key1);
    studio.setSelectedPart(QivletStudioPart::magneticPort);
    studio.setPreviewGenerationRaw(QStringLiteral("zv2"));
    EXPECT_EQ(studio.selectedPart(), QivletStudioPart::magneticPort);
}

TEST_F(StudioLifecycleTest, EffectiveConnectionAndAgentAlert)
{
    // Keeps the link down, so whatever makes the studio count as connected below comes from the
    // agent or the hand-over.
    sim.keyboard.setAdvertising(false);
    auto& studio = makeStudio();
    EXPECT_FALSE(studio.isEffectivelyConnected());
    QSignalSpy changed(&studio, &QivletStudioViewModel::isEffectivelyConnectedChanged);
    agent.setDaemonHolds(true);
    EXPECT_TRUE(studio.isEffectivelyConnected());
    EXPECT_EQ(changed.count(), 1);
    agent.setDaemonHolds(false);
    // The hand-back needs an installed agent to go ahead. While it is under way the studio counts
    // as connected, though neither the link nor the daemon holds the keyboard.
    agent.installed = true;
    studio.returnToKeyboardControl();
    EXPECT_TRUE(studio.isEffectivelyConnected());

    agent.alert = QStringLiteral("尚未安装 Agent 的 systemd 用户单元。请先点「安装并启用」。");
    // The alert is assigned directly to the agent's field, so the change signal has to be raised
    // by hand.
    emit agent.agentUserAlertChanged();
    EXPECT_TRUE(studio.hasAgentUserAlert());
    EXPECT_EQ(studio.agentUserAlertText(), *agent.alert);
    studio.dismissAgentUserAlert();
    EXPECT_FALSE(studio.hasAgentUserAlert());
}

TEST_F(StudioLifecycleTest, HandBackWatchesTheDaemonAndTakesTheKeyboardBackWhenItNeverComes)
{
    struct Case {
        // The number of the refresh at which the daemon is first seen holding the keyboard.
        int holdsAtRefresh;  // 0: never
        bool startsDaemon;
        std::chrono::milliseconds endsAfter;
    };
    // Checks fall 4.0 s, 8.5 s, 13.0 s … after the start; the tenth at 44.5 s.
    const Case cases[] = {{2, false, 8500ms}, {4, true, 17500ms}, {0, true, 44500ms}};
    agent.installed = true;
    for (const Case& c : cases) {
        agent.calls.clear();
        agent.daemonHolds = false;
        // Refreshes are numbered from 1, so the 0 of the last row matches none and the daemon
        // stays away.
        agent.onRefresh = [&](int n) {
            if (n == c.holdsAtRefresh)
                agent.daemonHolds = true;
        };
        auto& studio = makeStudio();
        // Cleared again because making the studio records agent calls of its own, and the next
        // check compares the whole list.
        agent.calls.clear();
        studio.returnToKeyboardControl();
        EXPECT_EQ(agent.calls, QStringList{QStringLiteral("ownerDaemon")});
        EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("正在恢复键盘控制，Agent 正在连接键盘…"));
        // Stops 1 ms short of the expected check, then takes that last millisecond, so ending too
        // early and ending too late both fail.
        sim.run(c.endsAfter - 1ms);
        EXPECT_TRUE(studio.isTransitioningToKeyboardControl()) << c.holdsAtRefresh;
        sim.run(1ms);
        EXPECT_FALSE(studio.isTransitioningToKeyboardControl()) << c.holdsAtRefresh;
        EXPECT_EQ(agent.calls.count(QStringLiteral("start")), c.startsDaemon ? 1 : 0) << c.holdsAtRefresh;
        if (c.holdsAtRefresh) {
            EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("已返回键盘控制，Agent 将接管蓝牙。"));
            EXPECT_FALSE(agent.calls.contains(QStringLiteral("ownerStudio")));
        } else {
            EXPECT_EQ(agent.calls.count(QStringLiteral("refresh")), 10);
            // Taking the keyboard back is the last thing done, after the tenth refresh has failed
            // to find the daemon.
            EXPECT_EQ(agent.calls.last(), QStringLiteral("ownerStudio"));
            EXPECT_TRUE(studio.syncStatusMessage().startsWith(QStringLiteral("Agent 未能接管键盘，已由应用收回蓝牙连接。")));
        }
        // Long enough for many more checks at 4.5 s each, so a watch that had not stopped would
        // raise the refresh count.
        sim.run(60s);
        EXPECT_EQ(agent.calls.count(QStringLiteral("refresh")), c.holdsAtRefresh ? c.holdsAtRefresh : 10);
    }
}

// "完成编辑" with nobody to hand the keyboard to, or with a hand-over that falls back:
// the application keeps the keyboard, the status line says so in words that agree
// with the agent's one alert, and the watch neither starts the daemon nor raises an
// alert of its own.
TEST_F(StudioLifecycleTest, HandBackWithoutADaemonOrAfterAFallBackSaysSoOnce)
{
    auto& studio = makeStudio();
    agent.calls.clear();
    studio.returnToKeyboardControl();
    // With no agent installed even the ownerDaemon request is left out, and no watch is started.
    EXPECT_TRUE(agent.calls.isEmpty()) << qPrintable(agent.calls.join(','));
    EXPECT_FALSE(studio.isTransitioningToKeyboardControl());
    EXPECT_EQ(studio.syncStatusMessage(),
              QStringLiteral("未安装 Agent，键盘仍由本 App 连接。要交给 Agent，请在「Agent → 联动」里点「一键启用联动」。"));
    sim.run(60s);
    EXPECT_TRUE(agent.calls.isEmpty());
    EXPECT_FALSE(studio.hasAgentUserAlert());

    // Installed, but the hand-over fell back (the agent manager has said why).
    agent.installed = true;
    // Reports the fallback at the first refresh, which comes 4 s after the start.
    agent.onRefresh = [&](int) { agent.fellBack = true; };
    studio.returnToKeyboardControl();
    EXPECT_EQ(agent.calls, QStringList{QStringLiteral("ownerDaemon")});
    sim.run(4000ms);
    EXPECT_FALSE(studio.isTransitioningToKeyboardControl());
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("Agent 未能接管键盘，键盘仍由本 App 连接。"));
    sim.run(60s);
    // One request and one refresh in all: the fallback ends the watch at its first check, with no
    // start and no ownerStudio call.
    EXPECT_EQ(agent.calls, (QStringList{QStringLiteral("ownerDaemon"), QStringLiteral("refresh")}));
}

// A status line that reports a state leaves once that state ends, and the line of the
// state now takes its place: the other copy has gone and this one holds the keyboard,
// the daemon came back, a change is pending, the daemon took the keyboard, the keyboard
// connected.
TEST_F(StudioLifecycleTest, AStatusLineOfAStateLeavesWithThatState)
{
    const QString written = QStringLiteral("已全部写入设备并保存（所有命令已确认）。");
    const QString allWritten = QStringLiteral("所有更改都已写入键盘。");
    setGeneration(QStringLiteral("zv1"));
    storeConfiguration(defaultConfiguration());
    auto& studio = makeStudio();
    QivletBLEManager& link = *sim.link;
    // Waits for the command characteristic too, because a connected link alone is not yet ready
    // for writes.
    const auto connect = [&] {
        link.userInitiatedConnect();
        return runUntil([&] { return link.isConnected() && link.commandCharReady(); });
    };
    // enter brings the state about and end finishes it. Both return void, which ASSERT_TRUE
    // requires of the function it is used in.
    struct Row {
        const char* what;
        std::function<void()> enter;
        QString says;
        std::function<void()> end;
        QString saysThen;
    };
    const QString anotherCopy = QStringLiteral("键盘由显示器 :251 上的 Qivlet Studio 连接（同一用户同时只有一个能连键盘）；"
                                               "要在这里改键和写入，请先退出那边的 Qivlet Studio。");
    const QString timedOut = QStringLiteral("Agent 在 3 秒内没有交出键盘，可能已停止响应：点「重试」再要一次，或在「Agent → 联动」里重启 Agent。");
    // The rows share one studio and build on each other. The second leaves the link connected for
    // the write in the third; the edit that ends the third stays unwritten, and is the one change
    // the last row reports once the keyboard is back.
    const Row rows[] = {
        {"another copy holds the keyboard", [&] { agent.setProblem(anotherCopy); }, anotherCopy,
         [&] {
             agent.setProblem({});
             ASSERT_TRUE(connect());
         },
         allWritten},
        {"the daemon did not answer in time",
         [&] {
             // The row before left the keyboard connected, so the link is taken down before the
             // agent reports its problem.
             link.disconnect();
             sim.settle();
             agent.setProblem(timedOut);
         },
         timedOut,
         [&] {
             agent.setProblem({});
             ASSERT_TRUE(connect());
         },
         allWritten},
        {"everything was written",
         [&] {
             studio.writeToKeyboard();
             ASSERT_TRUE(settleWrite());
         },
         written,
         [&] {
             // One changed description makes one pending change. The slot mode0 appears in the
             // text as Mode 1, and the approve key as Key 2.
             studio.setStudioDraft(withKey(studio.studioDraft(), QivletModeSlot::mode0, QivletKeyRole::approve,
                                           [](QivletKeyDraft& key) { key.description = QStringLiteral("Later"); }));
         },
         QStringLiteral("还有 1 项更改没有写入键盘：Key 2 · Mode 1。")},
        {"the keyboard goes back to the daemon",
         [&] {
             agent.installed = true;
             studio.returnToKeyboardControl();
         },
         QStringLiteral("正在恢复键盘控制，Agent 正在连接键盘…"), [&] { agent.setDaemonHolds(true); },
         QStringLiteral("已返回键盘控制，Agent 将接管蓝牙。")},
        {"a write without a keyboard",
         [&] {
             // Undoes the hold from the row before, so that the write finds neither the daemon nor
             // the link on the keyboard.
             agent.setDaemonHolds(false);
             link.disconnect();
             sim.settle();
             studio.writeToKeyboard();
         },
         QStringLiteral("设备未连接，请先连接键盘后重试。"), [&] { ASSERT_TRUE(connect()); },
         QStringLiteral("还有 1 项更改没有写入键盘：Key 2 · Mode 1。")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.enter();
        EXPECT_EQ(studio.syncStatusMessage(), row.says);
        row.end();
        // No time is run between end() and this check, so the line of the new state must already
        // be in place.
        EXPECT_EQ(studio.syncStatusMessage(), row.saysThen);
    }
}
