#pragma once

#include <QJsonValue>
#include <QtGlobal>

#include <array>
#include <optional>

// The keyboard's nine light states. The raw value is what travels in frames; the
// order is also the order of the nine effect bytes of a light mapping.
enum class IDEState : quint8 {
    notification = 0,
    permissionRequest = 1,
    postToolUse = 2,
    preToolUse = 3,
    sessionStart = 4,
    stop = 5,
    taskCompleted = 6,
    userPromptSubmit = 7,
    sessionEnd = 8,
};

namespace IDEStates {

inline constexpr std::array<IDEState, 9> allCases{
    IDEState::notification, IDEState::permissionRequest, IDEState::postToolUse,
    IDEState::preToolUse,   IDEState::sessionStart,      IDEState::stop,
    IDEState::taskCompleted, IDEState::userPromptSubmit, IDEState::sessionEnd,
};

constexpr quint8 rawValue(IDEState state) { return static_cast<quint8>(state); }

// 0-8 give their state; any other value gives nothing.
constexpr std::optional<IDEState> fromRaw(int raw)
{
    if (raw < 0 || raw >= int(allCases.size()))
        return std::nullopt;
    return allCases[std::size_t(raw)];
}

// The case name ("permissionRequest"), for logs.
const char* caseName(IDEState state);

// The JSON form is the raw number.
QJsonValue toJson(IDEState state);
// A whole number 0-8; anything else gives nothing.
std::optional<IDEState> fromJson(const QJsonValue& value);

}  // namespace IDEStates
