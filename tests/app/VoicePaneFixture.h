#pragma once

// The voice settings panes' services on doubles: the speech service of
// SpeechServiceFixture, a voice relay on a fake tap and fake input access, and a
// store in the same temporary home on the same manual clock, with numbered ids.

#include "foundation/NotificationCenter.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeInputAccess.h"
#include "platform/FakeKeyEventTap.h"
#include "support/SpeechServiceFixture.h"
#include "voice/VoiceInputStore.h"
#include "voice/VoiceRelayService.h"

#include <memory>

struct VoicePaneFixture : SpeechServiceFixture {
    NativeSpeechTranscriptionService& speech = makeService();
    NotificationCenter relayNotifications;
    FakeKeyEventTap tap;
    FakeInputAccess inputAccess;
    VoiceRelayService relay{relayOptions()};
    int lastId = 0;
    VoiceInputStore store{storeOptions()};
    FakeClipboard clipboard;

    static QUuid numberedId(int n)
    {
        return QUuid::fromString(QStringLiteral("a0000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
    }
    static QString idText(int n) { return numberedId(n).toString(QUuid::WithoutBraces).toUpper(); }

    VoiceRelayService::Options relayOptions()
    {
        VoiceRelayService::Options options;
        options.tap = &tap;
        options.inputAccess = &inputAccess;
        options.notifications = &relayNotifications;
        options.scheduler = &scheduler;
        options.defaults = defaults.get();
        options.logPath = home.file(QStringLiteral("voice-relay.log"));
        return options;
    }

    VoiceInputStore::Options storeOptions()
    {
        VoiceInputStore::Options options;
        options.filePath = home.file(QStringLiteral("voice-input-store.json"));
        options.clock = &scheduler.clock();
        options.makeId = [this] { return numberedId(++lastId); };
        return options;
    }

    VoiceHistoryEntry record(int id, const QDateTime& at, VoiceHistoryStatus status = VoiceHistoryStatus::ok,
                             const QString& text = QStringLiteral("t")) const
    {
        return {numberedId(id), at, text, VoiceHistoryKind::dictation, status};
    }
};
