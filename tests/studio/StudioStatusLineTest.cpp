// The status line's choice among its messages while a write of the tool keys stands
// refused: the line being read stays, the refusal stands beside it and follows once
// it ends, and it leaves by itself once a write of the keys goes through.
#include "DraftEdits.h"
#include "StudioFixture.h"

#include "keyboard/QivletCommand.h"
#include "platform/KeyboardToolKeyRecord.h"
#include "studio/StudioFactoryKeys.h"
#include "studio/StudioSharedDraft.h"
#include "studio/StudioStatusLine.h"

#include <algorithm>
#include <functional>

namespace {

using namespace std::chrono_literals;

class StudioStatusLineTest : public StudioFixture {
protected:
    const QString kKeyboard = QStringLiteral("C0:DE:51:4B:00:01");
    const QString kRefused = QStringLiteral("键盘拒绝了 Mode 1 的 Key3（状态 01）");
    const QString kRefusal = QStringLiteral("键盘的批准、拒绝键没有写进去：键盘拒绝了 Mode 1 的 Key3（状态 01）。"
                                            "点「一键启用联动」再试，或在「硬件设备」里点「写入键盘」。");
    const QString kNotConnected = QStringLiteral("修改会先保存在本地，连接设备后再同步。");

    QString keyboard() const
    {
        return sim.link && sim.link->isConnected() ? sim.link->connectedKeyboardIdentifier() : kKeyboard;
    }
    // The daemon's write of the tool keys refused, or one of them gone through.
    void refuse() { KeyboardToolKeyRecord::recordFailure(*sim.defaults, keyboard(), kRefused); }
    void mend() { KeyboardToolKeyRecord::recordWritten(*sim.defaults, keyboard(), KeyboardToolKeys::defaults()); }
    std::string line() const { return studio->syncStatusMessage().toStdString(); }
    std::string beside() const { return studio->standingStatusMessage().toStdString(); }
    static std::string text(const QString& line) { return line.toStdString(); }
    // Lets queued work through; the clock moves by a step.
    void settle() { runUntil([] { return false; }, 0ms); }
    // Whether the line says the refusal within `time` of the clock.
    bool saysTheRefusalWithin(std::chrono::milliseconds time)
    {
        return runUntil([this] { return line() == text(kRefusal); }, time);
    }
};

// A row: what the studio says when the refusal arrives, and whether the refusal takes
// the line at once, once that line has been read, or only once what it says ends.
struct StatusLineCase {
    const char* name;
    bool connected;
    QByteArray storedConfiguration;  // none: the default one
    std::function<void(QivletStudioViewModel&)> say;
    enum { atOnce, onceRead, onceEnded } refusalComes;
    std::function<void(QivletStudioViewModel&)> end;
    QString restsOn;  // once mended
    bool besideUntilEnded = false;  // the refusal stands beside what it waits behind
};

TEST_F(StudioStatusLineTest, ARefusedWriteOfTheToolKeysTakesTheLineAfterWhatIsReadAndLeavesOnceMended)
{
    using Studio = QivletStudioViewModel;
    using Row = StatusLineCase;
    const QString allWritten = QStringLiteral("所有更改都已写入键盘。");
    const QString problem = QStringLiteral("另一个 Qivlet Studio 正连着键盘。");
    const auto edit = [](Studio& s) {
        s.setStudioDraft(withKey(s.studioDraft(), QivletModeSlot::mode0, QivletKeyRole::approve,
                                 [](QivletKeyDraft& key) { key.description = QStringLiteral("Go"); }));
    };
    const QString oneLeft = QStringLiteral("还有 1 项更改没有写入键盘：Key 2 · Mode 1。");
    const QList<Row> cases{
        {"what the studio said as it opened, the daemon holding the keyboard", false, {}, [](Studio&) {}, Row::onceRead, {},
         kNotConnected},
        {"the line of the state now", true, {},
         [&](Studio& s) {
             s.writeToKeyboard();
             ASSERT_TRUE(settleWrite());
             edit(s);
             ASSERT_EQ(line(), text(oneLeft));
         },
         Row::atOnce, {}, oneLeft},
        {"what an action did", true, {},
         [&](Studio& s) {
             s.setSelectedMode(QivletModeSlot::mode1);
             ASSERT_EQ(line(), text(QStringLiteral("已通知键盘切换到 Mode 2。")));
         },
         Row::onceRead, {}, allWritten},
        {"the configuration set aside", false, "{ not a configuration",
         [&](Studio&) { ASSERT_EQ(line(), text(StudioSharedDraft::setAsideText())); }, Row::onceEnded, edit, kNotConnected,
         true},
        {"another copy holding the keyboard", false, {},
         [&](Studio&) {
             agent.setProblem(problem);
             ASSERT_EQ(line(), text(problem));
         },
         Row::onceEnded, [&](Studio&) { agent.setProblem({}); }, kNotConnected},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.name);
        studio.reset();
        sim.link.reset();
        agent.problem.clear();
        sim.defaults->remove(QLatin1String(KeyboardToolKeyRecord::kKey));
        if (c.storedConfiguration.isEmpty())
            storeConfiguration(QivletStudioDraft::defaultDraft());
        else
            sim.defaults->setData(QivletStudioStore::kKey, c.storedConfiguration);
        sim.keyboard.setAdvertising(c.connected);
        if (c.connected)
            sim.connected();
        auto& s = makeStudio();
        settle();
        c.say(s);
        const std::string said = line();
        refuse();
        switch (c.refusalComes) {
        case Row::atOnce:
            settle();
            EXPECT_EQ(line(), text(kRefusal));
            break;
        case Row::onceRead:
            EXPECT_FALSE(saysTheRefusalWithin(StudioStatusLine::kReadingTime - 100ms));
            EXPECT_EQ(line(), said);
            // Meanwhile it stands beside the line being read.
            EXPECT_EQ(beside(), text(kRefusal));
            EXPECT_TRUE(saysTheRefusalWithin(200ms)) << line();
            break;
        case Row::onceEnded:
            EXPECT_FALSE(saysTheRefusalWithin(StudioStatusLine::kReadingTime * 2));
            EXPECT_EQ(line(), said);
            // Beside a state's line too, but another copy holding the keyboard says more.
            EXPECT_EQ(beside(), c.besideUntilEnded ? text(kRefusal) : std::string()) << beside();
            c.end(s);
            EXPECT_TRUE(saysTheRefusalWithin(100ms)) << line();
            break;
        }
        EXPECT_EQ(beside(), std::string()) << "once it holds the line, it is not beside it too";
        if (c.connected) {
            // What an action says meanwhile is read; then the refusal is back.
            s.setSelectedMode(QivletModeSlot::mode2);
            EXPECT_EQ(line(), text(QStringLiteral("已通知键盘切换到 Mode 3。")));
            EXPECT_TRUE(saysTheRefusalWithin(StudioStatusLine::kReadingTime + 100ms)) << line();
        }
        mend();
        EXPECT_TRUE(runUntil([&] { return line() != text(kRefusal); }, 100ms));
        EXPECT_EQ(line(), text(c.restsOn));
        EXPECT_EQ(beside(), std::string());
    }
}

