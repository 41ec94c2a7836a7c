/*
 * Turns a key's shortcut or macro into down, up and pause steps, and maps HID usages to X key
 * codes. A macro takes precedence: the shortcut codes count only when it is empty. Both functions
 * work from their arguments and constant tables alone, so they keep no state between calls.
 */
#include "platform/HidKeyReport.h"

#include <algorithm>
#include <array>

namespace {

// Linux input codes of the keyboard page's usages 0x04-0x73 (a-z, 1-0, Return ... F24),
// 0: none.
constexpr std::array<quint8, 0x70> kInputCodes{
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // a-z
    2, 3, 4, 5, 6, 7, 8, 9, 10, 11,                                                                      // 1-0
    28, 1, 14, 15, 57, 12, 13, 26, 27, 43, 43, 39, 40, 41, 51, 52, 53, 58,  // Return ... slash, Caps Lock
    59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88,                         // F1-F12
    99, 70, 119, 110, 102, 104, 111, 107, 109, 106, 105, 108, 103,          // Print ... Up
    69, 98, 55, 74, 78, 96, 79, 80, 81, 75, 76, 77, 71, 72, 73, 82, 83,     // Num Lock, the keypad
    86, 127, 116, 117,                                                      // non-US \, Menu, Power, keypad =
    183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194};            // F13-F24
// Of the modifier usages 0xE0-0xE7: left Control, Shift, Alt, Meta, then the right ones.
constexpr std::array<quint8, 8> kModifierCodes{29, 42, 56, 125, 97, 54, 100, 126};

constexpr quint8 kXKeycodeOffset = 8;

}  // namespace

namespace HidKeyReport {

QList<Step> steps(const QByteArray& hidCodes, const QByteArray& macro)
{
    using Kind = Step::Kind;
    QList<Step> out;
    if (macro.isEmpty()) {
        // Control+A, usages 0xE0 0x04, gives down E0, down 04, up 04, up E0.
        for (const char usage : hidCodes)
            out.append({Kind::down, quint8(usage)});
        for (auto it = hidCodes.crbegin(); it != hidCodes.crend(); ++it)
            out.append({Kind::up, quint8(*it)});
        return out;
    }
    if (macro.size() % 2 != 0)
        return {};
    // Usages now down, in the order pressed. It keeps a repeated down or a stray up from producing
    // a step.
    QList<quint8> held;
    // The usage is taken by value: callers pass held.constLast(), and a reference to it would not
    // survive the removal.
    const auto release = [&](quint8 usage) {
        if (held.removeOne(usage))
            out.append({Kind::up, usage});
    };
    for (qsizetype at = 0; at < macro.size(); at += 2) {
        const quint8 parameter = quint8(macro.at(at + 1));
        switch (quint8(macro.at(at))) {
        case 0: break;
        case 1:
            if (!held.contains(parameter)) {
                held.append(parameter);
                out.append({Kind::down, parameter});
            }
            break;
        case 2: release(parameter); break;
        // A parameter of 10 gives 30 ms; the largest, 255, gives 765 ms.
        case 3: out.append({Kind::pause, 0, 3 * parameter}); break;
        case 4:
            while (!held.isEmpty())
                release(held.constLast());
            break;
        // Returns an empty list, so the steps gathered before the unknown action are dropped too.
        default: return {};
        }
    }
    // Releases what the macro left down, last pressed first, so no key stays stuck.
    while (!held.isEmpty())
        release(held.constLast());
    return out;
}

std::optional<quint8> xKeycode(quint8 usage)
{
    // 0 stays for usages outside both tables and becomes nullopt. Usage 0x04 (a) reads entry 0,
    // code 30, and gives 38; 0xE1 (left Shift) gives 42 + 8 = 50.
    quint8 code = 0;
    if (usage >= 0x04 && usage - 0x04 < int(kInputCodes.size()))
        code = kInputCodes[usage - 0x04];
    else if (usage >= 0xE0 && usage <= 0xE7)
        code = kModifierCodes[usage - 0xE0];
    return code != 0 ? std::optional<quint8>(quint8(code + kXKeycodeOffset)) : std::nullopt;
}

}  // namespace HidKeyReport
