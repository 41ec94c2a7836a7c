/*
 * Drives the keyboard link against a simulated keyboard on a clock the tests advance. Work enters
 * as jobs in a queue: a job writes its commands and then finishes itself, which lets the next one
 * start, and a reply is matched to the waiting command by its command byte. Results land in slots
 * filled by callbacks, so a test starts an operation, advances the clock and then looks in the
 * slot. The checks cover replies, rejections, time-outs, pauses, the status query and operations
 * without a command channel.
 */
#include "OLEDUploadErrorPrinter.h"
#include "SimulatedLink.h"
#include "support/HexBytes.h"

#include "keyboard/KeyboardJob.h"
#include "keyboard/QivletCommand.h"
#include "platform/KeyboardGatt.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

using Reply = std::optional<KeyboardResult<QivletCommandResponse>>;
using Outcome = std::optional<std::optional<OLEDUploadError>>;  // set once the operation ended

// A connected link whose after-connect work is done and whose keyboard forgot it.
struct Connected {
    // Must stay above `link`, whose initialiser already uses it to make the connection.
    SimulatedLink sim;
    QivletBLEManager& link = sim.connected();
    Connected() { sim.keyboard.clearReceived(); }

    // One confirmed command as a job of its own; the slot is filled when it ends.
    std::shared_ptr<Reply> confirm(const QByteArray& frame, quint8 expected)
    {
        // Shared between the caller and the callback, which may fill it long after this function
        // has returned.
        auto reply = std::make_shared<Reply>();
        // Captures by value, as the frame and the expected byte are still needed if the job has to
        // wait its turn.
        link.enqueueKeyboardJob([=](const std::shared_ptr<KeyboardJob>& job) {
            job->sendCommandAwaitingResponse(frame, expected, 5s, [job, reply](const auto& r) {
                *reply = r;
                // Without this call the job would stay at the head of the queue and hold back the
                // ones behind it.
                job->finish(r.failure());
            });
        });
        // Still empty unless the job ended at once; the caller runs the clock before reading it.
        return reply;
    }
    std::shared_ptr<Outcome> sequence(const QList<LabeledCommand>& commands, std::chrono::milliseconds pause)
    {
        auto outcome = std::make_shared<Outcome>();
        // The callback sets the outer optional even on success. The inner one then stays empty,
        // which tells "ended without error" from "not ended".
        link.writeCommandsConfirmingResponses(commands, pause, [outcome](const auto& error) { *outcome = error; });
        return outcome;
    }
    // Monotonic time of each "→ CMD" line since `mark`, as milliseconds from the first.
    QList<qint64> commandTimes(qsizetype mark) const
    {
        QList<qint64> times;
        const auto log = link.commLog().mid(mark);
        for (const auto& entry : log) {
            if (entry.message.startsWith(QStringLiteral("→ CMD")))
                times << entry.timestamp.toMSecsSinceEpoch();
        }
        // Goes backwards so that times[0], the value subtracted, is changed last. With no entries
        // the loop does not run.
        for (qsizetype i = times.size() - 1; i >= 0; --i)
            times[i] -= times[0];
        return times;
    }
};

QList<LabeledCommand> labeled(std::initializer_list<const char*> frames)
{
    QList<LabeledCommand> list;
    int n = 0;
    // The labels count from 1, so the first frame is announced as "第 1 条".
    for (const char* f : frames)
        list.append({hex(f), QStringLiteral("第 %1 条").arg(++n)});
    return list;
}

}  // namespace

