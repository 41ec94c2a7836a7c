#pragma once

#include "voice/VoiceHistoryEntry.h"

#include <QDate>
#include <QList>

// The history entries of one local day, newest first.
struct VoiceHistoryDay {
    QDate day;
    QList<VoiceHistoryEntry> entries;

    bool operator==(const VoiceHistoryDay&) const = default;
};
