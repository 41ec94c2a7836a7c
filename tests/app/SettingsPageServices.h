#pragma once

#include "support/SpeechServiceFixture.h"
#include "voice/VoiceRelayService.h"

// What the user centre's settings page reads of the process besides the account:
// the voice relay, made once per process on the scheduler that is standard when it
// is first asked for (made here, so declare this before a fixture that puts a manual
// scheduler in place), and, while this lives, a speech service on doubles in place of
// the process's one, whose permission reads would reach the sound server.
struct SettingsPageServices {
    SettingsPageServices() { NativeSpeechTranscriptionService::setShared(&voice.makeService()); }
    ~SettingsPageServices() { NativeSpeechTranscriptionService::setShared(nullptr); }

    // Before the doubles' temporary home, so the relay logs where the test program does.
    VoiceRelayService& relay = VoiceRelayService::shared();
    SpeechServiceFixture voice;
};
