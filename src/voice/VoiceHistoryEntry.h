#pragma once

#include "voice/VoiceHistoryKind.h"
#include "voice/VoiceHistoryStatus.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

// One finished dictation. Equal when all five fields are.
struct VoiceHistoryEntry {
    QUuid id;
    QDateTime createdAt;
    QString text;  // trimmed, or the placeholder of a dictation that gave none
    VoiceHistoryKind kind = VoiceHistoryKind::dictation;
    VoiceHistoryStatus status = VoiceHistoryStatus::ok;

    bool operator==(const VoiceHistoryEntry&) const = default;
};
