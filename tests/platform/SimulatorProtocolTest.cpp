// The simulated keyboard against the application's frame builders and parsers:
// every command gets the reply the protocol defines.
#include "keyboard/IDEState.h"
#include "keyboard/QivletCommand.h"
#include "keyboard/QivletResponseParser.h"
#include "platform/KeyboardGatt.h"
#include "platform/SimulatedKeyboard.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace KeyboardGatt;

// Passes a built frame to the simulator and the first value that comes back to the application's
// parser. As no event loop runs, the reply has to be there when receive() returns.
struct Keyboard {
    SimulatedKeyboard firmware;
    SimulatedKeyboard::ClientId client = firmware.attachClient();
    QList<QPair<QBluetoothUuid, QByteArray>> sent;

    Keyboard()
    {
        QObject::connect(&firmware, &SimulatedKeyboard::notified, &firmware,
                         [this](SimulatedKeyboard::ClientId, const QBluetoothUuid& c, const QByteArray& v) {
                             sent.append({c, v});
                         });
    }
    // The one reply to `frame`, parsed the way the link parses it.
    std::optional<QivletCommandResponse> send(const QByteArray& frame)
    {
        sent.clear();
        firmware.receive(client, uuid(kCommandCharacteristic), frame);
        // An empty result stands for silence, which lets a test tell a dropped reply from a
        // refusal, where a response with a status exists.
        if (sent.isEmpty())
            return std::nullopt;
        EXPECT_EQ(sent.first().first, uuid(kNotifyCharacteristic));
        // A work mode change also pushes a status frame after its reply. That second value stays
        // in sent and is not parsed here.
        return QivletResponseParser::parseCommandResponse(sent.first().second);
    }
};

}  // namespace

TEST(SimulatorProtocol, EveryConfirmedCommandIsRepliedWithItsByteAndAccepted)
{
    struct Case {
        const char* what;
        QByteArray frame;
        // Runs right after the reply to its own row, so it sees the effects of the rows before it
        // as well.
        std::function<void(const SimulatedKeyboard&)> effect;
    };
    // Several rows give a builder input that does not fit the protocol and check what it makes of
    // it: brightness 0 becomes 1, work mode 7 becomes 3, and a two-byte light mapping is padded
    // with zeros to nine bytes. The description loses its non-ASCII characters and is cut to 20
    // characters, while the name keeps them and ends after 21 bytes of UTF-8 (11 + 6 + 4). The
    // order matters too: the light state row relies on the work mode row having left mode 3
    // active.
    const Case cases[] = {
        {"save", QivletCommand::saveConfig(), [](const auto& k) { EXPECT_EQ(k.saveCount(), 1); }},
        {"mapping", QivletCommand::setKeyMapping(3, 2, QByteArray::fromHex("e104")),
         [](const auto& k) { EXPECT_EQ(k.keyBinding(3, 2).hidCodes, QByteArray::fromHex("e104")); }},
        {"macro", QivletCommand::setKeyMacro(1, 0, QByteArray::fromHex("0004000501e3")),
         [](const auto& k) { EXPECT_EQ(k.keyBinding(1, 0).macro, QByteArray::fromHex("0004000501e3")); }},
        {"description", QivletCommand::setKeyDescription(0, 3, u"审批 Approve all the things, please"),
         [](const auto& k) { EXPECT_EQ(k.keyBinding(0, 3).description, " Approve all the thi"); }},
        {"prepare", QivletCommand::prepareWrite(0, 4096, 0x7000), [](const auto&) {}},
        {"picture", QivletCommand::updatePicture(2, 150, 12, 83),
         [](const auto& k) { EXPECT_EQ(k.pictureState(2), (SimulatedKeyboard::PictureState{150, 12, 83, 70})); }},
        {"light mapping", QivletCommand::setLightMapping(1, QByteArray::fromHex("0d10")),
         [](const auto& k) { EXPECT_EQ(k.lightMapping(1), QByteArray::fromHex("0d1000000000000000")); }},
        {"brightness", QivletCommand::setBrightness(0), [](const auto& k) { EXPECT_EQ(k.brightness(), 1); }},
        {"preview", QivletCommand::previewLightEffect(5), [](const auto& k) { EXPECT_EQ(k.lightMode(), 5); }},
        {"work mode", QivletCommand::setWorkMode(7), [](const auto& k) { EXPECT_EQ(k.workMode(), 3); }},
        {"light state", QivletCommand::updateState(IDEState::permissionRequest),
         [](const auto& k) { EXPECT_EQ(k.lightMode(), 0x10); }},  // mode 3's factory effect of state 1
        {"rename", QivletCommand::changeName(u"nimbo code 键盘 with a long name"),
         [](const auto& k) { EXPECT_EQ(k.name(), QStringLiteral("nimbo code 键盘 wit")); }},
    };
    Keyboard keyboard;
    for (const auto& c : cases) {
        const auto reply = keyboard.send(c.frame);
        ASSERT_TRUE(reply) << c.what;
        // Byte 2 of a frame, after AA BB, is the command, and the reply has to repeat it.
        EXPECT_EQ(reply->cmd, static_cast<quint8>(c.frame.at(2))) << c.what;
        EXPECT_TRUE(reply->accepted()) << c.what << " status " << int(reply->status);
        c.effect(keyboard.firmware);
    }
}

