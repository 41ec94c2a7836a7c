/*
 * Checks the bytes that the QivletCommand builders produce for the keyboard. Each builder puts its
 * command byte and payload between the head AA BB and the tail CC DD, and most cases compare the
 * complete frame as hex text. The edge cases show how arguments out of range are cut, padded,
 * limited or passed through, and how text is shortened without leaving half a character.
 */
#include "keyboard/QivletCommand.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

namespace {

// Upper-case hex with spaces, so a failed comparison shows both frames in the notation of the
// table.
std::string spaced(const QByteArray& bytes)
{
    return bytes.toHex(' ').toUpper().toStdString();
}

}  // namespace

TEST(QivletCommand, BuildersFrameTheirPayloads)
{
    using namespace QivletCommand;
    struct Case { const char* what; QByteArray frame; const char* expected; };
    // Two more than the nine effects a light mapping holds, to show that the rest is dropped.
    const QByteArray elevenEffects = hex("01 02 03 04 05 06 07 08 09 0A 0B");
    // Numbers wider than a byte go out low byte first: the length 4096 is 0x1000 and becomes 00
    // 10, and 0x7000 in four bytes becomes 00 70 00 00. The length has two bytes, so 65537 turns
    // into 01 00 and -1 into FF FF. Brightness is held between 1 and 100 and the work mode to at
    // most 3, while the mode and key of a macro pass unchecked.
    const Case cases[] = {
        {"status query", queryDeviceStatus(), "AA BB 00 CC DD"},
        {"save", saveConfig(), "AA BB 04 CC DD"},
        {"empty name", changeName(u""), "AA BB 01 CC DD"},
        {"name", changeName(u"Qivlet"), "AA BB 01 51 69 76 6C 65 74 CC DD"},
        {"key mapping", setKeyMapping(1, 2, hex("E0 E1 04")), "AA BB 73 73 01 02 E0 E1 04 CC DD"},
        {"empty key mapping", setKeyMapping(3, 0, {}), "AA BB 73 73 03 00 CC DD"},
        {"key macro", setKeyMacro(0, 2, hex("01 51 02 51")), "AA BB 73 74 00 02 01 51 02 51 CC DD"},
        {"mode and key unchecked", setKeyMacro(9, 200, {}), "AA BB 73 74 09 C8 CC DD"},
        {"empty description", setKeyDescription(0, 3, u""), "AA BB 73 75 00 03 CC DD"},
        {"prepare write", prepareWrite(0, 4096, 0x7000), "AA BB 80 00 00 10 00 70 00 00 CC DD"},
        {"chunk length keeps its low 16 bits", prepareWrite(0, 65537, 0), "AA BB 80 00 01 00 00 00 00 00 CC DD"},
        {"negative chunk length", prepareWrite(5, -1, 0x12345678), "AA BB 80 05 FF FF 78 56 34 12 CC DD"},
        {"update picture", updatePicture(1, 0, 70, 100), "AA BB 82 01 00 00 46 00 64 00 CC DD"},
        {"update picture, wide fields", updatePicture(3, 0x1234, 0xFFFF, 0x0100), "AA BB 82 03 34 12 FF FF 00 01 CC DD"},
        {"read picture state", readPicState(2), "AA BB 83 02 CC DD"},
        {"light mapping padded", setLightMapping(2, hex("05")), "AA BB 84 02 05 00 00 00 00 00 00 00 00 CC DD"},
        {"light mapping cut", setLightMapping(0, elevenEffects), "AA BB 84 00 01 02 03 04 05 06 07 08 09 CC DD"},
        {"light mapping empty", setLightMapping(1, {}), "AA BB 84 01 00 00 00 00 00 00 00 00 00 CC DD"},
        {"brightness 0 is 1", setBrightness(0), "AA BB 85 01 CC DD"},
        {"brightness 1", setBrightness(1), "AA BB 85 01 CC DD"},
        {"brightness 35", setBrightness(35), "AA BB 85 23 CC DD"},
        {"brightness 100", setBrightness(100), "AA BB 85 64 CC DD"},
        {"brightness 101", setBrightness(101), "AA BB 85 64 CC DD"},
        {"brightness 255", setBrightness(255), "AA BB 85 64 CC DD"},
        {"state", updateState(IDEState::permissionRequest), "AA BB 90 01 CC DD"},
        {"last state", updateState(IDEState::sessionEnd), "AA BB 90 08 CC DD"},
        {"effect preview", previewLightEffect(0xFE), "AA BB 91 FE CC DD"},
        {"work mode", setWorkMode(2), "AA BB 92 02 CC DD"},
        {"work mode 7 is 3", setWorkMode(7), "AA BB 92 03 CC DD"},
        {"bare frame", frame(0x05), "AA BB 05 CC DD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spaced(c.frame), c.expected) << c.what;
}

// Characters outside ASCII are removed before the twenty are counted. If the cut came first, the
// two Chinese characters at the front or in the middle would use up two places and leave 18
// letters.
TEST(QivletCommand, DescriptionKeepsTwentyAsciiCharacters)
{
    const QString thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
    const QByteArray expected = hex("AA BB 73 75 00 01") + "abcdefghijklmnopqrst" + hex("CC DD");
    EXPECT_EQ(QivletCommand::setKeyDescription(0, 1, QStringLiteral("批准") + thirty), expected);
    EXPECT_EQ(QivletCommand::setKeyDescription(0, 1, thirty.left(5) + QStringLiteral("批准") + thirty.mid(5)), expected);
    EXPECT_EQ(QivletCommand::setKeyDescription(0, 1, thirty + QStringLiteral("批准")), expected);
}

TEST(QivletCommand, NameIsCutAtTheLastWholeCharacterWithinTwentyOneBytes)
{
    // `sent` is the expected payload alone, without head, command and tail.
    struct Case { QString name; QByteArray sent; };
    // The limit counts UTF-8 bytes, not characters. 18 letters and a three-byte character make
    // exactly 21 and pass; with 19 letters the sum is 22, and the whole character is dropped
    // instead of its last byte.
    const Case cases[] = {
        // 30 ASCII bytes: the first 21.
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"), "ABCDEFGHIJKLMNOPQRSTU"},
        // Exactly 21 bytes of three-byte characters pass whole.
        {QStringLiteral("键盘键盘键盘键"), QStringLiteral("键盘键盘键盘键").toUtf8()},
        // 20 ASCII bytes and a three-byte character straddling byte 21: the character goes.
        {QStringLiteral("ABCDEFGHIJKLMNOPQRST键"), "ABCDEFGHIJKLMNOPQRST"},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRS键"), "ABCDEFGHIJKLMNOPQRS"},
        {QStringLiteral("ABCDEFGHIJKLMNOPQR键"), QByteArray("ABCDEFGHIJKLMNOPQR") + QStringLiteral("键").toUtf8()},
        // A four-byte character (surrogate pair) straddling the limit.
        {QStringLiteral("ABCDEFGHIJKLMNOPQR\U0001F600"), "ABCDEFGHIJKLMNOPQR"},
    };
    for (const Case& c : cases) {
        const QByteArray frame = QivletCommand::changeName(c.name);
        // Three bytes precede the name (AA BB and the command) and two follow it, so the payload
        // is the frame's size less 5.
        EXPECT_EQ(frame.mid(3, frame.size() - 5), c.sent) << c.name.toStdString();
        EXPECT_LE(frame.size() - 5, 21);
        // What the keyboard stores decodes back to a prefix of the name.
        EXPECT_TRUE(c.name.startsWith(QString::fromUtf8(c.sent)));
    }
}
