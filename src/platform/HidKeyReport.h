#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>

// What a key of the keyboard sends to the computer when pressed, as the HID
// keyboard it is: its shortcut (modifier usages first) goes down in order and up in
// reverse, or its macro plays step by step (action, parameter pairs: 1 down, 2 up,
// 3 a pause of parameter × 3 ms, 4 everything up, 0 nothing).
namespace HidKeyReport {

struct Step {
    enum class Kind { down, up, pause };
    Kind kind = Kind::down;
    quint8 usage = 0;      // down, up
    int milliseconds = 0;  // pause

    friend bool operator==(const Step&, const Step&) = default;
};

// The steps of one press; a macro that leaves keys down ends with them up.
// Nothing for a malformed macro (an odd length or an unknown action).
QList<Step> steps(const QByteArray& hidCodes, const QByteArray& macro);

// The X key code the computer gets for a usage of the keyboard page (the Linux
// input code + 8); none for a usage it has no key for.
std::optional<quint8> xKeycode(quint8 usage);

}  // namespace HidKeyReport
