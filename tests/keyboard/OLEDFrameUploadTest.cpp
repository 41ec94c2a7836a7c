/*
 * Runs picture uploads through a simulated keyboard link and checks the bytes sent, their timing,
 * the published progress and how an upload ends. A test builds an Upload, starts a transfer with a
 * callback and then advances the simulated clock. A frame is cut into pieces of at most 4096
 * bytes: 0x80 announces a piece, data packets carry it and 0x81 acknowledges it. After the last
 * piece 0x82 switches the mode and 0x83 reads it back. Slots lie 28672 bytes apart, so start index
 * and frame number fix a frame's address.
 */
#include "OLEDUploadErrorPrinter.h"
#include "SimulatedLink.h"

#include "keyboard/OLEDFrameUpload.h"
#include "keyboard/QivletCommand.h"
#include "platform/KeyboardGatt.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;
using namespace KeyboardGatt;

namespace {

using Outcome = std::optional<std::optional<OLEDUploadError>>;  // set once the upload ended

// The bytes repeat after 256 because 7 and 256 share no factor, so a lost 180-byte packet shows
// when a slot is compared. The seed tells frames of equal size apart.
QByteArray pattern(int size, int seed = 0)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed) & 0xFF);
    return bytes;
}

// link is initialised from sim, so sim must be declared first. The signal handlers capture this,
// so an Upload must not be copied or moved.
struct Upload {
    SimulatedLink sim;
    QivletBLEManager& link = sim.connected();
    QList<OLEDUploadProgress> progress;  // every published value; absent as {-1,...}
    QList<bool> uploading;

    Upload()
    {
        sim.keyboard.clearReceived();
        QObject::connect(&link, &QivletBLEManager::oledUploadProgressChanged, [this] {
            progress << link.oledUploadProgress().value_or(OLEDUploadProgress{-1, -1, -1, -1});
        });
        QObject::connect(&link, &QivletBLEManager::isUploadingOLEDChanged, [this] { uploading << link.isUploadingOLED(); });
    }
    // The outcome is shared with the callback, which may run long after this returns. Outer empty
    // means still running, outer set with an empty inner means success, and a filled inner holds
    // the error; the tests therefore check *done before **done.
    std::shared_ptr<Outcome> upload(const QList<QByteArray>& frames, int fps = 12, quint8 mode = 1, quint16 start = 10)
    {
        auto outcome = std::make_shared<Outcome>();
        link.uploadOLEDFrames(frames, fps, mode, start, [outcome](const auto& error) { *outcome = error; });
        return outcome;
    }
    QList<QByteArray> commandsOf(quint8 command) const
    {
        QList<QByteArray> frames;
        for (const auto& f : sim.keyboard.receivedFrames())
            if (f.size() > 2 && quint8(f[2]) == command)
                frames << f;
        return frames;
    }
    QList<int> dataPacketSizes() const
    {
        QList<int> sizes;
        for (const auto& w : sim.keyboard.receivedWrites())
            if (w.characteristic == uuid(kDataCharacteristic))
                sizes << int(w.value.size());
        return sizes;
    }
};

// Expands runs of {count, size}: {{22, 180}, {1, 136}} becomes 22 entries of 180 and one of 136,
// together 4096 bytes.
QList<int> packets(std::initializer_list<std::pair<int, int>> runs)
{
    QList<int> sizes;
    for (const auto& [count, size] : runs)
        sizes << QList<int>(count, size);
    return sizes;
}

}  // namespace

