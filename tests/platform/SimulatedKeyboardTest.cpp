/*
 * Writes raw hex frames to an in-process SimulatedKeyboard and compares the exact bytes it
 * notifies, with neither a socket nor the application's parsers in between. Bench ties the pieces
 * together: it attaches a client, collects notifications in arrival order and counts disconnect
 * requests. No event loop runs here, so the checks rely on replies being emitted before receive()
 * returns. The keyboard keeps its state within a test, so later expectations build on earlier
 * frames.
 */
#include "platform/KeyboardGatt.h"
#include "platform/SimulatedKeyboard.h"
#include "QtPrinters.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace KeyboardGatt;

// Feeds one client's writes to a keyboard and keeps what it sends back.
struct Bench {
    struct Sent {
        SimulatedKeyboard::ClientId target;
        QBluetoothUuid characteristic;
        QByteArray value;
    };
    SimulatedKeyboard keyboard;
    // Initialised by a call on the member above, so keyboard has to stay declared before client.
    SimulatedKeyboard::ClientId client = keyboard.attachClient();
    std::vector<Sent> sent;
    int disconnects = 0;

    Bench()
    {
        QObject::connect(&keyboard, &SimulatedKeyboard::notified, &keyboard,
                         [this](SimulatedKeyboard::ClientId t, const QBluetoothUuid& c, const QByteArray& v) {
                             sent.push_back({t, c, v});
                         });
        QObject::connect(&keyboard, &SimulatedKeyboard::disconnectRequested, &keyboard, [this] { ++disconnects; });
    }
    // Writes a command frame and returns every value sent back since.
    std::vector<QByteArray> command(const QByteArray& frame)
    {
        // Clearing first limits the result to this frame's replies. sent stays filled afterwards,
        // so a test can still look up the target of each value.
        sent.clear();
        keyboard.receive(client, uuid(kCommandCharacteristic), frame);
        std::vector<QByteArray> values;
        for (const auto& s : sent)
            values.push_back(s.value);
        return values;
    }
    QByteArray only(const QByteArray& frame)
    {
        const auto values = command(frame);
        // Any other count comes back as text such as "<2 replies>", which equals no frame and
        // makes the failed comparison show how many arrived.
        return values.size() == 1 ? values.front() : QByteArray("<" + QByteArray::number(values.size()) + " replies>");
    }
};

}  // namespace

TEST(SimulatedKeyboard, AnswersEveryCommandWithItsByteAndAStatus)
{
    struct Case {
        const char* frame;
        const char* reply;
    };
    // The rows run in order on one keyboard. The status row comes before anything changes a value
    // it reports, and 8301 reads back what 8201 stored: start 0, length 0x0046 = 70, interval
    // 0x0064 = 100. Numbers in the 80 and 82 frames are little-endian: 00 10 is 4096 bytes, and 00
    // 6f 07 00 is address 0x76F00, from which 4096 bytes run past the slot boundary at 0x77000.
    const Case cases[] = {
        {"AABB00CCDD", "AABB0057CC0106000000" "23" "CCDD"},  // status frame: 87 %, -52 dBm, 1.6, mode 0, light 0, lever 0, 35
        {"AABB01CCDD", "AABB0100" "5169766c6574204b6579626f617264" "CCDD"},  // read config: the name
        {"AABB03CCDD", "AABB0300" "0023" "CCDD"},
        {"AABB05CCDD", "AABB0500" "0a100c0103060c0500" "CCDD"},
        {"AABB04CCDD", "AABB0400CCDD"},
        {"AABB7373000104e0CCDD", "AABB7300CCDD"},
        {"AABB7374010200040104CCDD", "AABB7300CCDD"},
        {"AABB737502034869CCDD", "AABB7300CCDD"},
        {"AABB7373040000CCDD", "AABB7301CCDD"},        // mode out of range
        {"AABB7374000004CCDD", "AABB7302CCDD"},      // odd macro length
        {"AABB7376000004CCDD", "AABB7301CCDD"},        // unknown sub-command
        {"AABB8000001000700000CCDD", "AABB8000CCDD"},
        {"AABB8000011000000000CCDD", "AABB8001CCDD"}, // 4097-byte piece
        {"AABB80000010006f0700CCDD", "AABB8004CCDD"}, // crosses the end of a slot
        {"AABB8201000046006400CCDD", "AABB8200CCDD"},
        {"AABB8301CCDD", "AABB8300" "01" "0000" "4600" "6400" "4600" "CCDD"},
        {"AABB8304CCDD", "AABB8301CCDD"},
        {"AABB8402050505050505050505CCDD", "AABB8400CCDD"},
        {"AABB840205CCDD", "AABB8402CCDD"},
        {"AABB8555CCDD", "AABB8500CCDD"},
        {"AABB8500CCDD", "AABB8501CCDD"},
        {"AABB9003CCDD", "AABB9000CCDD"},
        {"AABB9009CCDD", "AABB9001CCDD"},
        {"AABB9110CCDD", "AABB9100CCDD"},
        {"AABB9204CCDD", "AABB9201CCDD"},
        {"AABB42CCDD", "AABB42FECCDD"},
    };
    Bench bench;
    for (const auto& c : cases) {
        EXPECT_EQ(bench.only(hex(c.frame)), hex(c.reply)) << c.frame;
    }
    // What the accepted frames did.
    EXPECT_EQ(bench.keyboard.keyBinding(0, 1).hidCodes, hex("04e0"));
    EXPECT_EQ(bench.keyboard.keyBinding(1, 2).macro, hex("00040104"));
    EXPECT_EQ(bench.keyboard.keyBinding(2, 3).description, "Hi");
    EXPECT_EQ(bench.keyboard.pictureState(1), (SimulatedKeyboard::PictureState{0, 70, 100, 70}));
    EXPECT_EQ(bench.keyboard.lightMapping(2), hex("050505050505050505"));
    // The later 8500 row was refused, so the value from the 8555 row stands.
    EXPECT_EQ(bench.keyboard.brightness(), 0x55);
    // 9003 picks an effect first and 9110 then replaces it; the refused 9009 and 9204 leave the
    // light as it is.
    EXPECT_EQ(bench.keyboard.lightMode(), 0x10);  // preview after light state 3 of mode 0
    EXPECT_EQ(bench.keyboard.saveCount(), 1);
    // Refused and unknown commands are recorded too, hence one entry per row.
    EXPECT_EQ(bench.keyboard.receivedFrames().size(), static_cast<qsizetype>(std::size(cases)));
}

