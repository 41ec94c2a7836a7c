/*
 * Checks how a key binding is turned into presses, releases and pauses, and how HID usages map to
 * X key codes. The last test feeds bindings of the simulated keyboard through the same conversion,
 * so the table of macros and the factory keys must agree on one format.
 */
#include "platform/HidKeyReport.h"
#include "platform/SimulatedKeyboard.h"

#include <gtest/gtest.h>

namespace {

using Step = HidKeyReport::Step;
using Kind = Step::Kind;

Step down(quint8 usage) { return {Kind::down, usage}; }
Step up(quint8 usage) { return {Kind::up, usage}; }
Step pause(int milliseconds) { return {Kind::pause, 0, milliseconds}; }

}  // namespace

TEST(HidKeyReport, AShortcutGoesDownInOrderAndUpInReverseAMacroPlaysItsSteps)
{
    // A macro is read as pairs of action and value: 01 presses, 02 releases, 03 pauses for three
    // milliseconds per unit, and 04 releases everything in reverse order. So 0104 0204 0302 0128
    // gives down 04, up 04, a pause of 6 and down 28; the missing release is added at the end. A
    // repeated press adds no step, and the pair 0000 is passed over. An odd length or an unknown
    // action discards the whole macro, even the valid pairs before it.
    const struct {
        const char* what;
        QByteArray hidCodes, macro;
        QList<Step> steps;
    } cases[] = {
        {"Control Shift K", QByteArray::fromHex("e0e10e"), {}, {down(0xE0), down(0xE1), down(0x0E), up(0x0E), up(0xE1), up(0xE0)}},
        {"a macro wins over the shortcut", QByteArray::fromHex("6d"), QByteArray::fromHex("0104020403020128"),
         {down(0x04), up(0x04), pause(6), down(0x28), up(0x28)}},
        {"keys still down come up, each once", {}, QByteArray::fromHex("01e00104010400000104"), {down(0xE0), down(0x04), up(0x04), up(0xE0)}},
        {"everything up", {}, QByteArray::fromHex("01e0010404000105"), {down(0xE0), down(0x04), up(0x04), up(0xE0), down(0x05), up(0x05)}},
        {"an odd macro", {}, QByteArray::fromHex("010402"), {}},
        {"an unknown action", {}, QByteArray::fromHex("0104090002 04"), {}},
        {"bound to nothing", {}, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HidKeyReport::steps(c.hidCodes, c.macro), c.steps) << c.what;
}

TEST(HidKeyReport, UsagesGiveTheKeyCodesOfAHidKeyboardOnX)
{
    EXPECT_EQ(HidKeyReport::xKeycode(0x04), 38);  // a
    EXPECT_EQ(HidKeyReport::xKeycode(0x28), 36);  // Return
    EXPECT_EQ(HidKeyReport::xKeycode(0x51), 116); // Down
    EXPECT_EQ(HidKeyReport::xKeycode(0x6D), 196); // F18
    EXPECT_EQ(HidKeyReport::xKeycode(0x73), 202); // F24
    EXPECT_EQ(HidKeyReport::xKeycode(0xE0), 37);  // left Control
    EXPECT_EQ(HidKeyReport::xKeycode(0xE7), 134); // right Meta
    // These lie just outside the mapped ranges: 03 is below the first letter, 74 is past F24, and
    // DF and E8 enclose the eight modifiers E0 to E7.
    for (const quint8 none : {0x00, 0x03, 0x74, 0xDF, 0xE8})
        EXPECT_FALSE(HidKeyReport::xKeycode(none).has_value()) << int(none);
}

TEST(HidKeyReport, TheSimulatedKeyboardsFactoryKeysPlayTheDefaultConfiguration)
{
    const SimulatedKeyboard keyboard;
    EXPECT_EQ(HidKeyReport::steps(keyboard.keyBinding(0, 0).hidCodes, keyboard.keyBinding(0, 0).macro),
              (QList<Step>{down(0x6D), up(0x6D)}));
    // This macro presses Down twice and then Return, with pauses of 15 milliseconds that keep the
    // presses apart.
    const auto no = keyboard.keyBinding(0, 2);
    EXPECT_EQ(HidKeyReport::steps(no.hidCodes, no.macro),
              (QList<Step>{down(0x51), up(0x51), pause(15), down(0x51), up(0x51), pause(15), down(0x28), up(0x28)}));
    EXPECT_EQ(keyboard.keyBinding(1, 2).hidCodes, QByteArray::fromHex("2a"));
    EXPECT_EQ(keyboard.keyBinding(3, 2).hidCodes, QByteArray::fromHex("29"));
    EXPECT_EQ(keyboard.keyBinding(2, 3).hidCodes, QByteArray::fromHex("2a"));
}
