/*
 * Names the light states for logs and carries them through JSON as raw numbers, leaving the final
 * range check to fromRaw.
 */
#include "keyboard/IDEState.h"

#include "foundation/Json.h"

namespace IDEStates {

const char* caseName(IDEState state)
{
    switch (state) {
    case IDEState::notification: return "notification";
    case IDEState::permissionRequest: return "permissionRequest";
    case IDEState::postToolUse: return "postToolUse";
    case IDEState::preToolUse: return "preToolUse";
    case IDEState::sessionStart: return "sessionStart";
    case IDEState::stop: return "stop";
    case IDEState::taskCompleted: return "taskCompleted";
    case IDEState::userPromptSubmit: return "userPromptSubmit";
    case IDEState::sessionEnd: return "sessionEnd";
    }
    return "";
}

QJsonValue toJson(IDEState state)
{
    return int(rawValue(state));
}

std::optional<IDEState> fromJson(const QJsonValue& value)
{
    // Must come before toInteger, which answers 0 for a value that is no whole number and would so
    // read as notification.
    if (!Json::isIntegral(value))
        return std::nullopt;
    const qint64 raw = value.toInteger();
    // Tested in 64 bits before narrowing, as 4294967296 cast to int would become 0. Values from 9
    // to 255 pass here and are turned away by fromRaw.
    if (raw < 0 || raw > 255)
        return std::nullopt;
    return fromRaw(int(raw));
}

}  // namespace IDEStates
