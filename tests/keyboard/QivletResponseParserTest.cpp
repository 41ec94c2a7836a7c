/*
 * These tables pin down how raw keyboard bytes become frames, command replies, device status and
 * picture state. Each row pairs a hex string with the expected result, and std::nullopt means the
 * bytes must be refused. Status is parsed from a whole frame, whereas picture state is parsed from
 * the payload that parseCommandResponse() has already cut out. The last test feeds builder output
 * back through the parsers, so both sides must agree on the layout.
 */
#include "keyboard/QivletCommand.h"
#include "keyboard/QivletResponseParser.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

using namespace QivletResponseParser;

namespace {

}  // namespace

TEST(QivletResponseParser, RecognisesFramesByHeaderAndTrailer)
{
    struct Case { const char* bytes; bool frame; };
    // The shortest frame is header plus trailer, four bytes with nothing between. Three bytes are
    // refused even though they begin correctly.
    const Case cases[] = {
        {"AA BB CC DD", true},     {"AA BB 84 CC DD", true}, {"AA BB 84 00 CC DD", true},
        {"", false},               {"AA BB CC", false},      {"AA BC 00 CC DD", false},
        {"BB AA 00 CC DD", false}, {"AA BB 00 CC DE", false}, {"AA BB 00 DD CC", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isProtocolFrame(hex(c.bytes)), c.frame) << c.bytes;
}

TEST(QivletResponseParser, CommandReplies)
{
    struct Case { const char* bytes; std::optional<QivletCommandResponse> reply; };
    // A reply needs at least six bytes: header, command, status and trailer. What lies between
    // status and trailer is the payload, so in AA BB 81 00 CC CC DD the first CC is data and the
    // last two bytes are the trailer.
    const Case cases[] = {
        {"AA BB 84 00 CC DD", QivletCommandResponse{0x84, 0x00, {}}},
        {"AA BB 73 01 CC DD", QivletCommandResponse{0x73, 0x01, {}}},
        {"AA BB 83 00 01 00 00 46 00 64 00 46 00 CC DD",
         QivletCommandResponse{0x83, 0x00, hex("01 00 00 46 00 64 00 46 00")}},
        {"AA BB 81 00 CC CC DD", QivletCommandResponse{0x81, 0x00, hex("CC")}},
        {"AA BB 84 CC DD", std::nullopt},      // a frame, but too short for a reply
        {"AA BB CC DD", std::nullopt},
        {"AA BB 84 00 CC", std::nullopt},      // truncated trailer
        {"00 BB 84 00 CC DD", std::nullopt},
        {"AA BB 01 00 00 00 00 00 00 00 CC DD", QivletCommandResponse{0x01, 0x00, hex("00 00 00 00 00 00")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseCommandResponse(hex(c.bytes)), c.reply) << c.bytes;
    // Only the status byte differs in meaning here: 01 is a refusal, 00 an acceptance.
    EXPECT_FALSE(parseCommandResponse(hex("AA BB 00 01 CC DD"))->accepted());
    EXPECT_TRUE(parseCommandResponse(hex("AA BB 04 00 CC DD"))->accepted());
}

TEST(QivletResponseParser, StatusFrames)
{
    // battery 80, signal F6 (-10), firmware 2.7, mode 1, effect 3, lever manual (1).
    const QivletDeviceStatus noBrightness{80, -10, 2, 7, 1, 3, 1, 35};
    // Brightness is an optional eighth field. A 12-byte frame lacks it and yields 35; a 13-byte
    // frame supplies it, here 0x40 = 64.
    QivletDeviceStatus withBrightness = noBrightness;
    withBrightness.brightness = 64;
    struct Case { const char* bytes; std::optional<QivletDeviceStatus> status; };
    // The signal byte is signed, so F6 is 246 - 256 = -10 and 80 is -128, while battery FF stays
    // 255. A brightness byte of 00 is kept as 0 and not replaced by 35.
    const Case cases[] = {
        {"AA BB 00 50 F6 02 07 01 03 01 CC DD", noBrightness},
        {"AA BB 00 50 F6 02 07 01 03 01 40 CC DD", withBrightness},
        {"AA BB 00 50 F6 02 07 01 03 01 40 99 98 CC DD", withBrightness},  // extra bytes ignored
        {"AA BB 00 FF 7F 00 00 00 00 00 CC DD", QivletDeviceStatus{255, 127, 0, 0, 0, 0, 0, 35}},
        {"AA BB 00 00 80 00 00 00 00 00 00 CC DD", QivletDeviceStatus{0, -128, 0, 0, 0, 0, 0, 0}},
        {"AA BB 01 50 F6 02 07 01 03 01 CC DD", std::nullopt},  // not command 00
        {"AA BB 00 50 F6 02 07 01 03 CC DD", std::nullopt},     // 11 bytes
        {"AA BB 00 50 F6 02 07 01 03 01 CC DE", std::nullopt},
        {"AB BB 00 50 F6 02 07 01 03 01 CC DD", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseDeviceStatus(hex(c.bytes)), c.status) << c.bytes;
    // A frame that is not a status is still a reply with its own command byte.
    EXPECT_EQ(parseCommandResponse(hex("AA BB 01 50 F6 02 07 01 03 01 CC DD"))->cmd, 0x01);
}

TEST(QivletResponseParser, PictureStatePayloads)
{
    struct Case { const char* bytes; std::optional<QivletPictureState> state; };
    // One mode byte is followed by four 16-bit values, low byte first: DC 00 is 220 and 00 01 is
    // 256. That makes nine bytes the minimum; eight are refused, and the trailing EE EE is
    // ignored.
    const Case cases[] = {
        {"01 00 00 46 00 64 00 46 00", QivletPictureState{1, 0, 70, 100, 70}},
        {"03 DC 00 34 12 FF FF 00 01 EE EE", QivletPictureState{3, 220, 0x1234, 0xFFFF, 256}},
        {"01 00 00 46 00 64 00 46", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsePictureStateResponse(hex(c.bytes)), c.state) << c.bytes;
}

TEST(QivletResponseParser, ReadsWhatTheBuildersWrite)
{
    // Reply 83 carrying the same layout the upload command sends after its mode.
    const QByteArray update = QivletCommand::updatePicture(2, 150, 70, 83);
    // mid(3, 7) skips the two header bytes and the command, then takes 02, 96 00, 46 00 and 53 00,
    // that is 2, 150, 70 and 83. The zero byte in front becomes the reply's status, and 46 00 adds
    // the last value, 70.
    const QByteArray reply = QivletCommand::frame(0x83, QByteArray(1, '\0') + update.mid(3, 7) + hex("46 00"));
    const auto response = parseCommandResponse(reply);
    ASSERT_TRUE(response);
    EXPECT_EQ(parsePictureStateResponse(response->payload), (QivletPictureState{2, 150, 70, 83, 70}));
}
