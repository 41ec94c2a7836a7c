/*
 * Feeds raw characteristic values into QivletBLEManager::handleNotification() and checks what
 * becomes of them: completed waiters, published values, posted notices and log lines. The Inbound
 * fixture owns a link that does not connect by itself, so nothing but the fed values reaches it.
 * wait() registers interest in a command, feed() hands in one value and returns just the lines it
 * caused. A waiter has to be registered before its frame is fed, since a completion happens inside
 * that call.
 */
#include "SimulatedLink.h"

#include "platform/KeyboardGatt.h"

#include <gtest/gtest.h>

#include <list>
#include <optional>

namespace {

using namespace KeyboardGatt;

// Equality is needed to compare a recorded completion with the expected one, also inside
// std::optional.
struct Completed {
    quint8 status;
    QByteArray payload;
    bool operator==(const Completed&) const = default;
};

// GoogleTest finds this through the namespace of Completed and uses it for failure messages.
void PrintTo(const Completed& c, std::ostream* os)
{
    *os << "status " << int(c.status) << " payload " << c.payload.toHex(' ').toStdString();
}

// `sim` has to stay declared before `link`, whose initialiser calls sim.create(); members are
// initialised in the order of declaration.
struct Inbound {
    SimulatedLink sim{std::nullopt};
    QivletBLEManager& link = sim.create();

