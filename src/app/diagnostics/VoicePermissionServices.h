#pragma once

class NativeSpeechTranscriptionService;
class QivletBLEManager;
class Scheduler;
class SystemSettingsOpener;
class VoiceRelayService;

// What the permission requests and the settings openers work on: the keyboard
// link (Bluetooth), the voice relay (input monitoring, accessibility), the speech
// service (microphone, speech recognition, Siri, Dictation), the opener of the
// settings and the scheduler of their delayed steps. Held by reference; a
// delayed step that finds a service gone does nothing.
struct VoicePermissionServices {
    QivletBLEManager& bleManager;
    VoiceRelayService& voiceRelay;
    NativeSpeechTranscriptionService& nativeSpeech;
    SystemSettingsOpener& opener;
    Scheduler& scheduler;

    // The process's voice services, the desktop's opener and the standard scheduler.
    static VoicePermissionServices standard(QivletBLEManager& bleManager);
};
