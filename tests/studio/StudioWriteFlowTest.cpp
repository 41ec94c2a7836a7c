#include "DefaultConfigurationFrames.h"
#include "DraftEdits.h"
#include "StudioFixture.h"

#include "keyboard/OceanLightConfigStore.h"
#include "keyboard/QivletCommand.h"
#include "studio/StudioCanvasInputs.h"
#include "studio/MacroSteps.h"
#include "studio/StudioDisplayInspector.h"
#include "studio/StudioFactoryKeys.h"
#include "studio/StudioWriteFlow.h"
#include "studio/StudioUnwrittenCount.h"
#include "studio/QivletModeNameStore.h"
#include "studio/StudioSharedDraft.h"
#include "foundation/FileLock.h"
#include "support/ManualStandardScheduler.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// Below the alert of a write that did not go through.
const QString kUnwrittenNote =
    QStringLiteral("\n\n未写入的更改仍标为未同步。点「继续编辑」可再次写入；点「完成编辑」结束编辑并交还键盘。");

using namespace std::chrono_literals;
using DefaultConfigurationFrames::defaultConfigurationFrames;
using DefaultConfigurationFrames::withCommand;

class StudioWriteFlowTest : public StudioFixture {
protected:
    // The studio on a connected keyboard, the simulator's record cleared.
    QivletStudioViewModel& connectedStudio(const QString& generation)
    {
        setGeneration(generation);
        storeConfiguration(defaultConfiguration());
        sim.connected();
        EXPECT_TRUE(runUntil([this] { return sim.link->keyboardPictureStates().size() == 4; }));
        auto& s = makeStudio();
        sim.keyboard.clearReceived();
        return s;
    }
    QList<QByteArray> received() const { return sim.keyboard.receivedFrames(); }
    // No studio and no link yet, and a keyboard as it ships: nothing recorded of it.
    void startOverOnAKeyboardAsItShips()
    {
        studio.reset();
        sim.link.reset();
        forgetWhatWasWritten();
        keyboardAsShipped = true;
    }
};

}  // namespace

TEST_F(StudioWriteFlowTest, DefaultConfigurationIsWrittenAsTheExactFrameList)
{
    auto& studio = connectedStudio(QStringLiteral("zv1"));
    studio.writeToKeyboard();
    EXPECT_TRUE(studio.isSyncing());
    ASSERT_TRUE(settleWrite());

    EXPECT_EQ(received(), defaultConfigurationFrames());
    EXPECT_TRUE(statusLines->contains(QStringLiteral("正在写入灯效与键位配置（约 54 条）…")));
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("已全部写入设备并保存（所有命令已确认）。"));
    EXPECT_TRUE(studio.showsWriteResultAlert());
    EXPECT_EQ(studio.writeResultAlertMessage(), QStringLiteral("配置已成功写入键盘，并收到固件确认。"));
    EXPECT_TRUE(studio.lastSyncDate().has_value());
    EXPECT_EQ(studio.lastSyncedDraft(), studio.studioDraft());
    const QStringList log = sim.messages();
    EXPECT_TRUE(log.contains(QStringLiteral("写入 Mode 1 取消键 描述: No")));
    EXPECT_TRUE(log.contains(QStringLiteral("写入 Mode 4 语音键 描述: Record")));
    EXPECT_TRUE(log.contains(QStringLiteral("亮度 35%")));
    EXPECT_EQ(log.filter(QStringLiteral("保存全部配置到设备")).size(), 1);
    // The keyboard took the configuration.
    EXPECT_EQ(sim.keyboard.keyBinding(0, 2).macro, QByteArray());  // Escape, which refuses in Claude Code's dialog
    EXPECT_EQ(sim.keyboard.keyBinding(0, 2).hidCodes, hex("29"));
    EXPECT_EQ(sim.keyboard.saveCount(), 1);

    // The result alert finishes editing and hands the keyboard to the installed daemon.
    agent.installed = true;
    studio.setEditingInspector(true);
    studio.completeEditingFromWriteResult();
    EXPECT_FALSE(studio.isEditingInspector());
    EXPECT_TRUE(studio.isTransitioningToKeyboardControl());
    EXPECT_EQ(agent.calls.filter(QStringLiteral("ownerDaemon")).size(), 1);
}

TEST_F(StudioWriteFlowTest, ChangedAnimationIsUploadedFirstAndKeptAsViewState)
{
    auto& studio = connectedStudio(QStringLiteral("zv1"));
    QivletStudioDraft edited = studio.studioDraft();
    QivletModeDraft codex = edited.draft(QivletModeSlot::mode2);
    const QString statusLine = codex.oled.statusLine;
    codex.oled.framesPerSecond = 8;
    edited.updateMode(codex);
    studio.setStudioDraft(edited);
    QSignalSpy autoSyncing(&studio, &QivletStudioViewModel::isAutoSyncingDefaultOLEDsChanged);

    studio.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("已全部写入设备并保存（所有命令已确认）。"));

    const QList<QByteArray> frames = received();
    const QList<QByteArray> updates = withCommand(frames, QivletCommand::Byte::updatePicture);
    ASSERT_EQ(updates.size(), 1);
    // Mode 2 from slot 150 (96 00), two frames, 125 ms apart.
    EXPECT_EQ(updates[0], hex("AABB82 02 9600 0200 7D00 CCDD"));
    EXPECT_LT(frames.indexOf(updates[0]), frames.indexOf(defaultConfigurationFrames().first()));
    EXPECT_EQ(frames.mid(frames.size() - 54), defaultConfigurationFrames());
    EXPECT_TRUE(statusLines->contains(QStringLiteral("正在上传 Mode 3 的 LCD 动图…")));
    EXPECT_TRUE(statusLines->contains(QStringLiteral("已上传 1 个 LCD 动图，正在写入灯效与键位配置（约 54 条）…")));
    EXPECT_EQ(studio.uploadStatusLine(2), QStringLiteral("已上传 2 帧到设备，槽位起点 150；切换模式时会先显示描述，再回到当前模式动图。"));
    // The user's own status line is never overwritten by the upload.
    EXPECT_EQ(studio.studioDraft().draft(QivletModeSlot::mode2).oled.statusLine, statusLine);
    EXPECT_EQ(QivletStudioStore(*sim.defaults).load()->draft(QivletModeSlot::mode2).oled.statusLine, statusLine);
    // The link publishes what the keyboard now holds; the read-back that tells it
    // starts no default upload in a studio shown after the connection.
    EXPECT_EQ(sim.link->keyboardPictureStates().value(2), (KeyboardPictureState{2, 125}));
    EXPECT_EQ(sim.link->keyboardPictureStates().value(0).frameCount, 12);
    EXPECT_EQ(autoSyncing.count(), 0);

    // Written: the next write uploads nothing.
    sim.keyboard.clearReceived();
    studio.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    EXPECT_EQ(received(), defaultConfigurationFrames());
}

TEST_F(StudioWriteFlowTest, RejectedCommandStopsTheWriteAndTheNextWriteKeepsThePictureSent)
{
    auto& studio = connectedStudio(QStringLiteral("zv1"));
    QivletStudioDraft edited = studio.studioDraft();
    QivletModeDraft claude = edited.draft(QivletModeSlot::mode0);
    claude.oled.framesPerSecond = 6;
    edited.updateMode(claude);
    studio.setStudioDraft(edited);
    sim.keyboard.rejectCommand(QivletCommand::Byte::setLightMapping, 0x01);

    studio.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    const QString text = QStringLiteral("写入键盘失败：设备拒绝了命令 0x84，状态码 0x01");
    EXPECT_EQ(studio.syncStatusMessage(), text);
    EXPECT_EQ(studio.writeResultAlertMessage(), text + kUnwrittenNote);
    EXPECT_TRUE(studio.showsWriteResultAlert());
    EXPECT_FALSE(studio.lastSyncDate().has_value());
    EXPECT_NE(studio.lastSyncedDraft(), studio.studioDraft());
    // The 48 key frames and the refused light mapping; nothing after it.
    const QList<QByteArray> commands = received().mid(received().indexOf(defaultConfigurationFrames().first()));
    EXPECT_EQ(commands, defaultConfigurationFrames().mid(0, 49));
    EXPECT_EQ(sim.keyboard.saveCount(), 0);
    // 完成编辑 after the failed write ends the edit and hands the keyboard back; the
    // changes stay marked as not synced.
    const int dirty = studio.dirtyCount();
    EXPECT_GT(dirty, 0);
    agent.installed = true;
    studio.setEditingInspector(true);
    studio.completeEditingFromWriteResult();
    EXPECT_FALSE(studio.showsWriteResultAlert());
    EXPECT_FALSE(studio.isEditingInspector());
    EXPECT_TRUE(studio.isTransitioningToKeyboardControl());
    EXPECT_EQ(agent.calls.count(QStringLiteral("ownerDaemon")), 1);
    EXPECT_EQ(studio.dirtyCount(), dirty);
    EXPECT_NE(studio.lastSyncedDraft(), studio.studioDraft());
    // The studio takes it again for the next try.
    studio.claimKeyboardForEditing();

    // The keyboard holds the picture that went out: the next write sends only commands.
    sim.keyboard.clearFaults();
    sim.keyboard.clearReceived();
    studio.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    EXPECT_EQ(received(), defaultConfigurationFrames());
    EXPECT_TRUE(studio.lastSyncDate().has_value());
    EXPECT_EQ(studio.lastSyncedDraft(), studio.studioDraft());
}

TEST_F(StudioWriteFlowTest, APictureWhoseUploadFailedOrThatChangedBackIsSentAgain)
{
    auto& studio = connectedStudio(QStringLiteral("zv1"));
    const QivletStudioDraft written = studio.studioDraft();
    auto withClaudeFps = [&](int fps) {
        QivletStudioDraft edited = written;
        QivletModeDraft claude = edited.draft(QivletModeSlot::mode0);
        claude.oled.framesPerSecond = fps;
        edited.updateMode(claude);
        return edited;
    };
    auto updatesOfWrite = [&] {
        sim.keyboard.clearReceived();
        studio.writeToKeyboard();
        EXPECT_TRUE(settleWrite());
        return withCommand(received(), QivletCommand::Byte::updatePicture);
    };

    // The upload's first piece is refused: its slots hold a mix, whatever the display says.
    studio.setStudioDraft(withClaudeFps(6));
    sim.keyboard.rejectCommand(QivletCommand::Byte::dataPieceStatus, 0x02);
    EXPECT_TRUE(updatesOfWrite().isEmpty());
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("写入键盘失败：设备拒绝了命令 0x81，状态码 0x02"));
    sim.keyboard.clearFaults();
    studio.setStudioDraft(written);
    EXPECT_EQ(updatesOfWrite().size(), 1);

    // A picture sent by a write that then failed, changed back before the next write.
    studio.setStudioDraft(withClaudeFps(6));
    sim.keyboard.rejectCommand(QivletCommand::Byte::saveConfig, 0x01);
    EXPECT_EQ(updatesOfWrite().size(), 1);
    sim.keyboard.clearFaults();
    studio.setStudioDraft(written);
    EXPECT_EQ(updatesOfWrite(), QList<QByteArray>{hex("AABB82 00 0A00 0200 5300 CCDD")});
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("已全部写入设备并保存（所有命令已确认）。"));
}

