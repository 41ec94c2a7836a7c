#pragma once

// Receives the voice key of a dictation route: one down per physical press (no
// repeats) and one up, and the toggle of a simulated press. Called on the GUI
// thread, after the tap has decided.
class VoiceKeyHandler {
public:
    virtual ~VoiceKeyHandler() = default;
    virtual void handleVoiceKeyDown() = 0;
    virtual void handleVoiceKeyUp() = 0;
    // Starts a recording or ends the running one, as a short press would.
    virtual void toggleRecordingFromVoiceKey() = 0;
};