TEST(OLEDUploadError, DescriptionsNameTheirValues)
{
    // Bytes are shown as two upper-case hex digits. The light check takes both effects first and
    // then both percentages, so (5, 0, 85, 35) reads as expected #5 / 85% and found #0 / 35%.
    const struct {
        OLEDUploadError error;
        const char* text;
    } cases[] = {
        {OLEDUploadError::tooManyFrames(70), "帧数超过设备上限，最多支持 70 帧。"},
        {OLEDUploadError::noAvailablePictureSlot(80, 290), "动画需要 80 帧，但设备当前没有足够连续空间。总容量上限约为 290 帧。"},
        {OLEDUploadError::timeout(0x0A), "等待设备响应超时: 0x0A"},
        {OLEDUploadError::deviceRejected(0x73, 0x01), "设备拒绝了命令 0x73，状态码 0x01"},
        {OLEDUploadError::oceanLightVerificationFailed(5, 0, 85, 35), "键盘未应用灯效：期望效果 #5 / 85%，回读为 #0 / 35%。"},
        {OLEDUploadError::channelNotReady(), "BLE 数据通道还没准备好。"},
        {OLEDUploadError::noFrames(), "没有可上传的图片帧。"},
        {OLEDUploadError::invalidPictureStatePayload(), "设备返回的动画槽位信息无法解析。"},
        {OLEDUploadError::invalidDeviceStatusPayload(), "设备返回的状态信息无法解析，未能确认灯效是否写入。"},
        {OLEDUploadError::invalidCommandFrame(), "待发送的灯效命令帧无效。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.error.description(), QString::fromUtf8(c.text));
}

TEST(ConfirmedCommand, AReplyInTimeReturnsItsPayloadAndRejectionsAndTimeOutsNameTheByte)
{
    Connected c;
    const auto read = c.confirm(QivletCommand::readPicState(2), 0x83);
    c.sim.settle();
    ASSERT_TRUE(*read && (*read)->ok());
    EXPECT_EQ((*read)->value().status, 0);
    EXPECT_EQ((*read)->value().payload.size(), 9);
    // The waiter must be gone once answered, or it would block the next command with the same
    // byte.
    EXPECT_TRUE(c.link.responseWaiters().isEmpty());

    // A rejection is a reply too, with a status other than 0, so it ends the command without
    // waiting for the time-out.
    c.sim.keyboard.rejectCommand(0x73, 0x01);
    const auto rejected = c.confirm(QivletCommand::setKeyMapping(0, 0, hex("04")), 0x73);
    c.sim.settle();
    ASSERT_TRUE(*rejected && !(*rejected)->ok());
    EXPECT_EQ((*rejected)->error().description(), QStringLiteral("设备拒绝了命令 0x73，状态码 0x01"));

    c.sim.keyboard.dropReplies(0x83);
    const auto late = c.confirm(QivletCommand::readPicState(0), 0x83);
    // One millisecond short of the 5 s limit, the slot must still be empty.
    c.sim.run(4999ms);
    EXPECT_FALSE(*late);
    c.sim.run(1ms);
    ASSERT_TRUE(*late && !(*late)->ok());
    EXPECT_EQ((*late)->error().description(), QStringLiteral("等待设备响应超时: 0x83"));
    EXPECT_TRUE(c.link.responseWaiters().isEmpty());
    // The reply that comes after the time-out completes nothing.
    const auto mark = c.sim.mark();
    // Handed straight to the link, because the simulated keyboard has been told to leave 0x83
    // unanswered.
    c.link.handleNotification(KeyboardGatt::uuid(KeyboardGatt::kNotifyCharacteristic), hex("AABB830000CCDD"));
    // The log line reports the status byte of the frame and does not mean that a command was
    // waiting for it.
    EXPECT_TRUE(c.sim.messagesSince(mark).contains(QStringLiteral("  ✓ 命令 0x83 成功")));
}

TEST(ConfirmedCommand, ASecondCommandForABusyByteWaitsItsTurnAndEachEndsOnlyByItsOwnTimer)
{
    Connected c;
    // Keeps the byte 0x84 busy, so that the second command has something to wait for.
    c.sim.keyboard.dropReplies(0x84);
    auto first = std::make_shared<Reply>(), second = std::make_shared<Reply>();
    const QByteArray a = QivletCommand::setLightMapping(0, hex("010101010101010101"));
    const QByteArray b = QivletCommand::setLightMapping(1, hex("020202020202020202"));
    c.link.enqueueKeyboardJob([&](const std::shared_ptr<KeyboardJob>& job) {
        // This callback leaves the job open; only the second command's callback finishes it, since
        // that command is still to come.
        job->sendCommandAwaitingResponse(a, 0x84, 5s, [first](const auto& r) { *first = r; });
        job->sendCommandAwaitingResponse(b, 0x84, 5s, [job, second](const auto& r) {
            *second = r;
            job->finish();
        });
    });
    c.sim.settle();
    // Both commands were issued, but replies are told apart only by their byte, so the second
    // frame is held back while the first is unanswered.
    EXPECT_EQ(c.sim.keyboard.receivedFrames(), QList<QByteArray>({a}));

    c.sim.run(2s);
    // From here on the keyboard answers again, which gives the second command a real reply when it
    // is written.
    c.sim.keyboard.clearFaults();
    // The reply now goes to the first command, whose frame is the one answered.
    c.link.handleNotification(KeyboardGatt::uuid(KeyboardGatt::kNotifyCharacteristic), hex("AABB840000CCDD"));
    // The first ends inside the notification call, before the clock moves; writing the second
    // takes the settle below.
    ASSERT_TRUE(*first && (*first)->ok());
    c.sim.settle();
    EXPECT_EQ(c.sim.keyboard.receivedFrames(), QList<QByteArray>({a, b}));
    ASSERT_TRUE(*second && (*second)->ok());

    // Time-outs: the second, written when the first timed out, has its own 5 s.
    c.sim.keyboard.dropReplies(0x84);
    *first = std::nullopt;
    *second = std::nullopt;
    c.link.enqueueKeyboardJob([&](const std::shared_ptr<KeyboardJob>& job) {
        job->sendCommandAwaitingResponse(a, 0x84, 5s, [first](const auto& r) { *first = r; });
        job->sendCommandAwaitingResponse(b, 0x84, 5s, [job, second](const auto& r) {
            *second = r;
            job->finish();
        });
    });
    // The first command times out at 5 s and frees the byte. The second is written only then, so
    // its limit falls at 10 s.
    c.sim.run(5s);
    ASSERT_TRUE(*first);
    EXPECT_FALSE(*second);
    // Now at 9.999 s; a timer started when the command was issued would have ended it almost 5 s
    // ago.
    c.sim.run(4999ms);
    EXPECT_FALSE(*second);
    c.sim.run(1ms);
    ASSERT_TRUE(*second);
    EXPECT_EQ((*second)->error(), OLEDUploadError::timeout(0x84));
}

TEST(ConfirmedSequence, FramesAreConfirmedOneByOneWithPausesBetweenAndABadFrameStopsIt)
{
    Connected c;
    auto mark = c.link.commLog().size();
    const auto done = c.sequence(labeled({"AABB04CCDD", "AABB8555CCDD", "AABB9105CCDD"}), 50ms);
    c.sim.run(1s);
    ASSERT_TRUE(*done);
    // The outer optional is set and the inner one is empty: the sequence ended without an error.
    EXPECT_FALSE(**done);
    // The replies take no time on this clock, so the gaps are the pauses alone. Two pauses
    // separate three commands.
    EXPECT_EQ(c.commandTimes(mark), QList<qint64>({0, 50, 100}));
    EXPECT_TRUE(c.sim.messagesSince(mark).startsWith(QStringLiteral("第 1 条")));

    // The third entry is four bytes long: two frames go out, then the sequence stops.
    c.sim.keyboard.clearReceived();
    // The complete frames without data are five bytes: AABB, the command and CCDD. "AABB91CC"
    // lacks the last one.
    const auto bad = c.sequence(labeled({"AABB04CCDD", "AABB8555CCDD", "AABB91CC", "AABB9105CCDD"}), 0ms);
    c.sim.settle();
    ASSERT_TRUE(*bad && **bad);
    EXPECT_EQ(**bad, OLEDUploadError::invalidCommandFrame());
    // Frames already confirmed are not taken back, and the valid fourth one is not sent.
    EXPECT_EQ(c.sim.keyboard.receivedFrames().size(), 2);

    // An empty list ends at once and writes nothing; a failure is passed on unchanged.
    c.sim.keyboard.clearReceived();
    const auto empty = c.sequence({}, 50ms);
    // Checked without running the clock: no commands means no pause and no wait either.
    ASSERT_TRUE(*empty);
    EXPECT_FALSE(**empty);
    c.sim.keyboard.rejectCommand(0x85, 0x04);
    const auto rejected = c.sequence(labeled({"AABB04CCDD", "AABB8555CCDD", "AABB9105CCDD"}), 50ms);
    c.sim.run(1s);
    ASSERT_TRUE(*rejected && **rejected);
    EXPECT_EQ((**rejected)->description(), QStringLiteral("设备拒绝了命令 0x85，状态码 0x04"));
    // The frame 9105 was never written. In its place comes a status query, which shows that the
    // failed sequence has released the queue.
    EXPECT_EQ(c.sim.keyboard.receivedFrames().mid(0, 3), QList<QByteArray>({hex("AABB04CCDD"), hex("AABB8555CCDD"),
                                                                             QivletCommand::queryDeviceStatus()}));
}

TEST(KeyboardJobQueue, JobsRunOneAfterAnotherAndHoldTheStatusQueryWhileTheyRun)
{
    Connected c;
    QStringList order;
    std::shared_ptr<KeyboardJob> first;
    c.link.enqueueKeyboardJob([&](const std::shared_ptr<KeyboardJob>& job) {
        order << "first starts";
        // Keeping the job lets the test decide when it ends, long after its body has returned.
        first = job;
    }, [&](const auto&) { order << "first ends"; });
    c.link.enqueueKeyboardJob([&](const std::shared_ptr<KeyboardJob>& job) {
        order << "second starts";
        job->finish();
    }, [&](const auto&) { order << "second ends"; });
    // The running job counts as pending along with the waiting one.
    EXPECT_EQ(c.link.pendingKeyboardJobs(), 2);

    // No status query while the first job runs, however long it takes.
    c.sim.run(5s);
    EXPECT_FALSE(c.sim.keyboard.receivedFrames().contains(QivletCommand::queryDeviceStatus()));
    EXPECT_EQ(order, QStringList({"first starts"}));
    first->finish();
    first->finish();  // only the first call counts
    // Everything happened inside finish(), without the clock: the end callback of the first job
    // runs before the body of the second.
    EXPECT_EQ(order, QStringList({"first starts", "first ends", "second starts", "second ends"}));
    EXPECT_EQ(c.link.pendingKeyboardJobs(), 0);
    // With the queue empty, the periodic query goes out again within this time.
    c.sim.run(1500ms);
    EXPECT_TRUE(c.sim.keyboard.receivedFrames().contains(QivletCommand::queryDeviceStatus()));
}

TEST(KeyboardJobQueue, AJobAskedForWithoutTheCommandChannelFailsAtOnce)
{
    Connected c;
    // A job waiting behind a running one when the keyboard goes away fails at its turn.
    std::shared_ptr<KeyboardJob> running;
    bool waitingRan = false;
    Outcome waiting;
    c.link.enqueueKeyboardJob([&](const auto& job) { running = job; });
    c.link.enqueueKeyboardJob([&](const auto&) { waitingRan = true; }, [&](const auto& e) { waiting = e; });
    // Advertising goes off before the disconnect, otherwise the link could find the keyboard and
    // connect again.
    c.sim.keyboard.setAdvertising(false);
    c.sim.keyboard.disconnectAll();
    c.sim.settle();
    ASSERT_FALSE(c.link.isConnected());
    // The waiting job gets its turn now, with no channel: its body is skipped and only its end
    // callback runs.
    running->finish();
    EXPECT_FALSE(waitingRan);
    EXPECT_EQ(waiting, std::optional(std::optional(OLEDUploadError::channelNotReady())));

    bool bodyRan = false;
    Outcome job, upload, sequence;
    std::optional<KeyboardResult<QivletPictureState>> picture;
    c.link.enqueueKeyboardJob([&](const auto&) { bodyRan = true; }, [&](const auto& e) { job = e; });
    c.link.uploadOLEDFrames({QByteArray(10, 'x')}, 12, 0, 10, [&](const auto& e) { upload = e; });
    // An empty list fails as well here, whereas with a channel it ends without an error: the
    // channel is checked first.
    c.link.writeCommandsConfirmingResponses({}, 50ms, [&](const auto& e) { sequence = e; });
    c.link.readPictureState(0, [&](const auto& r) { picture = r; });
    EXPECT_FALSE(bodyRan);
    // The clock has not moved since the calls, so each callback ran before its call returned.
    for (const Outcome* o : {&job, &upload, &sequence})
        EXPECT_EQ(*o, std::optional(std::optional(OLEDUploadError::channelNotReady())));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->error(), OLEDUploadError::channelNotReady());
    // Refused operations must leave nothing in the queue, or they would hold up work after the
    // next connection.
    EXPECT_EQ(c.link.pendingKeyboardJobs(), 0);
}

TEST(KeyboardOperations, PictureStatesAreReadAfterEachConnectionAndAFailedModeKeepsItsEntry)
{
    SimulatedLink sim;
    // The four numbers are start, length, interval and maximum. Only length and interval are kept
    // in the entry, here 12 and 83; the log line shows all four.
    sim.keyboard.setPictureState(0, {10, 12, 83, 70});
    sim.keyboard.setPictureState(2, {80, 0, 100, 70});
    auto& link = sim.connected();
    ASSERT_EQ(link.keyboardPictureStates().size(), 4);
    EXPECT_EQ(link.keyboardPictureStates().value(0), (KeyboardPictureState{12, 83}));
    EXPECT_EQ(link.keyboardPictureStates().value(2), (KeyboardPictureState{0, 100}));
    EXPECT_TRUE(sim.messages().contains(QStringLiteral("  图片状态 mode=0 start=10 length=12 interval=83 max=70")));
    EXPECT_TRUE(sim.messages().contains(QStringLiteral("  mode0 flash: 帧数=12 间隔=83ms")));

    QSignalSpy changed(&link, &QivletBLEManager::keyboardPictureStatesChanged);
    sim.keyboard.disconnectAll();
    sim.settle();
    // The entries belong to a connection and are dropped with it, so old values are not shown for
    // whatever connects next.
    EXPECT_TRUE(link.keyboardPictureStates().isEmpty());

    // Mode 0 is not answered after the next connection: the others are read.
    sim.keyboard.dropReplies(0x83);
    sim.run(2s);
    ASSERT_TRUE(link.isConnected());
    // Mode 0 has been asked and is still waiting. Answers come back now so that only its query
    // fails; the modes are asked one after another.
    sim.keyboard.clearFaults();
    // Long enough for the 5 s time-out of mode 0 and then the reads of modes 1 to 3.
    sim.run(5s);
    // Mode 0 has no entry: the disconnect emptied the map and its new read failed.
    EXPECT_EQ(link.keyboardPictureStates().keys(), QList<int>({1, 2, 3}));
    EXPECT_TRUE(sim.messages().contains(QStringLiteral("  mode0 图片状态查询失败: 等待设备响应超时: 0x83")));
}

TEST(KeyboardOperations, FireAndForgetCommands)
{
    {
        Connected c;
        c.link.previewLightEffect(5);
        c.link.setWorkMode(7);
        c.link.setSwitchStateViaBLE(1);
        EXPECT_EQ(c.sim.keyboard.receivedFrames(), QList<QByteArray>());  // not yet delivered
        c.sim.settle();
        // Work mode 7 goes out as 3, although the log keeps the 7 asked for. The switch state
        // writes no frame at all, only a log line.
        EXPECT_EQ(c.sim.keyboard.receivedFrames(), QList<QByteArray>({hex("AABB9105CCDD"), hex("AABB9203CCDD")}));
        EXPECT_TRUE(c.sim.messages().contains(QStringLiteral("→ 预览灯效 5")));
        EXPECT_TRUE(c.sim.messages().contains(QStringLiteral("→ 工作模式 7")));
        EXPECT_TRUE(c.sim.messages().contains(
            QStringLiteral("虚拟拨杆 sw_state=1 仅作为软件覆盖；最新固件 0x91 用于灯效预览。")));

        const QString name = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
        c.link.changeDeviceName(name);
        // The new name is sent at once and the save command exactly 100 ms later, so at 99 ms the
        // name frame is still the last.
        c.sim.run(99ms);
        EXPECT_EQ(c.sim.keyboard.receivedFrames().last(), QivletCommand::changeName(name));
        // The name starts after AABB and the command byte; the first 21 of its 30 characters, A to
        // U, are compared.
        EXPECT_EQ(QivletCommand::changeName(name).mid(3, 21), name.left(21).toLatin1());
        c.sim.run(1ms);
        EXPECT_EQ(c.sim.keyboard.receivedFrames().last(), hex("AABB04CCDD"));
        EXPECT_TRUE(c.sim.messages().contains(QStringLiteral("修改设备名: ") + name));
    }
    {
        SimulatedLink sim;
        // With nothing to find, the call below returns a link without a connection.
        sim.keyboard.setAdvertising(false);
        auto& link = sim.connected();
        const auto mark = sim.mark();
        link.previewLightEffect(5);
        link.setWorkMode(1);
        // Without a channel the light preview and the work mode do nothing and log nothing.
        EXPECT_TRUE(sim.messagesSince(mark).isEmpty());
        link.changeDeviceName(QStringLiteral("Q"));
        sim.run(100ms);
        // The rename still takes both of its steps, and each reports for itself that the channel
        // is not ready.
        EXPECT_EQ(sim.messagesSince(mark), QStringList({"修改设备名: Q", "命令通道未就绪", "保存配置到设备…", "命令通道未就绪"}));
    }
}