// A write the keyboard never answered leaves its changes unwritten, and so they stay
// when the application is started again: the marks and the count come back, and the
// next write sends the display's new speed with the rest.
TEST_F(StudioWriteFlowTest, AFailedWriteIsStillUnwrittenAfterARestartAndTheNextWriteSendsIt)
{
    auto& first = connectedStudio(QStringLiteral("zv1"));
    auto withClaude = [](const QivletStudioDraft& draft, int fps, const QString& description) {
        return withKey(withDisplay(draft, QivletModeSlot::mode0, [&](QivletOLEDDraft& display) { display.framesPerSecond = fps; }),
                       QivletModeSlot::mode0, QivletKeyRole::voice, [&](QivletKeyDraft& key) { key.description = description; });
    };
    const QString description = first.studioDraft().draft(QivletModeSlot::mode0).key(QivletKeyRole::voice).description;
    first.setStudioDraft(withClaude(first.studioDraft(), 13, description));
    first.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    ASSERT_EQ(first.dirtyCount(), 0) << first.syncStatusMessage().toStdString();
    ASSERT_EQ(sim.keyboard.pictureState(0).intervalMs, 76);

    const QList<QivletStudioPart> changed{QivletStudioPart::oledDisplay, QivletStudioPart::key1};
    first.setStudioDraft(withClaude(first.studioDraft(), 14, QStringLiteral("D4")));
    ASSERT_EQ(first.dirtyPartsForCurrentMode(), changed);
    sim.keyboard.dropAllReplies();
    first.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    EXPECT_TRUE(first.syncStatusMessage().startsWith(QStringLiteral("写入键盘失败："))) << first.syncStatusMessage().toStdString();
    EXPECT_EQ(first.dirtyPartsForCurrentMode(), changed);

    // The application ends and starts again on the same keyboard.
    studio.reset();
    sim.link.reset();
    sim.keyboard.clearFaults();
    sim.connected();
    ASSERT_TRUE(runUntil([this] { return sim.link->keyboardPictureStates().size() == 4; }));
    auto& again = makeStudio();
    EXPECT_EQ(again.studioDraft().draft(QivletModeSlot::mode0).key(QivletKeyRole::voice).description, QStringLiteral("D4"));
    EXPECT_EQ(again.dirtyPartsForCurrentMode(), changed);
    EXPECT_EQ(again.dirtyCount(), 2);

    sim.keyboard.clearReceived();
    again.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    EXPECT_EQ(again.syncStatusMessage(), QStringLiteral("已全部写入设备并保存（所有命令已确认）。"));
    EXPECT_EQ(withCommand(received(), QivletCommand::Byte::updatePicture), QList<QByteArray>{hex("AABB82 00 0A00 0200 4700 CCDD")});
    EXPECT_EQ(sim.keyboard.pictureState(0).intervalMs, 71);
    EXPECT_EQ(sim.keyboard.keyBinding(0, 0).description, QByteArray("D4"));
    EXPECT_EQ(again.dirtyCount(), 0);
}

// A configuration stored before anything was written counts as written, and stays so
// across a restart once it is edited, though the write that failed recorded nothing.
TEST_F(StudioWriteFlowTest, AnEditOfAConfigurationNeverWrittenStaysUnwrittenAfterARestart)
{
    // A keyboard the studio never wrote, away while the user edits.
    keyboardAsShipped = true;
    setGeneration(QStringLiteral("zv1"));
    sim.keyboard.setAdvertising(false);
    auto& first = makeStudio();
    EXPECT_FALSE(sim.defaults->contains(QivletStudioStore::kSyncRecordKey)) << "a start alone stores nothing";
    first.setStudioDraft(withKey(first.studioDraft(), QivletModeSlot::mode0, QivletKeyRole::voice,
                                 [](QivletKeyDraft& key) { key.description = QStringLiteral("D4"); }));

    // Started again: the edit and the key the keyboard shipped with are unwritten.
    studio.reset();
    EXPECT_EQ(StudioUnwrittenCount::stored(*sim.defaults), 2);
    auto& again = makeStudio();
    EXPECT_EQ(again.dirtyPartsForCurrentMode(), (QList<QivletStudioPart>{QivletStudioPart::key1, QivletStudioPart::key3}));
    // The keyboard comes: the shipped key is put right by itself, the user's edit waits.
    sim.keyboard.setAdvertising(true);
    ASSERT_TRUE(runUntil([&] { return sim.link->commandCharReady() && again.dirtyCount() == 1; }, 30s));
    EXPECT_EQ(again.dirtyPartsForCurrentMode(), QList<QivletStudioPart>{QivletStudioPart::key1});
    sim.keyboard.rejectCommand(QivletCommand::Byte::saveConfig, 0x01);
    again.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    ASSERT_TRUE(again.syncStatusMessage().startsWith(QStringLiteral("写入键盘失败："))) << again.syncStatusMessage().toStdString();

    studio.reset();
    sim.keyboard.clearFaults();
    EXPECT_EQ(StudioUnwrittenCount::stored(*sim.defaults), 1);
    auto& third = makeStudio();
    EXPECT_EQ(third.dirtyPartsForCurrentMode(), QList<QivletStudioPart>{QivletStudioPart::key1});
    third.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    EXPECT_EQ(sim.keyboard.keyBinding(0, 0).description, QByteArray("D4"));
    EXPECT_EQ(third.dirtyCount(), 0);
    EXPECT_EQ(StudioUnwrittenCount::stored(*sim.defaults), 0);
}

// Before any write the studio takes the keyboard to hold what it shipped with: the
// Claude Code mode's reject key still plays Down, Down, Return, which now approves in
// Claude Code's dialog. That key is marked and counted from the first start, with
// A write of the tool keys that failed (the daemon's, at its connection) is said on the
// linkage page until a write of them goes through.
TEST_F(StudioWriteFlowTest, AFailedWriteOfTheToolKeysIsSaidUntilMended)
{
    sim.keyboard.setAdvertising(false);
    makeStudio();
    KeyboardToolKeyRecord::recordFailure(*sim.defaults, QStringLiteral("C0:DE:51:4B:00:01"),
                                         QStringLiteral("键盘拒绝了 Mode 1 的 Key3（状态 01）"));
    const QString said = QStringLiteral("键盘的批准、拒绝键没有写进去：键盘拒绝了 Mode 1 的 Key3（状态 01）。"
                                        "点「一键启用联动」再试，或在「硬件设备」里点「写入键盘」。");
    EXPECT_EQ(StudioFactoryKeys::storedProblem(*sim.defaults), said);
    KeyboardToolKeyRecord::recordWritten(*sim.defaults, QStringLiteral("C0:DE:51:4B:00:01"), KeyboardToolKeys::defaults());
    EXPECT_TRUE(StudioFactoryKeys::storedProblem(*sim.defaults).isEmpty());
}

// the sentence that says why, in the studio and in the stores the other views read.
TEST_F(StudioWriteFlowTest, AKeyboardAsItShipsIsShownSoFromTheFirstStart)
{
    keyboardAsShipped = true;
    sim.keyboard.setAdvertising(false);
    auto& studio = makeStudio();
    const QivletKeyDraft held = studio.lastSyncedDraft().draft(QivletModeSlot::mode0).key(QivletKeyRole::reject);
    EXPECT_EQ(MacroSteps::flattenedBytes(held.macro), hex("01510251030501510251030501280228"));
    EXPECT_EQ(studio.dirtyPartsForCurrentMode(), QList<QivletStudioPart>{QivletStudioPart::key3});
    EXPECT_EQ(studio.dirtyCount(), 1);
    EXPECT_EQ(StudioUnwrittenCount::stored(*sim.defaults), 1);
    const QString why =
        QStringLiteral("键盘出厂时 Mode 1 的 Key3 是 ↓↓↵，会在 Claude Code 里选“Yes, and switch to auto mode”；写入后改为 Esc 拒绝。");
    EXPECT_EQ(studio.canvas()->modeGuidanceText(), why);
    EXPECT_EQ(StudioFactoryKeys::storedProblem(*sim.defaults),
              QStringLiteral("键盘里 Mode 1 的 Key3 可能还是出厂的 ↓↓↵，会在 Claude Code 里选“Yes, and switch to auto mode”；"
                             "Studio 下次连上键盘时（打开「硬件设备」即可）会自动改为 Esc 拒绝。"));
    // The other modes ship as the defaults are.
    studio.setSelectedMode(QivletModeSlot::mode2);
    EXPECT_TRUE(studio.dirtyPartsForCurrentMode().isEmpty());
    EXPECT_EQ(studio.canvas()->modeGuidanceText(), QStringLiteral("针对 Codex 终端审批：Key2 发送 ↵ 确认，Key3 发送 Esc 取消。"));

    // A key the user set otherwise is theirs to write, and the sentence says what it becomes.
    studio.setSelectedMode(QivletModeSlot::mode0);
    studio.setStudioDraft(withKey(studio.studioDraft(), QivletModeSlot::mode0, QivletKeyRole::reject,
                                  [](QivletKeyDraft& key) { key.shortcut = ShortcutBinding({}, 0x14); }));
    EXPECT_EQ(studio.canvas()->modeGuidanceText().toStdString(),
              "键盘出厂时 Mode 1 的 Key3 是 ↓↓↵，会在 Claude Code 里选“Yes, and switch to auto mode”；写入后改为“Q”。");
    EXPECT_TRUE(StudioFactoryKeys::storedProblem(*sim.defaults).endsWith(QStringLiteral("；请在「硬件设备」里点「写入键盘」。")));
}

