// What the module exports to MediaModule (src/platform), with the types it declares.
#include "media/QtAudioSource.h"
#include "media/QtMicrophoneAccess.h"
#include "media/QtSystemSound.h"
#include "platform/MediaModule.h"

#include <QtGlobal>

extern "C" {

// The factory keeps no pointer to the new object, so its lifetime is in the caller's hands.
Q_DECL_EXPORT AudioSource* qivlet_media_make_audio_source() { return new QtAudioSource; }

Q_DECL_EXPORT MicrophoneAccess* qivlet_media_make_microphone_access() { return new QtMicrophoneAccess; }

Q_DECL_EXPORT SystemSound* qivlet_media_make_system_sound(const QString& folder) { return new QtSystemSound(folder); }
}

// A C export name carries no signature, so a lookup by name could not notice a mismatch; these
// checks turn one into a compile error.
static_assert(std::is_same_v<decltype(&qivlet_media_make_audio_source), MediaModule::MakeAudioSource>);
static_assert(std::is_same_v<decltype(&qivlet_media_make_microphone_access), MediaModule::MakeMicrophoneAccess>);
static_assert(std::is_same_v<decltype(&qivlet_media_make_system_sound), MediaModule::MakeSystemSound>);