TEST(SimulatedKeyboard, StatusFramesFollowTheStateAndArePushedWhenLeverOrModeMove)
{
    Bench bench;
    bench.keyboard.setStatusCarriesBrightness(false);
    // Twelve bytes instead of thirteen: the brightness byte in front of CCDD is left out.
    EXPECT_EQ(bench.only(hex("AABB00CCDD")).size(), 12);
    bench.keyboard.setStatusCarriesBrightness(true);

    // Light state 5 of mode 1 shows mode 1's sixth effect.
    bench.command(hex("AABB9201CCDD"));
    bench.command(hex("AABB9005CCDD"));
    EXPECT_EQ(bench.keyboard.lightMode(), 6);

    bench.sent.clear();
    bench.keyboard.moveLever(1);
    bench.keyboard.pressModeKey(3);
    bench.keyboard.setBattery(40);
    ASSERT_EQ(bench.sent.size(), 3u);
    EXPECT_EQ(bench.sent[0].target, SimulatedKeyboard::kEveryClient);
    EXPECT_EQ(bench.sent[0].value, hex("AABB0057CC0106" "01" "06" "01" "23CCDD"));
    // The mode key changes the mode byte from 01 to 03; light 06 and lever 01 carry over from the
    // steps before.
    EXPECT_EQ(bench.sent[1].value, hex("AABB0057CC0106" "03" "06" "01" "23CCDD"));
    EXPECT_EQ(bench.sent[2].characteristic, uuid(kBatteryLevelCharacteristic));
    EXPECT_EQ(bench.sent[2].value, hex("28"));
    EXPECT_EQ(bench.keyboard.read(uuid(kBatteryLevelCharacteristic)), hex("28"));

    // A mode set by command is confirmed to the sender and pushed to everyone.
    const auto values = bench.command(hex("AABB9202CCDD"));
    // A mode change by command yields two values, the reply first and the pushed status second, so
    // only() would not fit here.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], hex("AABB9200CCDD"));
    EXPECT_EQ(bench.sent[0].target, bench.client);
    EXPECT_EQ(bench.sent[1].target, SimulatedKeyboard::kEveryClient);
    // Offset 7 is the mode: AA BB, the command byte, battery, signal and the two version bytes
    // fill 0 to 6.
    EXPECT_EQ(static_cast<quint8>(values[1].at(7)), 2);
}