// Once per connection, as soon as the link carries commands, the studio writes the
// keys the keyboard may still hold as it shipped where the configuration holds the
// current default, and records them as written; never a key the user set, nor over
// what nobody knows the keyboard holds. A refusal keeps the mark and says so.
TEST_F(StudioWriteFlowTest, TheKeysAKeyboardShippedWithAreWrittenByThemselvesOncePerConnection)
{
    const QString refused = QStringLiteral("自动改写 Mode 1 的 Key3 失败：设备拒绝了命令 0x73，状态码 0x01。它仍标为未写入，请点「写入键盘」再写一次。");
    const QString written = QStringLiteral("已自动写入键盘：Mode 1 的 Key3 由出厂的 ↓↓↵ 改为 Esc 拒绝。");
    const QList<QByteArray> rejectKey{hex("AABB 7374 0002 CCDD"), hex("AABB 7373 0002 29 CCDD"), hex("AABB 7375 0002 4E6F CCDD"),
                                      hex("AABB 04 CCDD")};
    struct Case {
        const char* name;
        std::function<void()> before;
        QList<QByteArray> sent;
        int unwritten;
        QString status;  // empty: the line is not the key write's
    };
    const QList<Case> cases{
        {"as it ships", [] {}, rejectKey, 0, written},
        {"a key the user set",
         [this] {
             storeConfiguration(withKey(QivletStudioDraft::defaultDraft(), QivletModeSlot::mode0, QivletKeyRole::reject,
                                        [](QivletKeyDraft& key) { key.shortcut = ShortcutBinding({}, 0x14); }));
         },
         {}, 1, {}},
        {"the keyboard refuses", [this] { sim.keyboard.rejectCommand(QivletCommand::Byte::key, 0x01); }, {rejectKey.first()},
         1, refused},
        {"nothing known of the keyboard", [this] { sim.defaults->setData(QivletStudioStore::kSyncRecordKey, QByteArray("{")); },
         {}, 24, {}},
        {"written before", [this] { keyboardAsShipped = false; }, {}, 0, {}},
        // An earlier version wrote its default, the macro; its configuration is mended
        // to Escape on load, the record of the keyboard is not.
        {"written by an earlier version",
         [this] {
             QivletStudioDraft earlier = StudioFactoryKeys::shippedDraft();
             storeConfiguration(earlier);
             QivletStudioStore(*sim.defaults).saveSyncRecord({earlier, OceanLightConfig{}, {}});
         },
         rejectKey, 0, written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOverOnAKeyboardAsItShips();
        sim.defaults->remove(QivletStudioStore::kKey);
        sim.keyboard.clearFaults();
        setGeneration(QStringLiteral("zv1"));
        c.before();
        sim.connected();
        ASSERT_TRUE(runUntil([this] { return sim.link->keyboardPictureStates().size() == 4; }));
        sim.keyboard.clearReceived();
        const qsizetype log = sim.mark();
        auto& studio = makeStudio(QivletStudioPresentation::embeddedClient, {}, false);  // not shown: it writes all the same
        ASSERT_TRUE(settleWrite());
        EXPECT_EQ(received(), c.sent);
        EXPECT_EQ(studio.dirtyCount(), c.unwritten);
        if (!c.status.isEmpty()) {
            EXPECT_EQ(studio.syncStatusMessage(), c.status);
            EXPECT_TRUE(sim.messagesSince(log).contains(c.status));
        }
        if (c.sent == rejectKey) {
            EXPECT_EQ(sim.keyboard.keyBinding(0, 2).hidCodes, hex("29"));
            EXPECT_TRUE(sim.keyboard.keyBinding(0, 2).macro.isEmpty());
            EXPECT_TRUE(studio.lastSyncDate().has_value());
            EXPECT_EQ(StudioUnwrittenCount::stored(*sim.defaults), 0) << "the record is stored";
            EXPECT_TRUE(StudioFactoryKeys::storedProblem(*sim.defaults).isEmpty());
        }

        // Not twice on one connection, though the studio looks again after a write.
        sim.keyboard.clearFaults();
        sim.keyboard.clearReceived();
        studio.writeShippedKeysIfNeeded();
        studio.previewOceanLightCompatibility();
        ASSERT_TRUE(settleWrite());
        EXPECT_TRUE(withCommand(received(), QivletCommand::Byte::key).isEmpty());
    }

    // The next connection tries the refused key again.
    startOverOnAKeyboardAsItShips();
    sim.keyboard.rejectCommand(QivletCommand::Byte::key, 0x01);
    sim.connected();
    auto& studio = makeStudio();
    ASSERT_TRUE(settleWrite());
    ASSERT_EQ(studio.syncStatusMessage(), refused);
    sim.keyboard.clearFaults();
    sim.keyboard.clearReceived();
    sim.keyboard.disconnectAll();
    ASSERT_TRUE(runUntil([&] { return !sim.link->isConnected(); }, 5s));
    ASSERT_TRUE(runUntil([&] { return studio.syncStatusMessage() == written; }, 30s));
    EXPECT_EQ(withCommand(received(), QivletCommand::Byte::key), rejectKey.mid(0, 3));
    EXPECT_EQ(studio.dirtyCount(), 0);
}

// Before the keyboard is handed on, a shipped key still unwritten is written first,
// though this connection tried it already, and the hand-over waits for the write's end.
TEST_F(StudioWriteFlowTest, AHandOverWaitsForTheShippedKeysWrite)
{
    keyboardAsShipped = true;
    sim.keyboard.rejectCommand(QivletCommand::Byte::key, 0x01);
    sim.connected();
    auto& studio = makeStudio();
    ASSERT_TRUE(settleWrite());
    ASSERT_EQ(studio.dirtyCount(), 1);

    sim.keyboard.clearFaults();
    int handOvers = 0;
    studio.writeShippedKeysBefore([&] { ++handOvers; });
    EXPECT_EQ(handOvers, 0) << "handed on while the key is written";
    EXPECT_TRUE(studio.isWritingShippedKeys());
    ASSERT_TRUE(settleWrite());
    EXPECT_EQ(handOvers, 1);
    EXPECT_EQ(studio.dirtyCount(), 0);

    // Nothing left to write: at once.
    studio.writeShippedKeysBefore([&] { ++handOvers; });
    EXPECT_EQ(handOvers, 2);
    EXPECT_FALSE(studio.isWritingShippedKeys());
}

// A hand-over asked for while the application's link is still coming up waits for it
// and the key's write, for a while at most.
TEST_F(StudioWriteFlowTest, AHandOverWaitsForTheLinkTheApplicationBringsUp)
{
    for (const bool keyboardComes : {true, false}) {
        SCOPED_TRACE(keyboardComes ? "the keyboard comes" : "the keyboard stays away");
        startOverOnAKeyboardAsItShips();
        sim.keyboard.setAdvertising(false);
        auto& studio = makeStudio();
        int handOvers = 0;
        studio.writeShippedKeysBefore([&] { ++handOvers; });
        EXPECT_EQ(handOvers, 0);
        if (keyboardComes) {
            sim.keyboard.setAdvertising(true);
            ASSERT_TRUE(runUntil([&] { return handOvers == 1; }, 30s));
            EXPECT_EQ(studio.dirtyCount(), 0) << "handed on before the key was written";
        } else {
            sim.run(StudioWriteFlow::kWaitForLinkBeforeHandOver - 1ms);
            EXPECT_EQ(handOvers, 0);
            sim.run(1ms);
            EXPECT_EQ(handOvers, 1);
            EXPECT_EQ(studio.dirtyCount(), 1);
        }
    }
    // A link that may not connect, as another copy holds the keyboard, is not waited for.
    startOverOnAKeyboardAsItShips();
    sim.keyboard.setAdvertising(false);
    auto& studio = makeStudio();
    sim.link->setHeldByAnotherCopy(true);
    int handOvers = 0;
    studio.writeShippedKeysBefore([&] { ++handOvers; });
    EXPECT_EQ(handOvers, 1);
}

// Asked from the linkage while the application does not hold the keyboard, the studio
// borrows it, writes the shipped key and hands it back; a studio shown meanwhile keeps
// it for the user's edit.
TEST_F(StudioWriteFlowTest, TheLinkagesWriteOfTheShippedKeyBorrowsTheKeyboardAndHandsItBack)
{
    for (const bool shownMeanwhile : {false, true}) {
        SCOPED_TRACE(shownMeanwhile ? "the studio shown meanwhile" : "the studio not shown");
        startOverOnAKeyboardAsItShips();
        agent.installed = true;
        agent.calls.clear();
        sim.keyboard.setAdvertising(false);
        auto& studio = makeStudio(QivletStudioPresentation::embeddedClient, {}, false);
        studio.writeShippedKeysBorrowingTheKeyboard();
        EXPECT_EQ(agent.calls, QStringList{QStringLiteral("ownerStudio")});
        if (shownMeanwhile)
            studio.appear();
        agent.calls.clear();
        sim.keyboard.setAdvertising(true);
        ASSERT_TRUE(runUntil([&] { return studio.dirtyCount() == 0 && !studio.isWritingShippedKeys(); }, 30s));
        EXPECT_EQ(agent.calls.contains(QStringLiteral("ownerDaemon")), !shownMeanwhile) << agent.calls.join(' ').toStdString();
    }
}

// A write the user starts as the keyboard connects carries the key with it, and the
// studio's own write of it then finds nothing left; one asked for while the studio
// writes the key waits for it rather than being refused.
TEST_F(StudioWriteFlowTest, AWriteOfTheUsersAndTheShippedKeysWriteWaitForEachOther)
{
    for (const bool userFirst : {true, false}) {
        SCOPED_TRACE(userFirst ? "the user's write first" : "the shipped key's write first");
        startOverOnAKeyboardAsItShips();
        setGeneration(QStringLiteral("zv1"));
        sim.connected();
        ASSERT_TRUE(runUntil([this] { return sim.link->keyboardPictureStates().size() == 4; }));
        sim.keyboard.clearReceived();
        auto& studio = makeStudio();
        if (!userFirst) {
            ASSERT_TRUE(runUntil([&] { return studio.isWritingShippedKeys(); }));
        }
        studio.writeToKeyboard();
        EXPECT_TRUE(studio.isSyncing());
        ASSERT_TRUE(settleWrite());
        QList<QByteArray> expected = defaultConfigurationFrames();
        if (!userFirst)
            expected = QList<QByteArray>{hex("AABB 7374 0002 CCDD"), hex("AABB 7373 0002 29 CCDD"), hex("AABB 7375 0002 4E6F CCDD"),
                                         hex("AABB 04 CCDD")} + expected;
        EXPECT_EQ(received(), expected);
        EXPECT_EQ(studio.dirtyCount(), 0);
        EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("已全部写入设备并保存（所有命令已确认）。"));
    }
}

// A keyboard that drops the link in the middle of a write is said to have done so,
// not to have answered too late, also once the link is back; nothing counts as written.
TEST_F(StudioWriteFlowTest, AKeyboardThatDropsTheLinkDuringAWriteIsSaidToHaveDroppedIt)
{
    auto& studio = connectedStudio(QStringLiteral("zv1"));
    studio.setStudioDraft(withKey(studio.studioDraft(), QivletModeSlot::mode0, QivletKeyRole::voice,
                                  [](QivletKeyDraft& key) { key.description = QStringLiteral("D4"); }));
    sim.keyboard.disconnectOnCommand(QivletCommand::Byte::saveConfig);
    studio.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    const QString dropped =
        QStringLiteral("写入键盘失败：键盘在写入途中断开了连接，没收到的命令没有生效。请等键盘重新连上后再写入一次。");
    EXPECT_EQ(studio.syncStatusMessage(), dropped);
    EXPECT_TRUE(studio.writeResultAlertMessage().startsWith(dropped)) << studio.writeResultAlertMessage().toStdString();
    EXPECT_EQ(studio.dirtyCount(), 1);

    // A later refusal on a link that stays is told as the keyboard's own answer again.
    sim.keyboard.clearFaults();
    ASSERT_TRUE(runUntil([this] { return sim.link->isConnected() && sim.link->commandCharReady(); }));
    sim.keyboard.rejectCommand(QivletCommand::Byte::saveConfig, 0x01);
    studio.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    EXPECT_TRUE(studio.syncStatusMessage().startsWith(QStringLiteral("写入键盘失败：设备拒绝了命令 0x04")))
        << studio.syncStatusMessage().toStdString();
}

