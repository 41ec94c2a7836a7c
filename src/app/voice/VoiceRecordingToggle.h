#pragma once

class NativeSpeechTranscriptionService;

// What the panes' trial and retry buttons do: what a short press of the voice key
// does, starting a dictation when none runs and otherwise ending the running one.
namespace VoiceRecordingToggle {

void toggle(NativeSpeechTranscriptionService& speech);

}  // namespace VoiceRecordingToggle
