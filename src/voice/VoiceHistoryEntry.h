#pragma once

#include "voice/VoiceHistoryKind.h"
#include "voice/VoiceHistoryStatus.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

// One finished dictation. Equal when all fields are.
struct VoiceHistoryEntry {
    QUuid id;
    QDateTime createdAt;
    QString text;  // trimmed, the placeholder of a dictation that gave none, or empty beside a cause
    VoiceHistoryKind kind = VoiceHistoryKind::dictation;
    VoiceHistoryStatus status = VoiceHistoryStatus::ok;
    // A dictation whose recording did not become text: why, in the user's words.
    QString cause{};
    // The file of its recording in the store's recordings folder, kept until its text
    // is in (VoiceRecordingFolder's name); empty when none is kept.
    QString recording{};

    bool operator==(const VoiceHistoryEntry&) const = default;
};