// A light preset chosen but not yet written marks the light bar like any other
// unwritten change, in every mode, also once the application has started again;
// writing the preset takes the mark away.
TEST_F(StudioWriteFlowTest, AnUnwrittenLightPresetMarksTheLightBarAlsoAfterARestart)
{
    auto& first = connectedStudio(QStringLiteral("zv2"));
    OceanLightConfig chosen = first.oceanLightConfig();
    chosen.selectedPresetId = 6;
    first.setOceanLightConfig(chosen);
    first.setSelectedPart(QivletStudioPart::lightBar);
    const QList<QivletStudioPart> marked{QivletStudioPart::lightBar};
    EXPECT_EQ(first.dirtyPartsForCurrentMode(), marked);
    EXPECT_TRUE(first.selectedPartIsDirty());
    EXPECT_EQ(first.dirtyCount(), 1);

    studio.reset();
    // What the quit question reads from the stores, with no studio.
    EXPECT_EQ(StudioUnwrittenCount::stored(*sim.defaults), 1);
    auto& again = makeStudio();
    for (QivletModeSlot slot : {QivletModeSlot::mode0, QivletModeSlot::mode3}) {
        again.setSelectedMode(slot);
        EXPECT_EQ(again.dirtyPartsForCurrentMode(), marked);
    }
    EXPECT_EQ(again.dirtyCount(), 1) << "one preset, one change";

    again.setSelectedPart(QivletStudioPart::lightBar);
    again.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    EXPECT_TRUE(again.dirtyPartsForCurrentMode().isEmpty()) << again.syncStatusMessage().toStdString();
    EXPECT_EQ(again.dirtyCount(), 0);
}

// A display change that nothing carries to the keyboard (a speed for a mode without an
// animation) keeps its mark through a write that succeeds, and the studio says why;
// once the mode has an animation, the next write sends it at that speed.
TEST_F(StudioWriteFlowTest, ADisplayChangeWithoutAnAnimationKeepsItsMarkAndSaysWhy)
{
    auto& studio = connectedStudio(QStringLiteral("zv1"));
    studio.setSelectedMode(QivletModeSlot::mode3);
    StudioDisplayInspector& display = *studio.displayInspector();
    ASSERT_FALSE(display.assetPath());
    EXPECT_TRUE(display.unsentNote().isEmpty());
    display.setOLEDFramesPerSecond(14);
    EXPECT_FALSE(display.unsentNote().isEmpty());

    studio.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    const QString unsent = QStringLiteral("Mode 4 没有动图，显示屏的更改未写入；选好动图后随写入发送。其余更改已写入设备并保存（所有命令已确认）。");
    EXPECT_EQ(studio.syncStatusMessage(), unsent);
    // The alert says the same, never that all went.
    EXPECT_TRUE(studio.showsWriteResultAlert());
    EXPECT_TRUE(studio.writeResultAlertMessage().startsWith(unsent)) << studio.writeResultAlertMessage().toStdString();
    EXPECT_FALSE(studio.writeResultAlertMessage().contains(QStringLiteral("成功")));
    EXPECT_EQ(studio.dirtyPartsForCurrentMode(), QList<QivletStudioPart>{QivletStudioPart::oledDisplay});
    EXPECT_EQ(studio.dirtyCount(), 1);
    EXPECT_EQ(display.unsentNote(), QStringLiteral("没有动图：显示屏的更改要等选好动图后才能写入键盘。"));
    EXPECT_TRUE(withCommand(received(), QivletCommand::Byte::updatePicture).isEmpty());

    const QString picture = share.filePath(QStringLiteral("own.gif"));
    writeGif(picture, 2);
    studio.setStudioDraft(withDisplay(studio.studioDraft(), QivletModeSlot::mode3,
                                      [&](QivletOLEDDraft& display) { display.localAssetPath = picture; }));
    EXPECT_TRUE(display.unsentNote().isEmpty());
    sim.keyboard.clearReceived();
    studio.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("已全部写入设备并保存（所有命令已确认）。"));
    EXPECT_EQ(withCommand(received(), QivletCommand::Byte::updatePicture).size(), 1);
    EXPECT_EQ(sim.keyboard.pictureState(3).intervalMs, 71);
    EXPECT_EQ(studio.dirtyCount(), 0);
}

TEST_F(StudioWriteFlowTest, AnimationWithTooManyFramesFailsBeforeItsUpload)
{
    auto& studio = connectedStudio(QStringLiteral("zv1"));
    const QString big = share.filePath(QStringLiteral("seventy-one.gif"));
    writeGif(big, 71);
    studio.setStudioDraft(withDisplay(studio.studioDraft(), QivletModeSlot::mode3,
                                      [&](QivletOLEDDraft& display) { display.localAssetPath = big; }));

    studio.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    EXPECT_EQ(studio.syncStatusMessage(),
              QStringLiteral("写入键盘失败：当前动图共有 71 帧，超过单模式上限 70 帧。请减少帧数或缩短动图后再试。"));
    EXPECT_TRUE(received().isEmpty());
    EXPECT_TRUE(studio.uploadStatusLine(3).isEmpty());
}

