#pragma once

// Receives the voice key of a dictation route: one down per physical press (no
// repeats) and one up. Called on the GUI thread, after the tap has decided.
class VoiceKeyHandler {
public:
    virtual ~VoiceKeyHandler() = default;
    virtual void handleVoiceKeyDown() = 0;
    virtual void handleVoiceKeyUp() = 0;
};
