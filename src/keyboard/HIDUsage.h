#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <string_view>

// Usages of the HID keyboard page: the names the studio shows and the mapping
// from the desktop's virtual key codes.
namespace HIDUsage {

// The usages the studio's defaults, migrations and presets name.
inline constexpr quint8 n = 0x11;
inline constexpr quint8 y = 0x1C;
inline constexpr quint8 enter = 0x28;
inline constexpr quint8 escape = 0x29;
inline constexpr quint8 backspace = 0x2A;
inline constexpr quint8 downArrow = 0x51;
inline constexpr quint8 f17 = 0x6C;
inline constexpr quint8 f18 = 0x6D;
inline constexpr quint8 f19 = 0x6E;
inline constexpr quint8 f20 = 0x6F;

struct Option {
    std::string_view name;  // UTF-8
    quint8 code;
};

// Every key the key field and the macro editor offer, in the order they offer them.
extern const std::array<Option, 107> allOptions;

// The option's name as shown: the Linux words for the command keys (Left Super,
// Right Super in place of Left Cmd, Right Cmd), else its own.
QString optionName(const Option& option);
// The shown name of the first option with this code, or the code as "0x%02X".
QString name(quint8 code);

// The usage of a virtual key code (US layout), or nothing for codes without one
// and for codes above 126.
std::optional<quint8> hidCode(quint16 macKeyCode);

// The usage of an X11 key code (evdev code + 8) for the keys the studio offers,
// or nothing for every other key.
std::optional<quint8> hidCodeForX11KeyCode(quint32 x11KeyCode);

}  // namespace HIDUsage
