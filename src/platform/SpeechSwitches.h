#pragma once

#include <QString>

#include <optional>

// The system's Siri and Dictation switches, kept in other programs' preference
// domains and only ever read.
class SpeechSwitches {
public:
    virtual ~SpeechSwitches() = default;
    // A Boolean preference of `domain`: its value (a number counts by its
    // truth); none when absent or of another type.
    virtual std::optional<bool> readBooleanPreference(const QString& domain, const QString& key) const = 0;
};
