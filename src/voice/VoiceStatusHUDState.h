#pragma once

#include <QString>

// One state of the voice status panel: what it shows, a title and a subtitle.
struct VoiceStatusHUDState {
    enum class Kind { recording, processing, success, warning };

    Kind kind = Kind::recording;
    QString title;
    QString subtitle;

    bool operator==(const VoiceStatusHUDState&) const = default;
};