TEST_F(StudioWriteFlowTest, SecondGenerationEndsWithTheLightPresetAndTakesItsEffect)
{
    auto& studio = connectedStudio(QStringLiteral("zv2"));
    studio.writeToKeyboard();
    ASSERT_TRUE(settleWrite());

    const QList<QByteArray> frames = received();
    ASSERT_GE(frames.size(), 54);
    EXPECT_EQ(frames.mid(0, 54), defaultConfigurationFrames());
    EXPECT_EQ(frames.mid(54), DefaultConfigurationFrames::defaultLightPresetFrames());

    EXPECT_TRUE(statusLines->contains(QStringLiteral("基础配置已写入，正在应用海洋预设兼容效果…")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^已全部写入；海洋预设使用 .+（#13）兼容保存。$"))
                    .match(studio.syncStatusMessage()).hasMatch())
        << studio.syncStatusMessage().toStdString();
    for (const QivletStudioDraft* draft : {&studio.studioDraft(), &studio.lastSyncedDraft()}) {
        for (QivletModeSlot slot : QivletModeSlots::allCases) {
            const QivletLightBarDraft bar = draft->draft(slot).lightBar;
            EXPECT_EQ(bar.brightness, 85);
            for (const auto& mapping : bar.stateMappings)
                EXPECT_EQ(mapping.effect, LightEffectStyle::blueThinking);
        }
    }
    EXPECT_EQ(studio.lastSyncedOceanLightConfig(), studio.oceanLightConfig());
    EXPECT_EQ(studio.lastSyncedDraft(), studio.studioDraft());
}

TEST_F(StudioWriteFlowTest, LightBarOnTheSecondGenerationWritesThePresetAlone)
{
    auto& studio = connectedStudio(QStringLiteral("zv2"));
    OceanLightConfig config = studio.oceanLightConfig();
    config.selectedPresetId = 6;
    studio.setOceanLightConfig(config);
    EXPECT_EQ(OceanLightConfigStore(*sim.defaults).load(), config);
    studio.setSelectedPart(QivletStudioPart::lightBar);

    studio.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    EXPECT_TRUE(withCommand(received(), QivletCommand::Byte::key).isEmpty());
    EXPECT_EQ(withCommand(received(), QivletCommand::Byte::setLightMapping).size(), 4);
    EXPECT_TRUE(studio.writeResultAlertMessage().startsWith(QStringLiteral("兼容灯效已成功写入键盘。\n\n")));
    EXPECT_TRUE(studio.syncStatusMessage().endsWith(QStringLiteral("，并已保存到键盘。")));
    EXPECT_EQ(studio.lastSyncedOceanLightConfig(), config);
    EXPECT_TRUE(studio.lastSyncDate().has_value());
    EXPECT_FALSE(studio.isTransitioningToKeyboardControl());

    // A key changed too stays behind, and both texts say so.
    studio.setStudioDraft(withKey(studio.studioDraft(), QivletModeSlot::mode1, QivletKeyRole::approve,
                                  [](QivletKeyDraft& key) { key.description = QStringLiteral("Go"); }));
    config.selectedPresetId = 7;
    studio.setOceanLightConfig(config);
    studio.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    const QString left = QStringLiteral("，并已保存到键盘。其余 1 项更改未写入：选中灯条时只写入海洋预设；选中其他部件后点「写入键盘」写入全部。");
    EXPECT_TRUE(studio.syncStatusMessage().endsWith(left)) << studio.syncStatusMessage().toStdString();
    EXPECT_EQ(studio.writeResultAlertMessage(), QStringLiteral("兼容灯效已成功写入键盘。\n\n") + studio.syncStatusMessage());
    EXPECT_EQ(studio.dirtyCount(), 1);

    // With the first generation the same selection writes everything, without the preset.
    setGeneration(QStringLiteral("zv1"));
    sim.keyboard.clearReceived();
    studio.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    EXPECT_EQ(received().size(), 54);
}

// Only a light preset the keyboard took counts as written: then the write records it,
// with the effect it reported and the time, and hands the keyboard back when asked.
// A refused one leaves all of that as it was and the keyboard with the studio; a
// preview never records anything.
TEST_F(StudioWriteFlowTest, OnlyALightPresetTheKeyboardTookIsRecordedAndHandsTheKeyboardBack)
{
    setGeneration(QStringLiteral("zv2"));
    storeConfiguration(defaultConfiguration());
    sim.connected();
    ASSERT_TRUE(runUntil([this] { return sim.link->keyboardPictureStates().size() == 4; }));
    const OceanLightConfig stored = OceanLightConfigStore(*sim.defaults).load();
    agent.installed = true;

    const QString handingBack = QStringLiteral("正在恢复键盘控制，Agent 正在连接键盘…");
    const QString refused = QStringLiteral("设备拒绝了命令 0x91，状态码 0x01");
    struct Case {
        const char* name;
        std::function<void(QivletStudioViewModel&)> act;
        bool keyboardRefuses;
        QString alert;   // its start; empty: no alert
        QString status;  // the last status line's start
        bool written;
    };
    const Case cases[] = {
        {"whole write", [](auto& s) { s.performUnifiedDeviceWrite(true, true); }, false,
         QStringLiteral("配置已成功写入键盘，并收到固件确认。"), handingBack, true},
        {"whole write, preset refused", [](auto& s) { s.performUnifiedDeviceWrite(true, true); }, true,
         QStringLiteral("写入键盘失败：") + refused, QStringLiteral("写入键盘失败：") + refused, false},
        {"preset alone", [](auto& s) { s.writeOceanLightCompatibility(true, true); }, false,
         QStringLiteral("兼容灯效已成功写入键盘。\n\n"), handingBack, true},
        {"preset alone, refused", [](auto& s) { s.writeOceanLightCompatibility(true, true); }, true,
         QStringLiteral("海洋灯效写入失败：") + refused, QStringLiteral("海洋灯效写入失败：") + refused, false},
        {"preview", [](auto& s) { s.previewOceanLightCompatibility(); }, false, QString(), QStringLiteral("正在预览："), false},
        {"preview, refused", [](auto& s) { s.previewOceanLightCompatibility(); }, true, QString(),
         QStringLiteral("灯效预览失败：") + refused, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OceanLightConfigStore(*sim.defaults).save(stored);
        forgetWhatWasWritten();
        auto& studio = makeStudio();
        OceanLightConfig chosen = stored;
        chosen.selectedPresetId = 6;
        studio.setOceanLightConfig(chosen);
        const QivletStudioDraft before = studio.studioDraft();
        sim.keyboard.clearFaults();
        if (c.keyboardRefuses)
            sim.keyboard.rejectCommand(QivletCommand::Byte::previewLightEffect, 0x01);
        agent.calls.clear();

        c.act(studio);
        EXPECT_TRUE(studio.isSyncing());
        ASSERT_TRUE(settleWrite());
        EXPECT_TRUE(studio.syncStatusMessage().startsWith(c.status)) << studio.syncStatusMessage().toStdString();
        EXPECT_EQ(studio.showsWriteResultAlert(), !c.alert.isEmpty());
        EXPECT_TRUE(studio.writeResultAlertMessage().startsWith(c.alert)) << studio.writeResultAlertMessage().toStdString();
        EXPECT_EQ(studio.lastSyncDate().has_value(), c.written);
        EXPECT_EQ(studio.lastSyncedOceanLightConfig(), c.written ? chosen : stored);
        EXPECT_EQ(studio.isTransitioningToKeyboardControl(), c.written);
        EXPECT_EQ(agent.calls.contains(QStringLiteral("ownerDaemon")), c.written);
        if (c.written) {
            // The light bars take the effect the keyboard reported, as edited and as written.
            for (const QivletStudioDraft* draft : {&studio.studioDraft(), &studio.lastSyncedDraft()})
                for (QivletModeSlot slot : QivletModeSlots::allCases)
                    for (const QivletLightStateDraft& mapping : draft->draft(slot).lightBar.stateMappings)
                        EXPECT_EQ(LightEffectStyles::firmwareEffectByte(mapping.effect), chosen.compatibilityResult().effectIndex);
        } else {
            EXPECT_EQ(studio.studioDraft(), before);
            EXPECT_EQ(studio.lastSyncedDraft(), before);
        }
    }
}

TEST_F(StudioWriteFlowTest, NothingIsSentWithoutAReadyLink)
{
    setGeneration(QStringLiteral("zv2"));
    sim.keyboard.setAdvertising(false);
    auto& studio = makeStudio();
    sim.run(1s);
    ASSERT_FALSE(sim.link->isConnected());

    struct Case {
        std::function<void()> act;
        QString status;
        bool alert;
    };
    const Case cases[] = {
        {[&] { studio.writeToKeyboard(); }, QStringLiteral("设备未连接，请先连接键盘后重试。"), true},
        {[&] { studio.performUnifiedDeviceWrite(false, false); }, QStringLiteral("设备未连接或命令通道未就绪，当前只保存本地草稿。"), false},
        {[&] { studio.setSelectedPart(QivletStudioPart::lightBar); studio.writeToKeyboard(); },
         QStringLiteral("设备未连接或命令通道未就绪，海洋灯效尚未写入键盘。"), true},
        {[&] { studio.previewOceanLightCompatibility(); }, QStringLiteral("设备未连接或命令通道未就绪，当前只显示本机画布预览。"), false},
    };
    QSignalSpy syncing(&studio, &QivletStudioViewModel::isSyncingChanged);
    for (const Case& c : cases) {
        studio.setShowsWriteResultAlert(false);
        c.act();
        EXPECT_EQ(studio.syncStatusMessage(), c.status);
        EXPECT_EQ(studio.showsWriteResultAlert(), c.alert) << c.status.toStdString();
        if (c.alert) {
            EXPECT_EQ(studio.writeResultAlertMessage(), c.status + kUnwrittenNote);
        }
    }
    EXPECT_EQ(syncing.count(), 0);
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(StudioWriteFlowTest, SecondWriteIsRefusedWhileOneRuns)
{
    auto& studio = connectedStudio(QStringLiteral("zv1"));
    studio.writeToKeyboard();
    studio.setShowsWriteResultAlert(false);
    studio.writeToKeyboard();
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("上一次写入还在进行，请等它结束后再写入。"));
    EXPECT_TRUE(studio.showsWriteResultAlert());
    // 完成编辑 meanwhile would cut the write off: the alert comes back and says why.
    agent.installed = true;
    QSignalSpy shown(&studio, &QivletStudioViewModel::showsWriteResultAlertChanged);
    studio.completeEditingFromWriteResult();
    EXPECT_TRUE(studio.showsWriteResultAlert());
    EXPECT_EQ(shown.count(), 2) << "closed and shown again";
    EXPECT_EQ(studio.writeResultAlertMessage(), QStringLiteral("写入还在进行，键盘暂不交还 Agent；请等写入结束后再点「完成编辑」。"));
    EXPECT_FALSE(agent.calls.contains(QStringLiteral("ownerDaemon")));
    studio.previewOceanLightCompatibility();
    ASSERT_TRUE(settleWrite());
    EXPECT_EQ(received(), defaultConfigurationFrames());
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("已全部写入设备并保存（所有命令已确认）。"));
}

// A write writes, and counts as written, the configuration as it was when it started:
// what the user edits meanwhile (a key, an animation whose turn has passed, a light
// bar), at any of its steps, stays marked and goes out with the next write.
TEST_F(StudioWriteFlowTest, EditsMadeWhileAWriteRunsStayToBeWritten)
{
    const QString commandsAfterUpload = QStringLiteral("已上传 1 个 LCD 动图，正在写入灯效与键位配置（约 54 条）…");
    struct Case {
        const char* generation;
        QString moment;  // the status line the edit comes at
    };
    const Case cases[] = {
        {"zv1", QStringLiteral("正在上传 Mode 3 的 LCD 动图…")},
        {"zv1", commandsAfterUpload},
        {"zv2", commandsAfterUpload},
        {"zv2", QStringLiteral("基础配置已写入，正在应用海洋预设兼容效果…")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.generation) + " " + c.moment.toStdString());
        const bool firstGeneration = QLatin1String(c.generation) == QLatin1String("zv1");
        setGeneration(QString::fromLatin1(c.generation));
        storeConfiguration(defaultConfiguration());
        if (!sim.link) {
            sim.connected();
            ASSERT_TRUE(runUntil([this] { return sim.link->keyboardPictureStates().size() == 4; }));
        }
        auto& studio = makeStudio();
        // The third mode's animation changed, so the write first uploads it.
        QivletStudioDraft start = studio.studioDraft();
        QivletModeDraft codex = start.draft(QivletModeSlot::mode2);
        codex.oled.framesPerSecond = 8;
        start.updateMode(codex);
        studio.setStudioDraft(start);
        sim.keyboard.clearReceived();

        studio.writeToKeyboard();
        ASSERT_TRUE(runUntil([&] { return studio.syncStatusMessage() == c.moment || !studio.isSyncing(); }));
        ASSERT_TRUE(studio.isSyncing());
        QivletStudioDraft edited = withKey(start, QivletModeSlot::mode0, QivletKeyRole::approve,
                                           [](QivletKeyDraft& key) { key.description = QStringLiteral("Later"); });
        QivletModeDraft claude = edited.draft(QivletModeSlot::mode0);
        claude.oled.framesPerSecond = 6;
        claude.lightBar.brightness = 60;
        edited.updateMode(claude);
        studio.setStudioDraft(edited);
        ASSERT_TRUE(settleWrite());
        ASSERT_TRUE(studio.syncStatusMessage().startsWith(QStringLiteral("已全部写入"))) << studio.syncStatusMessage().toStdString();

        // The keyboard got the configuration of the start.
        const QList<QByteArray> frames = received();
        EXPECT_EQ(withCommand(frames, QivletCommand::Byte::updatePicture), QList<QByteArray>{hex("AABB82 02 9600 0200 7D00 CCDD")});
        EXPECT_EQ(frames.mid(frames.indexOf(defaultConfigurationFrames().first()), 54), defaultConfigurationFrames());
        // That is what counts as written; the edits stay, marked. On the second
        // generation the light bars, edited and written, took the preset's effect and
        // brightness, so there the light bar keeps no mark.
        const QivletModeDraft written = studio.lastSyncedDraft().draft(QivletModeSlot::mode0);
        EXPECT_EQ(written.oled, start.draft(QivletModeSlot::mode0).oled);
        EXPECT_EQ(written.key(QivletKeyRole::approve), start.draft(QivletModeSlot::mode0).key(QivletKeyRole::approve));
        if (firstGeneration) {
            EXPECT_EQ(studio.lastSyncedDraft(), start);
        }
        EXPECT_EQ(studio.studioDraft().draft(QivletModeSlot::mode0).key(QivletKeyRole::approve).description, QStringLiteral("Later"));
        QList<QivletStudioPart> dirty{QivletStudioPart::oledDisplay, QivletStudioPart::key2};
        if (firstGeneration)
            dirty.prepend(QivletStudioPart::lightBar);
        EXPECT_EQ(studio.dirtyPartsForCurrentMode(), dirty);
        EXPECT_EQ(studio.dirtyCount(), dirty.size());

        // The next write sends them.
        sim.keyboard.clearReceived();
        studio.writeToKeyboard();
        ASSERT_TRUE(settleWrite());
        QList<QByteArray> uploaded;  // mode and first slot
        for (const QByteArray& update : withCommand(received(), QivletCommand::Byte::updatePicture))
            uploaded << update.mid(3, 3);
        EXPECT_EQ(uploaded, QList<QByteArray>{hex("00 0A00")});
        EXPECT_TRUE(received().contains(hex("AABB73 75 0001" + DefaultConfigurationFrames::ascii("Later") + "CCDD")));
        EXPECT_EQ(received().contains(hex("AABB85 3C CCDD")), firstGeneration);
        EXPECT_EQ(studio.dirtyCount(), 0);
    }
}

