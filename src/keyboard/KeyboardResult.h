#pragma once

#include "keyboard/OLEDUploadError.h"

#include <optional>
#include <utility>
#include <variant>

// The outcome of an asynchronous keyboard operation: its value, or why it failed.
template <typename T>
class KeyboardResult {
public:
    KeyboardResult(T value) : m_outcome(std::in_place_index<0>, std::move(value)) {}
    KeyboardResult(OLEDUploadError error) : m_outcome(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_outcome.index() == 0; }
    // Only when ok().
    const T& value() const { return std::get<0>(m_outcome); }
    // Only when !ok().
    const OLEDUploadError& error() const { return std::get<1>(m_outcome); }
    std::optional<OLEDUploadError> failure() const
    {
        return ok() ? std::nullopt : std::optional<OLEDUploadError>(error());
    }

private:
    std::variant<T, OLEDUploadError> m_outcome;
};