    // Registers a waiter for `command` and records its completion.
    std::optional<Completed>& wait(quint8 command)
    {
        // The slot starts empty, so a test can tell a waiter that was never completed from one
        // completed with status 0.
        auto& slot = results.emplace_back();
        auto* target = &slot;
        // The callback keeps a pointer to its slot and may run long after wait() has returned.
        link.responseWaiters().add(command, [target](quint8 status, const QByteArray& payload) {
            *target = Completed{status, payload};
        });
        return slot;
    }
    // The lines logged by one value.
    QStringList feed(quint16 characteristic, const char* hex)
    {
        const auto mark = sim.mark();
        // Goes straight to the handler, so no connection or subscription is needed.
        link.handleNotification(uuid(characteristic), QByteArray::fromHex(hex));
        return sim.messagesSince(mark);
    }
    // A list, because its elements stay in place when more are added. In a vector a second wait()
    // could move the slot that an earlier callback points to.
    std::list<std::optional<Completed>> results;
};

TEST(KeyboardInbound, RepliesCompleteTheirWaiterAndAreLogged)
{
    struct Case {
        const char* name;
        quint16 characteristic;
        const char* frame;
        // The command the waiter listens for. In the rows that must not complete it is a byte that
        // a careless reading would take for the command, such as CC, the third byte of AA BB CC
        // DD.
        quint8 command;
        std::optional<Completed> completed;
        QStringList lines;
        bool lastIsError;
    };
    // In a reply the third byte is the command, the fourth the status and what is left before the
    // tail the payload: AA BB 83 01 0A 0B CC DD answers 0x83 with status 1 and payload 0A 0B. A
    // status other than 0 is logged as an error but still completes the waiter.
    const Case cases[] = {
        {"accepted", kNotifyCharacteristic, "AABB8400CCDD", 0x84, Completed{0, {}},
         {"← NOTIFY(0x7344): AA BB 84 00 CC DD", "  ✓ 命令 0x84 成功"}, false},
        {"rejected", kNotifyCharacteristic, "AABB7302CCDD", 0x73, Completed{2, {}},
         {"← NOTIFY(0x7344): AA BB 73 02 CC DD", "  命令 0x73 失败: status=0x02 payload=—"}, true},
        {"rejected with payload on the data channel", kDataCharacteristic, "AABB83010A0BCCDD", 0x83,
         Completed{1, QByteArray::fromHex("0A0B")},
         {"← DATA(0x7341): AA BB 83 01 0A 0B CC DD", "  命令 0x83 失败: status=0x01 payload=0A 0B"}, true},
        // Too short for a status frame: it must not pass for the status query's answer.
        {"short frame with command 00", kNotifyCharacteristic, "AABB0057CC010600CCDD", 0x00, std::nullopt,
         {"← NOTIFY(0x7344): AA BB 00 57 CC 01 06 00 CC DD", "  命令 0x00 失败: status=0x57 payload=CC 01 06 00"}, true},
        {"not a frame", kNotifyCharacteristic, "010203", 0x01, std::nullopt,
         {"← NOTIFY(0x7344): 01 02 03", "  原始 [3B]: 0x01, 0x02, 0x03"}, false},
        {"frame too short for a reply", kNotifyCharacteristic, "AABBCCDD", 0xCC, std::nullopt,
         {"← NOTIFY(0x7344): AA BB CC DD"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Inbound in;
        auto& result = in.wait(c.command);
        EXPECT_EQ(in.feed(c.characteristic, c.frame), c.lines);
        EXPECT_EQ(result, c.completed);
        EXPECT_EQ(in.link.commLog().constLast().isError, c.lastIsError);
        // A completed waiter is gone from the list, and one that was not addressed is still in it.
        EXPECT_EQ(in.link.responseWaiters().isEmpty(), c.completed.has_value());
    }
}

TEST(KeyboardInbound, AStatusFrameCompletesOnlyTheStatusWaiterWithTheWholeFrame)
{
    Inbound in;
    auto& other = in.wait(0x84);
    auto& status = in.wait(0x00);
    const char* frame = "AABB00570001060300012ACCDD";
    EXPECT_EQ(in.feed(kNotifyCharacteristic, frame),
              QStringList({"← NOTIFY(0x7344): AA BB 00 57 00 01 06 03 00 01 2A CC DD",
                           "  状态: 电量=87 固件=1.6 模式=3 灯=0 开关=1 亮度=42"}));
    // The payload is the frame from head to tail and the status is 0. The fourth byte, 57, is the
    // battery level here and must not be passed on as a status.
    EXPECT_EQ(status, (Completed{0, QByteArray::fromHex(frame)}));
    EXPECT_EQ(other, std::nullopt);
    EXPECT_TRUE(in.link.responseWaiters().isWaiting(0x84));
    ASSERT_EQ(in.sim.workModeNotices.size(), 1);
    EXPECT_EQ(in.sim.workModeNotices.first(), QVariantMap({{"workMode", 3}}));

    // A second answer finds nothing left to complete.
    status.reset();
    in.feed(kNotifyCharacteristic, frame);
    EXPECT_EQ(status, std::nullopt);
    // The work mode is posted for every status frame, whether or not somebody waits for it.
    EXPECT_EQ(in.sim.workModeNotices.size(), 2);
}

TEST(KeyboardInbound, PieceAcknowledgementsEndTheDataWaitWhateverTheirStatus)
{
    for (const auto& [frame, expected] : {std::pair{"AABB8100CCDD", 0}, std::pair{"AABB8105CCDD", 5}}) {
        SCOPED_TRACE(frame);
        Inbound in;
        // Optional, because the status 0 of the first case has to differ from a waiter that was
        // never called.
        std::optional<int> acknowledged;
        in.link.setDataAckWaiter([&](quint8 status) { acknowledged = status; });
        in.feed(kDataCharacteristic, frame);
        EXPECT_EQ(acknowledged, expected);
        // The waiter serves one acknowledgement and is then removed, also when the status is not
        // 0; the next piece needs a new one.
        EXPECT_FALSE(in.link.hasDataAckWaiter());
    }
    // With no data waiter set, the same frame is logged like an ordinary reply.
    Inbound in;
    EXPECT_EQ(in.feed(kDataCharacteristic, "AABB8100CCDD"),
              QStringList({"← DATA(0x7341): AA BB 81 00 CC DD", "  ✓ 命令 0x81 成功"}));
}

TEST(KeyboardInbound, BatteryFirmwareModelAndUnknownCharacteristics)
{
    Inbound in;
    // An empty value is ignored: it logs nothing and leaves the level as it was.
    EXPECT_TRUE(in.feed(kBatteryLevelCharacteristic, "").isEmpty());
    EXPECT_EQ(in.link.batteryLevel(), 0);
    EXPECT_EQ(in.feed(kBatteryLevelCharacteristic, "57"), QStringList({"← 电池: 87%"}));
    EXPECT_EQ(in.link.batteryLevel(), 87);

    // The bytes are the ASCII text 1.2.3. Unlike the battery level, the revision is taken over
    // without a log line.
    EXPECT_TRUE(in.feed(kFirmwareRevisionCharacteristic, "312E322E33").isEmpty());
    EXPECT_EQ(in.link.firmwareRevision(), "1.2.3");
    in.feed(kFirmwareRevisionCharacteristic, "FFFE");  // not UTF-8: the last good text stays
    EXPECT_EQ(in.link.firmwareRevision(), "1.2.3");
    // C3 begins a two-byte UTF-8 character that never ends. No model has been read so far, so the
    // placeholder stays.
    in.feed(kModelNumberCharacteristic, "C3");
    EXPECT_EQ(in.link.modelNumber(), "—");
    in.feed(kModelNumberCharacteristic, "514B2D33");
    EXPECT_EQ(in.link.modelNumber(), "QK-3");

    // A value from a characteristic the link does not handle is logged with its number, so it can
    // at least be seen.
    EXPECT_EQ(in.feed(0x2A00, "0102"), QStringList({"← 未知(2A00): 01 02"}));
}

}  // namespace
