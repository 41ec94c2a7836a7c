/*
 * Holds the doubles as plain members and joins them into a service when makeService() is called. A
 * test first adjusts what it needs, such as a switch or one of the typing pointers, and then makes
 * the service. The pointers are dereferenced at that call, so pointing one elsewhere afterwards
 * does not alter a service already made. What the service did can then be read from the doubles,
 * from `printed` and from the log.
 */
#pragma once

// The speech service on doubles in a temporary home: a manual scheduler, fake
// microphone, audio, switches and resets, a scripted "pocketsphinx" recogniser,
// its own status panel, voice store and (switched off) text clean-up, and typing
// through a fake clipboard, paste offer (taken at once), paste shortcut and key
// poster with post access.
// Header only; the test program links qivlet_voice.

#include "foundation/ManualScheduler.h"
#include "foundation/Paths.h"
#include "foundation/TextLog.h"
#include "foundation/UserDefaults.h"
#include "platform/FakeAudioSource.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeFocusedWindow.h"
#include "platform/FakeInputAccess.h"
#include "platform/FakeMicrophoneAccess.h"
#include "platform/FakeMicrophonePermissionReset.h"
#include "platform/FakePasteKeystroke.h"
#include "platform/FakePasteOffer.h"
#include "platform/FakeSecretBackend.h"
#include "platform/FakeScreenLayout.h"
#include "platform/FakeSpeechPermissionReset.h"
#include "platform/FakeSpeechSwitches.h"
#include "platform/RecordingKeyPoster.h"
#include "platform/ScriptedSpeechRecognizer.h"
#include "platform/SecretKeys.h"
#include "platform/SecretStore.h"
#include "support/TempHome.h"
#include "voice/NativeSpeechTranscriptionService.h"
#include "voice/QivTypeTextOptimizer.h"
#include "voice/SpeechRecognizerCatalog.h"
#include "voice/VoiceInputStore.h"
#include "voice/VoiceStatusHUDController.h"

#include <QFile>
#include <QStringList>

#include <memory>

// Members are built in the order they stand and destroyed in reverse, so the order matters: the
// home comes before the files placed in it, the scheduler before what is built on it, and the
// service last, so that it goes while everything it was given still exists.
struct SpeechServiceFixture {
    TempHome home;
    ManualScheduler scheduler;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};
    FakeMicrophoneAccess microphone;
    FakeSpeechSwitches switches;
    SpeechRecognizerCatalog recognizers;
    FakeAudioSource audio;
    // Held by shared pointer, so a test can keep scripting the recogniser after the catalog has
    // been given it.
    std::shared_ptr<ScriptedSpeechRecognizer> pocketsphinx =
        std::make_shared<ScriptedSpeechRecognizer>(scheduler, QStringLiteral("pocketsphinx"));
    FakeMicrophonePermissionReset microphoneReset;
    std::unique_ptr<SpeechPermissionReset> speechReset = std::make_unique<FakeSpeechPermissionReset>();
    FakeInputAccess inputAccess;
    FakeClipboard clipboard;
    // Built on the fake clipboard, whatever typingClipboard is later pointed at.
    FakePasteOffer pasteOffer{clipboard};
    FakePasteKeystroke pasteKeystroke;
    RecordingKeyPoster keyPoster;
    FakeFocusedWindow focus;
    // What typing goes through; a test on the X display puts the desktop's own in place.
    InputAccess* typingAccess = &inputAccess;
    Clipboard* typingClipboard = &clipboard;
    PasteOffer* typingOffer = &pasteOffer;
    PasteKeystroke* typingPaste = &pasteKeystroke;
    KeyPoster* typingKeys = &keyPoster;
    FocusedWindow* typingFocus = &focus;
    // Filled by the function that services() passes as its last entry.
    QStringList printed;
    FakeScreenLayout screens;
    VoiceStatusHUDController statusHUD{scheduler, screens};
    // The store is given the manual scheduler's clock, not the system's, so its time is the
    // test's.
    VoiceInputStore store{VoiceInputStore::Options{home.file(QStringLiteral("voice-input-store.json")),
                                                   &scheduler.clock(), {}}};
    FakeSecretBackend secretBackend;
    std::unique_ptr<SecretStore> secrets;
    std::unique_ptr<QivTypeTextOptimizer> textOptimizer;
    std::unique_ptr<NativeSpeechTranscriptionService> service;

    SpeechServiceFixture()
    {
        // Both switches start on, so a test about one being off changes just that one.
        const QString assistant = QStringLiteral("com.apple.assistant.support");
        switches.set(assistant, QStringLiteral("Assistant Enabled"), true);
        switches.set(assistant, QStringLiteral("Dictation Enabled"), true);
        recognizers.add(pocketsphinx);
        inputAccess.post = true;
        secrets = std::make_unique<SecretStore>(&secretBackend, SecretKeys::preloaded(), scheduler);
        // Started before the optimizer below is handed a reference to it.
        secrets->start();
        textOptimizer = std::make_unique<QivTypeTextOptimizer>(
            QivTypeTextOptimizer::Services{scheduler, *secrets, home.file(QStringLiteral("typeless_config.json"))});
    }

    // The entries are matched by position, so their order must follow the declaration of Services.
    // None of the typing pointers may be null here. The last entry captures `this`, so the fixture
    // must stay in place while a service uses it.
    NativeSpeechTranscriptionService::Services services()
    {
        return {scheduler,
                *defaults,
                microphone,
                switches,
                recognizers,
                audio,
                microphoneReset,
                *speechReset,
                *typingAccess,
                *typingClipboard,
                *typingOffer,
                *typingPaste,
                *typingKeys,
                *typingFocus,
                Paths::nativeSpeechLog(),
                QStringLiteral("lab.morvu.qivletconfig"),
                [this](const QString& line) { printed << line; }};
    }

    // The lines of "native-speech.log" as written, and their messages alone.
    QStringList logLines() const
    {
        // Flushed first, so that lines still waiting to be written are in the file when it is
        // read.
        TextLog::open(Paths::nativeSpeechLog())->flush();
        QFile file(Paths::nativeSpeechLog());
        // A log that cannot be opened, for example because nothing was written, counts as no
        // lines.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList logMessages() const
    {
        QStringList messages;
        // Cuts after the first "] " and keeps later ones: "[x] a] b" becomes "a] b". A line
        // without that mark gives an empty entry, so the indices still match logLines().
        for (const QString& line : logLines())
            messages << line.section(QStringLiteral("] "), 1);
        return messages;
    }

    // A second call replaces the service, and the reference from the first call is then no longer
    // valid. The new service is built before the old one is destroyed, so for a moment both exist
    // on the same doubles.
    NativeSpeechTranscriptionService& makeService()
    {
        service = std::make_unique<NativeSpeechTranscriptionService>(services());
        service->setStatusHUD(&statusHUD);
        service->setVoiceStore(&store);
        service->setTextOptimizer(textOptimizer.get());
        return *service;
    }
};
