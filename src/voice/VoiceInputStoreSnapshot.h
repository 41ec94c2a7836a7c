#pragma once

#include "voice/VoiceDictionaryEntry.h"
#include "voice/VoiceHistoryEntry.h"
#include "voice/VoiceHistoryRetention.h"

#include <QList>

// The whole persistent state of the voice input store, as it goes to and comes
// from its file.
struct VoiceInputStoreSnapshot {
    VoiceHistoryRetention retention = VoiceHistoryRetention::forever;
    QList<VoiceHistoryEntry> history;
    QList<VoiceDictionaryEntry> dictionary;

    bool operator==(const VoiceInputStoreSnapshot&) const = default;
};