// A write that runs when the refusal comes keeps its lines, however long it takes; a
// write that fails says so, and the refusal follows once that is read; one that goes
// through mends it.
TEST_F(StudioStatusLineTest, ARunningWriteKeepsItsLinesAndTheRefusalFollowsItsOutcome)
{
    sim.connected();
    auto& studio = makeStudio();
    const QString picture = share.filePath(QStringLiteral("long.gif"));
    writeGif(picture, 12);
    studio.setStudioDraft(withDisplay(studio.studioDraft(), QivletModeSlot::mode1,
                                      [&](QivletOLEDDraft& display) { display.localAssetPath = picture; }));
    sim.keyboard.rejectCommand(QivletCommand::Byte::saveConfig, 0x01);
    studio.writeToKeyboard();
    refuse();
    std::chrono::milliseconds longestLine{0};
    auto since = sim.scheduler.clock().monotonic();
    QString shown = studio.syncStatusMessage();
    bool besideTheWrite = false;
    ASSERT_TRUE(runUntil([&] {
        if (studio.syncStatusMessage() != shown) {
            longestLine = std::max(longestLine, sim.scheduler.clock().monotonic() - since);
            since = sim.scheduler.clock().monotonic();
            shown = studio.syncStatusMessage();
        }
        EXPECT_NE(line(), text(kRefusal));
        besideTheWrite = besideTheWrite || beside() == text(kRefusal);
        return !studio.isSyncing();
    }));
    EXPECT_GT(longestLine, StudioStatusLine::kReadingTime) << "the upload's line was up shorter than it is read";
    EXPECT_TRUE(besideTheWrite) << "the refusal waited unseen behind the write";
    EXPECT_TRUE(studio.syncStatusMessage().startsWith(QStringLiteral("写入键盘失败："))) << line();
    EXPECT_FALSE(saysTheRefusalWithin(StudioStatusLine::kReadingTime - 100ms));
    EXPECT_TRUE(saysTheRefusalWithin(200ms)) << line();
}

// The studio's own write of a key the keyboard shipped with, refused: its line says so,
// the refusal stands after it, and 写入键盘 mends it.
TEST_F(StudioStatusLineTest, TheStudiosOwnRefusedKeyWriteStandsUntilAWriteGoesThrough)
{
    keyboardAsShipped = true;
    forgetWhatWasWritten();
    setGeneration(QStringLiteral("zv1"));
    sim.keyboard.rejectCommand(QivletCommand::Byte::key, 0x01);
    sim.connected();
    auto& studio = makeStudio();
    ASSERT_TRUE(settleWrite());
    EXPECT_TRUE(studio.syncStatusMessage().startsWith(QStringLiteral("自动改写 Mode 1 的 Key3 失败："))) << line();
    const QString refusal = QStringLiteral("键盘的批准、拒绝键没有写进去：设备拒绝了命令 0x73，状态码 0x01。"
                                           "点「一键启用联动」再试，或在「硬件设备」里点「写入键盘」。");
    EXPECT_TRUE(runUntil([&] { return line() == text(refusal); }, StudioStatusLine::kReadingTime + 100ms)) << line();

    sim.keyboard.clearFaults();
    studio.writeToKeyboard();
    ASSERT_TRUE(settleWrite());
    EXPECT_EQ(line(), text(QStringLiteral("已全部写入设备并保存（所有命令已确认）。")));
    EXPECT_TRUE(StudioFactoryKeys::toolKeysFailure(*sim.defaults).isEmpty());
    EXPECT_FALSE(runUntil([&] { return line() == text(refusal); }, StudioStatusLine::kReadingTime * 2));
}

}  // namespace
