#include "app/voice/VoiceRecordingToggle.h"

#include "voice/NativeSpeechTranscriptionService.h"

void VoiceRecordingToggle::toggle(NativeSpeechTranscriptionService& speech)
{
    // The service's voice-key toggle takes this place once the service starts
    // recordings itself; until then only the stop half exists.
    if (speech.isRecording())
        speech.stopRecording(!speech.shortPressQivTypeEnabled());
}