TEST(SimulatorProtocol, StatusAndPictureStateParseAsTheLinkReadsThem)
{
    Keyboard keyboard;
    keyboard.firmware.moveLever(1);
    keyboard.send(QivletCommand::setBrightness(85));
    keyboard.send(QivletCommand::setWorkMode(2));
    keyboard.send(QivletCommand::previewLightEffect(0x0D));

    keyboard.sent.clear();
    // Written directly, not through send(): a status frame has no status byte, the battery level
    // follows the command at once, so it needs its own parser.
    keyboard.firmware.receive(keyboard.client, uuid(kCommandCharacteristic), QivletCommand::queryDeviceStatus());
    ASSERT_EQ(keyboard.sent.size(), 1);
    const auto status = QivletResponseParser::parseDeviceStatus(keyboard.sent.first().second);
    ASSERT_TRUE(status);
    // In order: battery, signal, version 1.6, work mode, light mode, lever, brightness. The last
    // four are the values set above, so each of them is seen to travel through the frame.
    EXPECT_EQ(*status, (QivletDeviceStatus{87, -52, 1, 6, 2, 0x0D, 1, 85}));
    keyboard.firmware.setStatusCarriesBrightness(false);
    keyboard.firmware.receive(keyboard.client, uuid(kCommandCharacteristic), QivletCommand::queryDeviceStatus());
    // The keyboard is still at 85, but the shorter frame no longer says so; 35 is what the parser
    // fills in. sent was not cleared in between, so last() picks the second answer.
    EXPECT_EQ(QivletResponseParser::parseDeviceStatus(keyboard.sent.last().second)->brightness, 35);

    for (quint8 mode = 0; mode < 4; ++mode) {
        const auto reply = keyboard.send(QivletCommand::readPicState(mode));
        ASSERT_TRUE(reply && reply->accepted());
        const auto state = QivletResponseParser::parsePictureStateResponse(reply->payload);
        ASSERT_TRUE(state);
        // The factory ranges lie 70 slots apart, 10 + 70 * mode, each with 70 slots. Length 0
        // means no animation is stored yet, and the interval starts at 100.
        EXPECT_EQ(*state, (QivletPictureState{mode, std::array{10, 80, 150, 220}[mode], 0, 100, 70}));
    }
}

TEST(SimulatorProtocol, APictureUploadEndsInAcknowledgedPiecesAndTheNewAnimation)
{
    Keyboard keyboard;
    // One picture of 25600 bytes makes seven pieces: six of 4096 and a last one of 1024. It fits
    // into one slot of 28672 bytes, so no piece crosses a slot boundary.
    QByteArray frame(25600, '\0');
    for (int i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<char>(i * 7);
    const quint32 slotStart = 10 * 28672;
    int acknowledged = 0;
    for (int offset = 0; offset < frame.size(); offset += 4096) {
        const QByteArray piece = frame.mid(offset, 4096);
        // Each piece has to be announced, and the announcement accepted, before its data is sent;
        // the address is absolute, slot start plus offset.
        const auto prepared = keyboard.send(QivletCommand::prepareWrite(0, piece.size(), slotStart + offset));
        ASSERT_TRUE(prepared && prepared->accepted() && prepared->cmd == 0x80);
        keyboard.sent.clear();
        // A full piece takes 23 packets, 22 of 180 bytes and one of 136; the last piece takes six.
        for (int p = 0; p < piece.size(); p += 180)
            keyboard.firmware.receive(keyboard.client, uuid(kDataCharacteristic), piece.mid(p, 180));
        // One value for all packets together: the acknowledgement comes with the packet that
        // completes the piece.
        ASSERT_EQ(keyboard.sent.size(), 1);
        EXPECT_EQ(keyboard.sent.first().first, uuid(kDataCharacteristic));
        const auto ack = QivletResponseParser::parseCommandResponse(keyboard.sent.first().second);
        ASSERT_TRUE(ack);
        EXPECT_EQ(ack->cmd, QivletCommand::Byte::dataPieceStatus);
        acknowledged += ack->accepted();
    }
    EXPECT_EQ(acknowledged, 7);
    EXPECT_EQ(keyboard.firmware.pictureSlot(10).left(frame.size()), frame);
    // Start slot 10, one picture, 83 ms. This comes after the upload, so the animation refers to a
    // slot that is already filled.
    const auto updated = keyboard.send(QivletCommand::updatePicture(0, 10, 1, 83));
    ASSERT_TRUE(updated && updated->accepted());
    const auto state = QivletResponseParser::parsePictureStateResponse(keyboard.send(QivletCommand::readPicState(0))->payload);
    EXPECT_EQ(state->length, 1);
    EXPECT_EQ(state->intervalMs, 83);
}

TEST(SimulatorProtocol, RejectionsAndDroppedRepliesAsTheLinkSeesThem)
{
    Keyboard keyboard;
    // The application's constant for this command is the 0x84 checked below, so the test also ties
    // the two sides' numbering together.
    keyboard.firmware.rejectCommand(QivletCommand::Byte::setLightMapping, 0x02);
    const auto rejected = keyboard.send(QivletCommand::setLightMapping(0, QByteArray(9, '\x05')));
    ASSERT_TRUE(rejected);
    EXPECT_EQ(rejected->cmd, 0x84);
    EXPECT_EQ(rejected->status, 0x02);
    // A refusal ends after its status byte; there is nothing behind it to parse.
    EXPECT_TRUE(rejected->payload.isEmpty());

    keyboard.firmware.dropReplies(QivletCommand::Byte::previewLightEffect);
    EXPECT_FALSE(keyboard.send(QivletCommand::previewLightEffect(3)));
    // Only the answer is lost. The sender sees silence although the effect is active, so a missing
    // reply does not prove that a command failed.
    EXPECT_EQ(keyboard.firmware.lightMode(), 3);
    EXPECT_EQ(keyboard.firmware.receivedFrames().last(), QivletCommand::previewLightEffect(3));
}