TEST(SimulatedKeyboard, StoresPictureDataPieceByPieceAndAcknowledgesOnTheDataChannel)
{
    Bench bench;
    // Slot 10, second piece: 10 * 0x7000 + 0x1000 = 0x47000, 300 bytes.
    ASSERT_EQ(bench.only(hex("AABB8000" "2C01" "00700400" "CCDD")), hex("AABB8000CCDD"));
    // The announced length 2C 01 is 0x012C = 300. The pattern wraps after 255, yet the bytes
    // around the split at 180 still differ, so a lost or misplaced second packet would show.
    QByteArray piece(300, '\0');
    for (int i = 0; i < piece.size(); ++i)
        piece[i] = static_cast<char>(i);
    bench.sent.clear();
    bench.keyboard.receive(bench.client, uuid(kDataCharacteristic), piece.left(180));
    // With 180 of 300 bytes in, the piece is still open; the remaining 120 complete it and bring
    // the single acknowledgement.
    EXPECT_TRUE(bench.sent.empty());
    bench.keyboard.receive(bench.client, uuid(kDataCharacteristic), piece.mid(180));
    ASSERT_EQ(bench.sent.size(), 1u);
    EXPECT_EQ(bench.sent[0].characteristic, uuid(kDataCharacteristic));
    EXPECT_EQ(bench.sent[0].value, hex("AABB8100CCDD"));
    // Equality with everything from 4096 on also proves that the slot ends at 4096 + 300 = 4396
    // bytes.
    EXPECT_EQ(bench.keyboard.pictureSlot(10).mid(4096), piece);

    // Data with no piece announced, and a piece overrun by its last packet.
    bench.sent.clear();
    // The finished piece used up its announcement, so even one more byte is refused, with status
    // 03.
    bench.keyboard.receive(bench.client, uuid(kDataCharacteristic), hex("00"));
    EXPECT_EQ(bench.sent.back().value, hex("AABB8103CCDD"));
    // Two bytes are announced and three sent. The piece is dropped as a whole: not even the two
    // expected bytes reach the slot.
    bench.command(hex("AABB8000" "0200" "00000000" "CCDD"));
    bench.keyboard.receive(bench.client, uuid(kDataCharacteristic), hex("010203"));
    EXPECT_EQ(bench.sent.back().value, hex("AABB8102CCDD"));
    EXPECT_TRUE(bench.keyboard.pictureSlot(0).isEmpty());
    // Data packets are recorded but are not frames.
    EXPECT_EQ(bench.keyboard.receivedFrames().size(), 2);
    // Two commands plus four data packets of 180, 120, 1 and 3 bytes.
    EXPECT_EQ(bench.keyboard.receivedWrites().size(), 6);
}

TEST(SimulatedKeyboard, FaultsRejectDropAndDisconnect)
{
    Bench bench;
    // The second argument becomes the status of the reply. The frame below is well formed, so its
    // 07 comes from the fault.
    bench.keyboard.rejectCommand(0x84, 0x07);
    EXPECT_EQ(bench.only(hex("AABB8401090909090909090909CCDD")), hex("AABB8407CCDD"));
    EXPECT_EQ(bench.keyboard.lightMapping(1), hex("0a100c0103060c0500"));  // unchanged

    bench.keyboard.dropReplies(0x85);
    EXPECT_TRUE(bench.command(hex("AABB8550CCDD")).empty());
    EXPECT_EQ(bench.keyboard.brightness(), 0x50);  // applied all the same

    // Pieces: rejected and unacknowledged acknowledgements.
    bench.keyboard.rejectCommand(0x81, 0x05);
    bench.command(hex("AABB8000" "0100" "00000000" "CCDD"));
    bench.sent.clear();
    bench.keyboard.receive(bench.client, uuid(kDataCharacteristic), hex("AA"));
    EXPECT_EQ(bench.sent.back().value, hex("AABB8105CCDD"));
    EXPECT_TRUE(bench.keyboard.pictureSlot(0).isEmpty());

    bench.keyboard.dropAllReplies();
    EXPECT_TRUE(bench.command(hex("AABB00CCDD")).empty());
    bench.keyboard.clearFaults();
    EXPECT_EQ(bench.command(hex("AABB00CCDD")).size(), 1u);

    bench.keyboard.disconnectOnCommand(0x82);
    // Applied, this frame would set length 1 for mode 0; the 0 checked below shows that the
    // disconnect comes before any effect, though after recording.
    EXPECT_TRUE(bench.command(hex("AABB82000a0001006400CCDD")).empty());
    EXPECT_EQ(bench.disconnects, 1);
    EXPECT_EQ(bench.keyboard.pictureState(0).length, 0);  // not applied
    EXPECT_EQ(bench.keyboard.receivedFrames().last(), hex("AABB82000a0001006400CCDD"));
}

TEST(SimulatedKeyboard, IgnoresWhatIsNotAFrameButRecordsIt)
{
    Bench bench;
    // In turn: nothing, a header alone, header and trailer without a command byte, a trailer cut
    // short, and bytes without the header.
    for (const char* bytes : {"", "AABB", "AABBCCDD", "AABB00CC", "0102030405"})
        EXPECT_TRUE(bench.command(hex(bytes)).empty()) << bytes;
    EXPECT_EQ(bench.keyboard.receivedFrames().size(), 5);
}
