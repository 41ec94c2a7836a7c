#pragma once

#include <QtGlobal>

#include <optional>

// What one macro step does. The raw value is the byte sent.
enum class MacroAction : quint8 {
    noOp = 0,
    downKey = 1,    // press and hold the key in the parameter
    upKey = 2,      // release the key in the parameter
    delay = 3,      // wait parameter × 3 ms
    upAllKeys = 4,  // release every key
};

namespace MacroActions {

constexpr quint8 rawValue(MacroAction action) { return static_cast<quint8>(action); }

// 0-4; anything else is not an action.
constexpr std::optional<MacroAction> fromRaw(int raw)
{
    if (raw < 0 || raw > rawValue(MacroAction::upAllKeys))
        return std::nullopt;
    return static_cast<MacroAction>(raw);
}

// True when the parameter is a key's HID usage.
constexpr bool takesKeycodeParam(MacroAction action)
{
    return action == MacroAction::downKey || action == MacroAction::upKey;
}

}  // namespace MacroActions
