/*
 * Builds fresh values from constants on each call and keeps no state.
 */
#include "platform/KeyboardFactoryConfiguration.h"

namespace KeyboardFactoryConfiguration {

namespace {

constexpr char kF18 = 0x6D, kReturn = 0x28, kEscape = 0x29, kBackspace = 0x2A;

QByteArray usage(char code) { return QByteArray(1, code); }

}  // namespace

Key key(int mode, int key)
{
    const bool claude = mode == 0;
    switch (key) {
    case 0:
        return {usage(kF18), {}, "Record"};
    case 1:
        return {usage(kReturn), {}, claude ? "Yes" : "Accept"};
    case 2:
        // Down twice and Return, 15 ms apart.
        if (claude)
            return {{}, QByteArray::fromHex("01510251030501510251030501280228"), "No"};
        // Mode 1 gets Backspace; modes 2 and 3, and a number outside the range, get Escape.
        return {usage(mode == 1 ? kBackspace : kEscape), {}, "Reject"};
    default:
        // Key 3 lands here, and so does an index outside 0-3, which is not refused.
        return {usage(kBackspace), {}, "Backspace"};
    }
}

QByteArray lightMapping(int) { return QByteArray::fromHex("0a100c0103060c0500"); }

}  // namespace KeyboardFactoryConfiguration