TEST_F(StudioWriteFlowTest, EmptySlotsGetTheDefaultAnimationOncePerConnection)
{
    setGeneration(QStringLiteral("zv1"));
    QivletStudioDraft draft = defaultConfiguration();
    storeConfiguration(draft);
    for (int mode : {0, 2, 3})
        sim.keyboard.setPictureState(mode, {quint16(10 + 70 * mode), 0, 100, 70});
    sim.keyboard.setPictureState(1, {80, 30, 100, 70});
    sim.create();
    auto& studio = makeStudio();  // shown before the keyboard connects
    ASSERT_TRUE(runUntil([&] { return studio.oledAutoSyncDoneForConnection(); }));
    EXPECT_TRUE(studio.isAutoSyncingDefaultOLEDs());
    EXPECT_EQ(studio.canvas()->keyboardPictureFrameCount(), 0);
    // A write asked for meanwhile is refused rather than queued behind the uploads.
    const QString before = studio.syncStatusMessage();
    studio.writeToKeyboard();
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("正在自动同步默认动图，请等它结束后再写入。"));
    ASSERT_TRUE(settleWrite());

    const QList<QByteArray> updates = withCommand(received(), QivletCommand::Byte::updatePicture);
    ASSERT_EQ(updates.size(), 2);
    EXPECT_EQ(updates[0].mid(3, 3), hex("00 0A00"));
    EXPECT_EQ(updates[1].mid(3, 3), hex("02 9600"));
    for (int mode : {0, 2})
        EXPECT_EQ(studio.uploadStatusLine(mode), QStringLiteral("已自动同步默认动图（2 帧）。"));
    EXPECT_TRUE(studio.uploadStatusLine(1).isEmpty());
    EXPECT_TRUE(studio.uploadStatusLine(3).isEmpty());
    EXPECT_EQ(studio.studioDraft(), draft);
    // While they ran, the line said why writing waits and how far they got; then it
    // went back to what it said before.
    for (const char* mode : {"1", "3"})
        for (const char* sent : {"0", "1", "2"})
            EXPECT_TRUE(statusLines->contains(QStringLiteral("正在自动同步 Mode %1 的默认动图（%2/2 帧），完成后即可写入键盘。")
                                                  .arg(QLatin1String(mode), QLatin1String(sent))))
                << mode << " " << sent;
    EXPECT_EQ(studio.syncStatusMessage(), before);
    // Each filled mode's badge shows its frames.
    const QMap<int, KeyboardPictureState> states = sim.link->keyboardPictureStates();
    EXPECT_EQ(states.value(0), (KeyboardPictureState{2, 83}));
    EXPECT_EQ(states.value(2), (KeyboardPictureState{2, 83}));
    EXPECT_EQ(states.value(3).frameCount, 0);
    EXPECT_EQ(studio.canvas()->keyboardPictureFrameCount(), 2);

    // The keyboard holds them: the next write sends no picture.
    sim.keyboard.clearReceived();
    studio.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    EXPECT_EQ(received(), defaultConfigurationFrames());

    // A new connection checks again.
    for (int mode : {0, 2})
        sim.keyboard.setPictureState(mode, {quint16(10 + 70 * mode), 0, 100, 70});
    sim.keyboard.clearReceived();
    sim.keyboard.disconnectAll();
    ASSERT_TRUE(runUntil([&] { return !studio.oledAutoSyncDoneForConnection(); }, 5s));
    ASSERT_TRUE(runUntil([&] { return studio.oledAutoSyncDoneForConnection(); }, 30s));
    ASSERT_TRUE(settleWrite());
    EXPECT_EQ(withCommand(received(), QivletCommand::Byte::updatePicture).size(), 2);
}

TEST_F(StudioWriteFlowTest, EmptySlotsGetTheDefaultAnimationAlsoWhenTheKeyboardReportedBeforeTheStudioShowed)
{
    setGeneration(QStringLiteral("zv1"));
    storeConfiguration(defaultConfiguration());
    for (int mode : {0, 2, 3})
        sim.keyboard.setPictureState(mode, {quint16(10 + 70 * mode), 0, 100, 70});
    sim.keyboard.setPictureState(1, {80, 30, 100, 70});
    sim.connected();
    ASSERT_TRUE(runUntil([&] { return sim.link->keyboardPictureStates().size() == 4; }));
    auto& studio = makeStudio(QivletStudioPresentation::embeddedClient, {}, false);
    EXPECT_FALSE(studio.oledAutoSyncDoneForConnection());

    studio.appear();
    ASSERT_TRUE(runUntil([&] { return studio.oledAutoSyncDoneForConnection(); }));
    ASSERT_TRUE(settleWrite());
    const QList<QByteArray> updates = withCommand(received(), QivletCommand::Byte::updatePicture);
    ASSERT_EQ(updates.size(), 2);
    EXPECT_EQ(updates[0].mid(3, 3), hex("00 0A00"));
    EXPECT_EQ(updates[1].mid(3, 3), hex("02 9600"));
}