TEST(OLEDFrameUpload, OneFrameGoesOutAsSevenAnnouncedPiecesThenSwitchesTheMode)
{
    Upload u;
    const QByteArray frame = pattern(25600);
    const auto done = u.upload({frame}, 12, 1, 10);
    u.sim.run(10s);
    ASSERT_TRUE(*done);
    EXPECT_FALSE(**done);

    QList<QByteArray> prepares;
    // 25600 is 6 × 4096 + 1024, hence seven pieces. Slot 10 begins at 10 × 28672 = 0x46000 and the
    // seventh piece at 0x4C000.
    for (int i = 0; i < 7; ++i)
        prepares << QivletCommand::prepareWrite(0, i < 6 ? 4096 : 1024, 0x46000 + i * 0x1000);
    EXPECT_EQ(u.commandsOf(0x80), prepares);
    // Spelled out to pin the layout independently of QivletCommand: 00 10 is the length 4096 and
    // 00 60 04 00 the address 0x46000, both low byte first.
    EXPECT_EQ(prepares.first(), QByteArray::fromHex("AA BB 80 00 00 10 00 60 04 00 CC DD"));
    EXPECT_EQ(prepares.last(), QByteArray::fromHex("AA BB 80 00 00 04 00 C0 04 00 CC DD"));
    EXPECT_EQ(u.commandsOf(0x82), QList<QByteArray>{QByteArray::fromHex("AA BB 82 01 0A 00 01 00 53 00 CC DD")});
    // 182 negotiated: 180-byte packets, the last of each piece shorter.
    QList<int> sizes;
    for (int i = 0; i < 6; ++i)
        sizes << packets({{22, 180}, {1, 136}});
    sizes << packets({{5, 180}, {1, 124}});
    EXPECT_EQ(u.dataPacketSizes(), sizes);
    EXPECT_EQ(u.sim.keyboard.pictureSlot(10), frame);
    EXPECT_EQ(u.sim.keyboard.pictureState(1).length, 1);
    EXPECT_EQ(u.sim.keyboard.pictureState(1).intervalMs, 83);

    // One value comes before the first piece and one after each piece; then the frame count rises
    // in a step of its own, and the cleared value comes last.
    QList<OLEDUploadProgress> expected;
    for (int i = 0; i <= 7; ++i)
        expected << OLEDUploadProgress{i, 7, 0, 1};
    expected << OLEDUploadProgress{7, 7, 1, 1} << OLEDUploadProgress{-1, -1, -1, -1};
    EXPECT_EQ(u.progress, expected);
    EXPECT_EQ(u.uploading, QList<bool>({true, false}));

    const QStringList lines = u.sim.messages();
    EXPECT_TRUE(lines.contains(QStringLiteral("开始上传 LCD 数据: 1 帧, FPS=12, mode=1, startIndex=10, frameSlotSize=28672")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  帧 #0 物理地址=0x00046000=286720, 大小=25600B")));
    EXPECT_TRUE(lines.contains(QStringLiteral("→ DATA 4096B, 分包 180B (协商上限 182B)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("→ updatePicture mode=1 startIndex=10 frameCount=1 delayMs=83 hex=AA BB 82 01 0A 00 01 00 53 00 CC DD")));
    EXPECT_TRUE(lines.contains(QStringLiteral("LCD 上传完成: 1 帧, start=10")));
}

TEST(OLEDFrameUpload, PacketsAre12MsApartAndSizedByTheNegotiatedLength)
{
    const struct {
        // The packet size is the negotiated length held between 1 and 180.
        int negotiated;
        int packet;
    } cases[] = {{0, 1}, {20, 20}, {182, 180}, {512, 180}};
    for (const auto& c : cases) {
        Upload u;
        u.sim.keyboard.setMaximumWriteLength(c.negotiated);
        // At one byte per packet, 200 bytes need about 2.4 s, which stays below the 5 s wait for
        // the acknowledgement. A much longer frame would time out in the first case.
        const auto done = u.upload({pattern(200)});
        u.sim.run(5s);
        ASSERT_TRUE(*done) << c.negotiated;
        EXPECT_EQ(u.dataPacketSizes().first(), c.packet) << c.negotiated;
    }
    // Pacing: the packets of one piece leave 12 ms apart, the first at once.
    Upload u;
    QList<qint64> times;
    const auto done = u.upload({pattern(4096)});
    u.sim.settle();
    const auto start = u.sim.scheduler.monotonic();
    qsizetype seen = 0;
    for (;;) {
        // Stamps just the packets that arrived since the last pass; the 1 ms steps make the times
        // exact to the millisecond.
        for (const auto count = u.dataPacketSizes().size(); seen < count; ++seen)
            times << (u.sim.scheduler.monotonic() - start).count();
        if (*done)
            break;
        u.sim.run(1ms);
    }
    QList<qint64> expected;
    for (int i = 0; i < 23; ++i)
        expected << i * 12;
    EXPECT_EQ(times, expected);
}

TEST(OLEDFrameUpload, PiecesFramesAndDelaysAtTheEdges)
{
    EXPECT_EQ(OLEDFrameUpload::frameDelayMs(12), 83);
    EXPECT_EQ(OLEDFrameUpload::frameDelayMs(1000), 1);
    // 1000 / 1001 would be cut to 0, so the delay is held at 1 ms or more. A rate of zero or less
    // counts as 1 fps, which gives 1000 ms.
    EXPECT_EQ(OLEDFrameUpload::frameDelayMs(1001), 1);
    EXPECT_EQ(OLEDFrameUpload::frameDelayMs(0), 1000);
    EXPECT_EQ(OLEDFrameUpload::frameDelayMs(-5), 1000);

    {
        Upload u;
        const auto done = u.upload({pattern(4097)}, 0, 0, 0);
        u.sim.run(5s);
        ASSERT_TRUE(*done);
        EXPECT_EQ(u.commandsOf(0x80), QList<QByteArray>({QivletCommand::prepareWrite(0, 4096, 0),
                                                         QivletCommand::prepareWrite(0, 1, 4096)}));
        EXPECT_EQ(u.commandsOf(0x82).first(), QivletCommand::updatePicture(0, 0, 1, 1000));
    }
    {
        // An empty first frame sends nothing but counts one piece.
        Upload u;
        const auto done = u.upload({QByteArray(), pattern(25600)}, 12, 2, 80);
        u.sim.run(10s);
        ASSERT_TRUE(*done);
        EXPECT_FALSE(**done);
        EXPECT_EQ(u.progress.first(), (OLEDUploadProgress{0, 8, 0, 2}));
        EXPECT_EQ(u.progress[1], (OLEDUploadProgress{0, 8, 1, 2}));
        // The piece counted for the empty frame is never sent, so a successful upload stops at 7
        // of 8. Equal piece counts are therefore no test for completion.
        EXPECT_EQ(u.progress[u.progress.size() - 2], (OLEDUploadProgress{7, 8, 2, 2}));
        // The empty frame still takes slot 80, so the second one starts at slot 81.
        EXPECT_EQ(u.commandsOf(0x80).first(), QivletCommand::prepareWrite(0, 4096, 81 * 28672));
    }
}

TEST(OLEDFrameUpload, BadRequestsFailBeforeAnythingIsPublishedOrSent)
{
    const struct {
        const char* name;
        int frames;
        bool connected;
        OLEDUploadError error;
    } cases[] = {
        {"not connected", 1, false, OLEDUploadError::channelNotReady()},
        {"no frames", 0, true, OLEDUploadError::noFrames()},
        {"71 frames", 71, true, OLEDUploadError::tooManyFrames(70)},
    };
    for (const auto& c : cases) {
        Upload u;
        if (!c.connected) {
            u.sim.keyboard.disconnectAll();
            u.sim.settle();
        }
        u.sim.keyboard.clearReceived();
        const auto done = u.upload(QList<QByteArray>(c.frames, pattern(10)));
        ASSERT_TRUE(*done) << c.name;  // at once
        EXPECT_EQ(**done, c.error) << c.name;
        EXPECT_TRUE(u.progress.isEmpty()) << c.name;
        EXPECT_TRUE(u.uploading.isEmpty()) << c.name;
        EXPECT_TRUE(u.sim.keyboard.receivedWrites().isEmpty()) << c.name;
    }
    Upload u;
    // Seventy is the highest accepted count, so the limit is checked from both sides.
    const auto seventy = u.upload(QList<QByteArray>(70, pattern(10)));
    u.sim.run(10s);
    ASSERT_TRUE(*seventy);
    EXPECT_FALSE(**seventy);
}

TEST(OLEDFrameUpload, AFailureEndsTheUploadWithItsErrorAndNoUpdatePicture)
{
    const struct {
        const char* name;
        // Each fault breaks one step of the exchange. A rejection ends the upload with the status
        // code, a dropped reply with a timeout.
        std::function<void(SimulatedKeyboard&)> fault;
        const char* text;
    } cases[] = {
        {"ack rejected", [](SimulatedKeyboard& k) { k.rejectCommand(0x81, 0x02); }, "设备拒绝了命令 0x81，状态码 0x02"},
        {"ack missing", [](SimulatedKeyboard& k) { k.dropReplies(0x81); }, "等待设备响应超时: 0x81"},
        {"prepare rejected", [](SimulatedKeyboard& k) { k.rejectCommand(0x80, 0x04); }, "设备拒绝了命令 0x80，状态码 0x04"},
        {"prepare missing", [](SimulatedKeyboard& k) { k.dropReplies(0x80); }, "等待设备响应超时: 0x80"},
        {"update missing", [](SimulatedKeyboard& k) { k.dropReplies(0x82); }, "等待设备响应超时: 0x82"},
    };
    for (const auto& c : cases) {
        Upload u;
        c.fault(u.sim.keyboard);
        const auto done = u.upload({pattern(25600)});
        u.sim.run(20s);
        ASSERT_TRUE(*done && **done) << c.name;
        EXPECT_EQ((**done)->description(), QString::fromUtf8(c.text)) << c.name;
        EXPECT_FALSE(u.link.isUploadingOLED());
        EXPECT_FALSE(u.link.oledUploadProgress());
        EXPECT_FALSE(u.link.hasDataAckWaiter());
        EXPECT_TRUE(u.link.responseWaiters().isEmpty());
        // In the excepted case 0x82 was sent and its reply lost, so the command does appear in the
        // record.
        if (QByteArray(c.name) != "update missing") {
            EXPECT_TRUE(u.commandsOf(0x82).isEmpty()) << c.name;
        }
        EXPECT_EQ(u.link.pendingKeyboardJobs(), 0) << c.name;
    }
}

TEST(OLEDFrameUpload, ATimedOutPieceStopsSendingItsPackets)
{
    Upload u;
    // One-byte packets: the piece would need 49 s, its acknowledgement waits 5 s.
    u.sim.keyboard.setMaximumWriteLength(1);
    const auto done = u.upload({pattern(4096)});
    // The wait runs from the start of the piece, not from its last packet: after 5 s roughly 417
    // of the 4096 packets are out.
    u.sim.run(5s);
    ASSERT_TRUE(*done && **done);
    EXPECT_EQ(**done, OLEDUploadError::timeout(0x81));
    const auto sent = u.dataPacketSizes().size();
    EXPECT_LT(sent, 4096);
    // Another 60 s would be enough for the remaining packets, so an unchanged count means that
    // sending really stopped.
    u.sim.run(60s);
    EXPECT_EQ(u.dataPacketSizes().size(), sent);
}

TEST(OLEDFrameUpload, ADisconnectMidwayEndsTheUploadAtItsTimeOut)
{
    Upload u;
    const auto done = u.upload({pattern(25600), pattern(25600)});
    u.sim.run(1s);
    ASSERT_TRUE(u.link.isUploadingOLED());
    u.sim.keyboard.disconnectAll();
    u.sim.settle();
    ASSERT_FALSE(u.link.isConnected());
    // Losing the connection does not end the upload by itself; the flag and the outcome change
    // when the pending wait runs out.
    EXPECT_FALSE(*done);
    EXPECT_TRUE(u.link.isUploadingOLED());
    u.sim.run(5s);
    ASSERT_TRUE(*done && **done);
    EXPECT_EQ((**done)->kind(), OLEDUploadError::Kind::timeout);
    EXPECT_FALSE(u.link.isUploadingOLED());
    EXPECT_FALSE(u.link.oledUploadProgress());
    // The link reconnected meanwhile; the slots written so far stay, the mode was not switched.
    EXPECT_EQ(u.sim.keyboard.pictureState(1).length, 0);
}

TEST(OLEDFrameUpload, TwoUploadsAskedForTogetherRunOneAfterTheOtherEachReadingItsModeBack)
{
    Upload u;
    ASSERT_EQ(u.link.keyboardPictureStates().value(0), (KeyboardPictureState{0, 100}));
    QSignalSpy states(&u.link, &QivletBLEManager::keyboardPictureStatesChanged);
    // Both uploads are requested before the clock moves, so the second has to queue. 5000 bytes
    // make two pieces, so the uploads need two and 2 + 1 = 3 announcements.
    const auto first = u.upload({pattern(5000, 1)}, 12, 0, 10);
    const auto second = u.upload({pattern(5000, 2), pattern(10, 3)}, 10, 1, 80);
    u.sim.run(10s);
    ASSERT_TRUE(*first && *second);
    EXPECT_FALSE(**first);
    EXPECT_FALSE(**second);
    // The 0x00 status queries are left out because they run on their own schedule and would
    // disturb the order.
    QList<quint8> order;
    for (const auto& f : u.sim.keyboard.receivedFrames())
        if (quint8(f[2]) != 0x00)
            order << quint8(f[2]);
    // The first upload gets through its 0x83 read-back before the second sends its first 0x80.
    EXPECT_EQ(order, QList<quint8>({0x80, 0x80, 0x82, 0x83, 0x80, 0x80, 0x80, 0x82, 0x83}));
    EXPECT_EQ(u.sim.keyboard.pictureSlot(10), pattern(5000, 1));
    EXPECT_EQ(u.sim.keyboard.pictureSlot(80), pattern(5000, 2));
    EXPECT_EQ(u.uploading, QList<bool>({true, false, true, false}));
    // What the keyboard now shows in each mode is published, as after a connection.
    EXPECT_EQ(u.link.keyboardPictureStates().value(0), (KeyboardPictureState{1, 83}));
    EXPECT_EQ(u.link.keyboardPictureStates().value(1), (KeyboardPictureState{2, 100}));
    EXPECT_EQ(states.count(), 2);
    EXPECT_TRUE(u.sim.messages().contains(QStringLiteral("  mode1 flash: 帧数=2 间隔=100ms")));

    // A read-back that goes unanswered is logged; the upload still succeeded.
    u.sim.keyboard.dropReplies(0x83);
    const auto third = u.upload({pattern(100)}, 12, 2, 150);
    u.sim.run(10s);
    ASSERT_TRUE(*third);
    EXPECT_FALSE(**third);
    EXPECT_EQ(u.sim.keyboard.pictureState(2).length, 1);
    // The keyboard did switch, but without a read-back the published state for mode 2 keeps its
    // earlier value.
    EXPECT_EQ(u.link.keyboardPictureStates().value(2), (KeyboardPictureState{0, 100}));
    EXPECT_TRUE(u.sim.messages().contains(QStringLiteral("  mode2 图片状态查询失败: 等待设备响应超时: 0x83")));
    EXPECT_EQ(u.link.pendingKeyboardJobs(), 0);
}
