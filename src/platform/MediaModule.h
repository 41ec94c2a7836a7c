#pragma once

#include "platform/AudioSource.h"
#include "platform/MicrophoneAccess.h"
#include "platform/SystemSound.h"

#include <QString>

#include <memory>

// The audio layers over Qt Multimedia (src/media) live in a module of their own,
// lib/libqivlet-media.so beside the program's folder, opened on the first use of
// one of them: the audio libraries cost the start nothing. Each call makes a new
// object; null when the module cannot be opened (errorString() says why).
// GUI thread.
namespace MediaModule {

std::unique_ptr<AudioSource> makeAudioSource();
std::unique_ptr<MicrophoneAccess> makeMicrophoneAccess();
// The sounds of `folder` (see QtSystemSound).
std::unique_ptr<SystemSound> makeSystemSound(const QString& folder);
QString errorString();

// What the module exports, unmangled; each gives a new object the caller owns.
using MakeAudioSource = AudioSource* (*)();
using MakeMicrophoneAccess = MicrophoneAccess* (*)();
using MakeSystemSound = SystemSound* (*)(const QString& folder);
inline constexpr char makeAudioSourceName[] = "qivlet_media_make_audio_source";
inline constexpr char makeMicrophoneAccessName[] = "qivlet_media_make_microphone_access";
inline constexpr char makeSystemSoundName[] = "qivlet_media_make_system_sound";

}  // namespace MediaModule