// An empty slot gets its mode's own default even when the display shows another
// default; the slots then hold what the display shows only when that is the same
// file (a copy elsewhere of the programs counts as the same), else the next write
// uploads the display's animation.
TEST_F(StudioWriteFlowTest, DefaultAnimationFillingASlotCountsAsTheDisplaysOnlyWhenItIsTheDisplaysFile)
{
    setGeneration(QStringLiteral("zv1"));
    storeConfiguration(defaultConfiguration());
    // Three frames tell the first mode's default from the second's.
    writeGif(defaultAsset(QStringLiteral("claude_0")), 3);
    struct Case {
        const char* name;
        QString display;  // the second mode's
        QList<QByteArray> writeUpdates;  // what the next write uploads: mode, first slot, frames
    };
    const Case cases[] = {
        {"another mode's default", defaultAsset(QStringLiteral("claude_0")), {hex("01 5000 0300")}},
        {"its own default of another copy", QStringLiteral("/opt/elsewhere/share/qivlet/DefaultOLED/cursor.gif"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.keyboard.setPictureState(1, {80, 0, 100, 70});
        if (sim.link) {
            // A new connection reads the emptied slot.
            sim.keyboard.disconnectAll();
            ASSERT_TRUE(runUntil([&] { return !sim.link->isConnected(); }, 5s));
        } else {
            sim.create();
        }
        auto& studio = makeStudio(QivletStudioPresentation::embeddedClient, {}, false);
        QivletStudioDraft draft = studio.studioDraft();
        QivletModeDraft cursor = draft.draft(QivletModeSlot::mode1);
        cursor.oled.localAssetPath = c.display;
        draft.updateMode(cursor);
        studio.setStudioDraft(draft);
        sim.keyboard.clearReceived();
        studio.appear();
        ASSERT_TRUE(runUntil([&] { return studio.oledAutoSyncDoneForConnection(); }, 30s));
        ASSERT_TRUE(settleWrite());
        const QList<QByteArray> filled = withCommand(received(), QivletCommand::Byte::updatePicture);
        ASSERT_EQ(filled.size(), 1);
        EXPECT_EQ(filled[0].mid(3, 5), hex("01 5000 0200"));

        sim.keyboard.clearReceived();
        studio.writeToKeyboard();
        ASSERT_TRUE(settleWrite());
        EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("已全部写入设备并保存（所有命令已确认）。"));
        QList<QByteArray> updates;
        for (const QByteArray& update : withCommand(received(), QivletCommand::Byte::updatePicture))
            updates << update.mid(3, 5);
        EXPECT_EQ(updates, c.writeUpdates);
    }
}

TEST_F(StudioWriteFlowTest, AutoSyncEndsWithItsLastFailureShown)
{
    setGeneration(QStringLiteral("zv1"));
    storeConfiguration(defaultConfiguration());
    for (int mode = 0; mode < 4; ++mode)
        sim.keyboard.setPictureState(mode, {quint16(10 + 70 * mode), 0, 100, 70});
    // Mode 2's default the encoder cannot read; modes 1 and 3 go through around it.
    {
        QFile broken(defaultAsset(QStringLiteral("cursor")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("not a picture");
    }
    sim.create();
    auto& studio = makeStudio();
    ASSERT_TRUE(runUntil([&] { return studio.oledAutoSyncDoneForConnection(); }));
    ASSERT_TRUE(settleWrite());
    EXPECT_EQ(withCommand(received(), QivletCommand::Byte::updatePicture).size(), 2);
    EXPECT_TRUE(statusLines->contains(QStringLiteral("正在自动同步 Mode 3 的默认动图（2/2 帧），完成后即可写入键盘。")));
    EXPECT_TRUE(studio.syncStatusMessage().startsWith(QStringLiteral("Mode 2 默认动图自动同步失败: ")))
        << studio.syncStatusMessage().toStdString();
    EXPECT_EQ(sim.link->keyboardPictureStates().value(1).frameCount, 0);
}

TEST_F(StudioWriteFlowTest, AutoSyncLeavesOwnAnimationsAndReportsFailuresPerMode)
{
    setGeneration(QStringLiteral("zv1"));
    QivletStudioDraft draft = defaultConfiguration();
    QivletModeDraft claude = draft.draft(QivletModeSlot::mode0);
    const QString own = share.filePath(QStringLiteral("own.gif"));
    writeGif(own, 3);
    claude.oled.localAssetPath = own;
    draft.updateMode(claude);
    storeConfiguration(draft);
    for (int mode = 0; mode < 4; ++mode)
        sim.keyboard.setPictureState(mode, {quint16(10 + 70 * mode), 0, 100, 70});
    // Mode 3's default: a file the encoder cannot read.
    QFile::remove(defaultAsset(QStringLiteral("codex")));
    {
        QFile broken(defaultAsset(QStringLiteral("codex")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    }
    QivletModeDraft codex = draft.draft(QivletModeSlot::mode2);
    ASSERT_TRUE(codex.oled.localAssetPath);

    sim.create();
    auto& studio = makeStudio();
    // A mode without an animation (the stored form would get its default back).
    QivletStudioDraft edited = studio.studioDraft();
    QivletModeDraft cursor = edited.draft(QivletModeSlot::mode1);
    cursor.oled.localAssetPath.reset();
    edited.updateMode(cursor);
    studio.setStudioDraft(edited);
    ASSERT_TRUE(runUntil([&] { return studio.oledAutoSyncDoneForConnection(); }));
    ASSERT_TRUE(settleWrite());
    EXPECT_TRUE(withCommand(received(), QivletCommand::Byte::updatePicture).isEmpty());
    EXPECT_TRUE(studio.syncStatusMessage().startsWith(QStringLiteral("Mode 3 默认动图自动同步失败: ")))
        << studio.syncStatusMessage().toStdString();
}

// A stored record of what the keyboard holds that cannot be read tells nothing: every
// part counts as unwritten and the status bar says so in one notice; the damaged value
// stays (and its backup) until a write has gone through, which sends everything.
TEST_F(StudioWriteFlowTest, AnUnreadableRecordOfTheKeyboardMarksEverythingUnwrittenUntilAWrite)
{
    const QString backup = QivletStudioStore::kSyncRecordKey + QStringLiteral(".backup");
    const struct {
        const char* what;
        std::function<void(UserDefaults&)> damage;
    } cases[] = {
        {"a text value", [](UserDefaults& d) { d.setString(QivletStudioStore::kSyncRecordKey, QStringLiteral("{\"draft\":{}}")); }},
        {"data that is not JSON", [](UserDefaults& d) { d.setData(QivletStudioStore::kSyncRecordKey, "not json"); }},
        {"a number", [](UserDefaults& d) { d.setInteger(QivletStudioStore::kSyncRecordKey, 7); }},
    };
    // What the keyboard holds is written and recorded; then an edit that is not.
    auto& first = connectedStudio(QStringLiteral("zv1"));
    first.setStudioDraft(withKey(first.studioDraft(), QivletModeSlot::mode0, QivletKeyRole::voice,
                                 [](QivletKeyDraft& key) { key.description = QStringLiteral("Ok6"); }));
    first.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    first.setStudioDraft(withKey(first.studioDraft(), QivletModeSlot::mode0, QivletKeyRole::voice,
                                 [](QivletKeyDraft& key) { key.description = QStringLiteral("Ok8"); }));
    ASSERT_EQ(first.dirtyCount(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        studio.reset();
        sim.defaults->remove(backup);
        sim.keyboard.clearReceived();
        c.damage(*sim.defaults);
        const QVariant damaged = sim.defaults->value(QivletStudioStore::kSyncRecordKey);
        auto& again = makeStudio();
        EXPECT_EQ(again.dirtyCount(), 24) << "four modes of four keys, a display and a light bar";
        EXPECT_EQ(again.dirtyPartsForCurrentMode(),
                  (QList<QivletStudioPart>{QivletStudioPart::lightBar, QivletStudioPart::oledDisplay, QivletStudioPart::key1,
                                           QivletStudioPart::key2, QivletStudioPart::key3, QivletStudioPart::key4}));
        EXPECT_EQ(again.statusBar()->lastSyncText(),
                  QStringLiteral("上次写入键盘的记录读不出来，已全部标为未同步；下次写入会全部重新发送。"));
        EXPECT_EQ(sim.defaults->value(backup), damaged);

        // An edit meanwhile stores no record over the damaged one.
        again.setStudioDraft(withKey(again.studioDraft(), QivletModeSlot::mode1, QivletKeyRole::voice,
                                     [](QivletKeyDraft& key) { key.description = QStringLiteral("M2"); }));
        EXPECT_EQ(sim.defaults->value(QivletStudioStore::kSyncRecordKey), damaged);
        EXPECT_EQ(again.dirtyCount(), 24);

        again.writeToKeyboard();
        ASSERT_TRUE(settleWrite());
        EXPECT_EQ(sim.keyboard.keyBinding(0, 0).description, QByteArray("Ok8"));
        EXPECT_EQ(sim.keyboard.keyBinding(1, 0).description, QByteArray("M2"));
        EXPECT_EQ(again.dirtyCount(), 0);
        EXPECT_TRUE(again.statusBar()->lastSyncText().startsWith(QStringLiteral("最近同步 ")));
        EXPECT_TRUE(QivletStudioStore(*sim.defaults).loadSyncRecord().has_value());
    }
}

namespace {

QivletStudioDraft describedKey(const QivletStudioDraft& draft, QivletKeyRole role, const QString& text,
                               QivletModeSlot slot = QivletModeSlot::mode0)
{
    return withKey(draft, slot, role, [&](QivletKeyDraft& key) { key.description = text; });
}

QString descriptionOf(const QivletStudioDraft& draft, QivletKeyRole role, QivletModeSlot slot = QivletModeSlot::mode0)
{
    return draft.draft(slot).key(role).description;
}

// Another copy of the application of the same user: its own link and clock, and a
// store on the same file as the fixture's studio.
struct OtherCopy {
    explicit OtherCopy(const QString& defaultsFile) : defaults(UserDefaults::atPath(defaultsFile))
    {
        sim.create();
        QivletStudioViewModel::Services services;
        services.scheduler = &sim.scheduler;
        services.defaults = defaults.get();
        services.notifications = &sim.notifications;
        studio = std::make_unique<QivletStudioViewModel>(*sim.link, QivletStudioPresentation::embeddedClient, services);
    }
    void describe(QivletKeyRole role, const QString& text, QivletModeSlot slot = QivletModeSlot::mode0)
    {
        studio->setStudioDraft(describedKey(studio->studioDraft(), role, text, slot));
    }

    SimulatedLink sim;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<QivletStudioViewModel> studio;
};

}  // namespace

// Copy A keeps an edit and quits; copy B, open since before with an edit of its own,
// writes: the keyboard gets both, the store keeps both, and the result names what came
// from the other copy. Where both changed one part, the later edit is kept, the other's
// is kept in the store's backup, and each copy says so.
TEST_F(StudioWriteFlowTest, AChangeKeptByAnotherCopyIsWrittenAndNamedNotLost)
{
    const QString fromOther = QStringLiteral("其中 Key 1 · Mode 1 来自另一个窗口保存的更改。");
    struct Case {
        const char* what;
        bool samePart;
    };
    for (const Case c : {Case{"different parts", false}, Case{"the same part", true}}) {
        SCOPED_TRACE(c.what);
        auto& b = connectedStudio(QStringLiteral("zv1"));
        auto a = std::make_unique<OtherCopy>(sim.defaults->filePath());
        const QivletKeyRole bRole = c.samePart ? QivletKeyRole::voice : QivletKeyRole::approve;
        b.setStudioDraft(describedKey(b.studioDraft(), bRole, QStringLiteral("B1")));
        a->describe(QivletKeyRole::voice, QStringLiteral("Unwritten1"));
        if (c.samePart) {
            EXPECT_EQ(a->studio->syncStatusMessage(),
                      QStringLiteral("Key 1 · Mode 1 在另一个窗口也改了：这里的更改保留，那边的已存为备份。"));
        }
        a.reset();  // A quits

        sim.keyboard.clearReceived();
        b.writeToKeyboard();
        ASSERT_TRUE(settleWrite());
        const auto described = [&](const char* key, const char* text) {
            return received().contains(hex("AABB73 75 00" + QByteArray(key) + DefaultConfigurationFrames::ascii(text) + "CCDD"));
        };
        EXPECT_TRUE(described("00", "Unwritten1"));
        EXPECT_EQ(described("01", "B1"), !c.samePart);
        EXPECT_EQ(b.syncStatusMessage(), QStringLiteral("已全部写入设备并保存（所有命令已确认）。") + fromOther);
        EXPECT_EQ(b.writeResultAlertMessage(), QStringLiteral("配置已成功写入键盘，并收到固件确认。\n\n") + fromOther);
        const QivletStudioDraft stored = *QivletStudioStore(*sim.defaults).load();
        EXPECT_EQ(descriptionOf(stored, QivletKeyRole::voice), QStringLiteral("Unwritten1"));
        EXPECT_EQ(b.dirtyCount(), 0);
        EXPECT_EQ(StudioUnwrittenCount::stored(*sim.defaults), 0);
        const QList<QivletStudioStore::OtherCopyBackup> backups = QivletStudioStore(*sim.defaults).otherCopyBackups();
        if (c.samePart) {
            // B's own value was set aside by A's save, and B says so.
            EXPECT_TRUE(statusLines->contains(
                QStringLiteral("已换成另一个窗口保存的 Key 1 · Mode 1（两边都改了，这里原来的已存为备份）。")));
            ASSERT_EQ(backups.size(), 1);
            EXPECT_EQ(descriptionOf(backups[0].draft, QivletKeyRole::voice), QStringLiteral("B1"));
        } else {
            EXPECT_EQ(descriptionOf(stored, QivletKeyRole::approve), QStringLiteral("B1"));
            EXPECT_TRUE(backups.isEmpty());
        }
        // A written change comes from nowhere else at the next write.
        b.writeToKeyboard();
        ASSERT_TRUE(settleWrite());
        EXPECT_EQ(b.syncStatusMessage(), QStringLiteral("已全部写入设备并保存（所有命令已确认）。"));
        studio.reset();
        sim.defaults->remove(QivletStudioStore::kOtherCopyBackupKey);
    }
}

// A change another copy saves while this one writes stays to be written: in the store,
// in the studio, and counted.
TEST_F(StudioWriteFlowTest, AChangeAnotherCopySavesDuringAWriteStaysToBeWritten)
{
    auto& b = connectedStudio(QStringLiteral("zv1"));
    OtherCopy a(sim.defaults->filePath());
    b.writeToKeyboard();
    ASSERT_TRUE(b.isSyncing());
    a.describe(QivletKeyRole::reject, QStringLiteral("A3"), QivletModeSlot::mode2);
    ASSERT_TRUE(settleWrite());
    b.takeStoredDraftChanges();  // done by itself when the file's change is seen
    EXPECT_EQ(descriptionOf(b.studioDraft(), QivletKeyRole::reject, QivletModeSlot::mode2), QStringLiteral("A3"));
    EXPECT_NE(descriptionOf(b.lastSyncedDraft(), QivletKeyRole::reject, QivletModeSlot::mode2), QStringLiteral("A3"));
    EXPECT_EQ(b.dirtyCount(), 1);
    EXPECT_EQ(StudioUnwrittenCount::stored(*sim.defaults), 1);
    EXPECT_EQ(descriptionOf(*QivletStudioStore(*sim.defaults).load(), QivletKeyRole::reject, QivletModeSlot::mode2),
              QStringLiteral("A3"));
    // B's next edit keeps it.
    b.setStudioDraft(describedKey(b.studioDraft(), QivletKeyRole::submit, QStringLiteral("B4")));
    const QivletStudioDraft stored = *QivletStudioStore(*sim.defaults).load();
    EXPECT_EQ(descriptionOf(stored, QivletKeyRole::reject, QivletModeSlot::mode2), QStringLiteral("A3"));
    EXPECT_EQ(descriptionOf(stored, QivletKeyRole::submit), QStringLiteral("B4"));
}

// The line that says another copy's save came in holds until this copy's next edit, of
// a key or of the light preset; looks at the store that bring nothing new leave it.
TEST_F(StudioWriteFlowTest, TheLineAboutAnotherCopysSaveLeavesAtThisCopysNextEdit)
{
    const QString taken = QStringLiteral("已换成另一个窗口保存的 Key 4 · Mode 1。");
    const std::function<void(QivletStudioViewModel&)> edits[] = {
        [](QivletStudioViewModel& b) { b.setStudioDraft(describedKey(b.studioDraft(), QivletKeyRole::approve, QStringLiteral("B2"))); },
        [](QivletStudioViewModel& b) {
            OceanLightConfig config = b.oceanLightConfig();
            config.selectedPresetId = config.selectedPresetId == 6 ? 7 : 6;
            b.setOceanLightConfig(config);
        },
    };
    int round = 0;
    for (const auto& edit : edits) {
        auto& b = connectedStudio(QStringLiteral("zv1"));
        OtherCopy a(sim.defaults->filePath());
        a.describe(QivletKeyRole::submit, QStringLiteral("A4-%1").arg(++round));
        b.takeStoredDraftChanges();  // done by itself when the file's change is seen
        ASSERT_EQ(b.syncStatusMessage(), taken);
        b.takeStoredDraftChanges();
        EXPECT_EQ(b.syncStatusMessage(), taken);
        edit(b);
        EXPECT_FALSE(b.syncStatusMessage().contains(QStringLiteral("另一个窗口"))) << b.syncStatusMessage().toStdString();
        EXPECT_FALSE(b.syncStatusMessage().isEmpty());
        studio.reset();
    }
}

// What one copy writes, the other takes the keyboard to hold once it sees the record:
// its marks of those parts go, and a part it then sets back to what it had written
// itself reads unwritten, as the keyboard holds the other copy's.
TEST_F(StudioWriteFlowTest, WhatOneCopyWritesTheOtherTakesTheKeyboardToHold)
{
    auto& b = connectedStudio(QStringLiteral("zv1"));
    b.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    OtherCopy a(sim.defaults->filePath());
    const QString before = descriptionOf(a.studio->studioDraft(), QivletKeyRole::voice);
    ASSERT_EQ(a.studio->dirtyCount(), 0);

    QSignalSpy recordSeen(a.studio.get(), &QivletStudioViewModel::lastSyncedDraftChanged);
    b.setStudioDraft(describedKey(b.studioDraft(), QivletKeyRole::voice, QStringLiteral("B1")));
    b.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    const auto seen = [&] { return descriptionOf(a.studio->lastSyncedDraft(), QivletKeyRole::voice) == QLatin1String("B1"); };
    for (int i = 0; i < 50 && !seen(); ++i)
        recordSeen.wait(100);
    ASSERT_TRUE(seen()) << "the record's change was not seen";
    a.studio->takeStoredDraftChanges();  // seen with the record, in the same look at the file
    EXPECT_EQ(descriptionOf(a.studio->studioDraft(), QivletKeyRole::voice), QStringLiteral("B1"));
    EXPECT_EQ(a.studio->dirtyCount(), 0) << "a part the other copy wrote reads unwritten";

    a.describe(QivletKeyRole::voice, before);
    EXPECT_EQ(a.studio->dirtyCount(), 1) << "a part the keyboard no longer holds reads written";
}

// A copy that had no record when it opened and changes the configuration just after
// another copy wrote, before it saw that copy's record, takes that record: it never
// puts the keyboard as shipped in its place.
TEST_F(StudioWriteFlowTest, AFirstChangeKeepsTheRecordAnotherCopyStoredMeanwhile)
{
    OtherCopy b(sim.defaults->filePath());
    ASSERT_FALSE(QivletStudioStore(*sim.defaults).loadSyncRecord());
    StudioSyncRecord written = StudioSyncRecord::asShipped();
    written.draft = describedKey(written.draft, QivletKeyRole::voice, QStringLiteral("Written"));
    const std::unique_ptr<UserDefaults> other(UserDefaults::atPath(sim.defaults->filePath()));
    QivletStudioStore(*other).saveSyncRecord(written);  // the other copy's write

    b.describe(QivletKeyRole::approve, QStringLiteral("B2"));
    EXPECT_EQ(QivletStudioStore(*other).loadSyncRecord(), written);
    EXPECT_EQ(b.studio->lastSyncedDraft(), written.draft);
}

// Another copy's save that lands just after this copy's own, while this one still
// saves, is brought in: it is neither taken for this copy's nor lost to its next write.
TEST_F(StudioWriteFlowTest, AnotherCopysSaveDuringThisOnesIsBroughtIn)
{
    auto& b = connectedStudio(QStringLiteral("zv1"));
    OtherCopy a(sim.defaults->filePath());
    bool saved = false;
    QObject::connect(sim.defaults.get(), &UserDefaults::changed, [&](const QString& key) {
        if (key == QivletStudioStore::kKey && !std::exchange(saved, true))
            a.describe(QivletKeyRole::reject, QStringLiteral("A3"));
    });
    b.setStudioDraft(describedKey(b.studioDraft(), QivletKeyRole::approve, QStringLiteral("B2")));
    ASSERT_TRUE(saved);
    EXPECT_EQ(descriptionOf(b.studioDraft(), QivletKeyRole::reject), QStringLiteral("A3"));
    EXPECT_EQ(descriptionOf(b.studioDraft(), QivletKeyRole::approve), QStringLiteral("B2"));

    sim.keyboard.clearReceived();
    b.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    EXPECT_TRUE(received().contains(hex("AABB73 75 0002" + DefaultConfigurationFrames::ascii("A3") + "CCDD")));
}

// Another process holds the store's lock (a stopped one, say): the studio's edits and a
// mode's new name stay on screen, the status line says that another window saves, and
// once the lock is free both are stored, with what another copy saved meanwhile.
TEST_F(StudioWriteFlowTest, WhileAnotherProcessHoldsTheStoresLockEditsStayAndAreStoredOnceItIsFree)
{
    ManualStandardScheduler manual;
    auto& b = connectedStudio(QStringLiteral("zv1"));
    const std::unique_ptr<UserDefaults> reader(UserDefaults::atPath(sim.defaults->filePath()));
    const auto stored = [&](QivletKeyRole role) { return descriptionOf(*QivletStudioStore(*reader).load(), role); };
    const QString before = stored(QivletKeyRole::approve);
    auto held = std::make_unique<FileLock>(sim.defaults->filePath() + ".lock");
    ASSERT_TRUE(held->held());
    b.setStudioDraft(describedKey(b.studioDraft(), QivletKeyRole::approve, QStringLiteral("B")));
    b.setStudioDraft(describedKey(b.studioDraft(), QivletKeyRole::approve, QStringLiteral("B2")));  // typed on
    b.beginModeNameEdit(1);
    b.setEditingModeName(QStringLiteral("Mine"));
    b.commitModeNameEdit();
    EXPECT_EQ(descriptionOf(b.studioDraft(), QivletKeyRole::approve), QStringLiteral("B2"));
    EXPECT_EQ(b.modeCustomNames().value(1), QStringLiteral("Mine"));
    EXPECT_EQ(stored(QivletKeyRole::approve), before);
    manual.scheduler.advance(UserDefaults::kLockRetry);
    EXPECT_EQ(b.syncStatusMessage(), StudioSharedDraft::savingElsewhereText());
    EXPECT_EQ(b.modeCustomNames().value(1), QStringLiteral("Mine"));
    // The studio taking the keyboard after the first change says less: the line stays.
    b.claimKeyboardForEditing();
    EXPECT_EQ(b.syncStatusMessage(), StudioSharedDraft::savingElsewhereText());
    // What an action says meanwhile is read; then the line is back while the lock is held.
    b.setSyncStatusMessage(QStringLiteral("已通知键盘切换到 Mode 2。"));
    EXPECT_EQ(b.standingStatusMessage(), StudioSharedDraft::savingElsewhereText());
    ASSERT_TRUE(runUntil([&] { return b.syncStatusMessage() == StudioSharedDraft::savingElsewhereText(); },
                         StudioStatusLine::kReadingTime + 100ms));
    EXPECT_EQ(b.standingStatusMessage(), QString());

    held.reset();
    OtherCopy a(sim.defaults->filePath());  // it saves first
    a.describe(QivletKeyRole::reject, QStringLiteral("A3"));
    manual.scheduler.advance(UserDefaults::kLockRetry);
    EXPECT_EQ(stored(QivletKeyRole::approve), QStringLiteral("B2"));
    EXPECT_EQ(stored(QivletKeyRole::reject), QStringLiteral("A3"));
    EXPECT_EQ(QivletModeNameStore(*reader).load().value(1), QStringLiteral("Mine"));
    EXPECT_EQ(descriptionOf(b.studioDraft(), QivletKeyRole::reject), QStringLiteral("A3"));
    EXPECT_NE(b.syncStatusMessage(), StudioSharedDraft::savingElsewhereText());
    EXPECT_EQ(b.dirtyCount(), 2);
}

// A stored configuration that cannot be read is set aside, and the studio says so.
TEST_F(StudioWriteFlowTest, AnUnreadableStoredConfigurationIsSetAsideAndSaid)
{
    sim.defaults->setData(QivletStudioStore::kKey, "{ not a configuration");
    auto& studio = makeStudio(QivletStudioPresentation::embeddedClient, {}, false);
    EXPECT_EQ(studio.syncStatusMessage(), StudioSharedDraft::setAsideText());
    EXPECT_EQ(sim.defaults->data(QivletStudioStore::kKey + QStringLiteral(".backup")), QByteArray("{ not a configuration"));
    // The studio shown takes the keyboard: the line still says what was set aside.
    studio.claimKeyboardForEditing();
    EXPECT_EQ(studio.syncStatusMessage(), StudioSharedDraft::setAsideText());
    // Until the first edit.
    studio.setStudioDraft(describedKey(studio.studioDraft(), QivletKeyRole::approve, QStringLiteral("New")));
    EXPECT_NE(studio.syncStatusMessage(), StudioSharedDraft::setAsideText());
}

// The linkage borrows the keyboard only for keys the studio writes by itself: a
// reject key the user set otherwise leaves the keyboard with the daemon. A borrow that
// never brought the link up is asked for again at the next press.
TEST_F(StudioWriteFlowTest, TheLinkageBorrowsTheKeyboardOnlyForKeysTheStudioWritesItself)
{
    startOverOnAKeyboardAsItShips();
    agent.installed = true;
    sim.keyboard.setAdvertising(false);
    auto& studio = makeStudio(QivletStudioPresentation::embeddedClient, {}, false);
    const QString shipped = descriptionOf(studio.studioDraft(), QivletKeyRole::reject);
    studio.setStudioDraft(describedKey(studio.studioDraft(), QivletKeyRole::reject, QStringLiteral("Mine")));
    agent.calls.clear();
    studio.writeShippedKeysBorrowingTheKeyboard();
    EXPECT_TRUE(agent.calls.isEmpty()) << agent.calls.join(' ').toStdString();

    studio.setStudioDraft(describedKey(studio.studioDraft(), QivletKeyRole::reject, shipped));
    studio.writeShippedKeysBorrowingTheKeyboard();
    studio.writeShippedKeysBorrowingTheKeyboard();
    EXPECT_EQ(agent.calls, (QStringList{QStringLiteral("ownerStudio"), QStringLiteral("ownerStudio")}));
}

// What is unwritten is named once per change counted: a light preset not yet written
// marks every light bar but is one change, named on its own, in the studio as in the
// stores the quit question reads.
TEST_F(StudioWriteFlowTest, TheUnwrittenChangesAreNamedOncePerChangeCounted)
{
    auto& studio = connectedStudio(QStringLiteral("zv2"));
    OceanLightConfig preset = studio.oceanLightConfig();
    preset.selectedPresetId = preset.selectedPresetId == 1 ? 2 : 1;
    studio.setOceanLightConfig(preset);
    studio.setStudioDraft(describedKey(studio.studioDraft(), QivletKeyRole::approve, QStringLiteral("Later")));
    const QStringList named{QStringLiteral("Key 2 · Mode 1"), QStringLiteral("海洋预设")};
    EXPECT_EQ(studio.unwrittenLabels(), named);
    EXPECT_EQ(studio.dirtyCount(), 2);
    EXPECT_EQ(StudioUnwrittenCount::storedLabels(*sim.defaults), named);
    EXPECT_EQ(StudioUnwrittenCount::stored(*sim.defaults), 2);
}
