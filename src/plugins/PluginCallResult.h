#pragma once

#include "plugins/JSONValue.h"
#include "plugins/PluginCallError.h"

#include <variant>

// The outcome of a call to a plug-in: its result, or why it failed.
class PluginCallResult {
public:
    PluginCallResult(JSONValue value) : m_outcome(std::move(value)) {}
    PluginCallResult(PluginCallError error) : m_outcome(std::move(error)) {}

    bool ok() const { return std::holds_alternative<JSONValue>(m_outcome); }
    const JSONValue& value() const { return std::get<JSONValue>(m_outcome); }
    const PluginCallError& error() const { return std::get<PluginCallError>(m_outcome); }

private:
    std::variant<JSONValue, PluginCallError> m_outcome;
};
