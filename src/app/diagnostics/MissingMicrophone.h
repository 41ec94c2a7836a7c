#pragma once

#include <QString>

class NativeSpeechTranscriptionService;
class SystemSettingsOpener;

// What every microphone row says and offers while the microphone cannot be used.
// Linux keeps no microphone permission: a microphone that cannot be used is one
// the audio server does not offer (none plugged in, or no server running), so
// there is nothing to ask for; the one action that helps is the desktop's sound
// settings where it has them, else a fresh look once something changed.
namespace MissingMicrophone {

// "未检测到麦克风或音频服务"
QString statusText();
// Whether the desktop has sound settings to open.
bool opensSoundSettings(const SystemSettingsOpener& opener);
// "打开声音设置" or "再检查一次".
QString actionTitle(bool soundSettings);
QString actionTitle(const SystemSettingsOpener& opener);
// Opens the sound settings, or reads the microphone again at once.
void act(NativeSpeechTranscriptionService& speech, SystemSettingsOpener& opener);

}  // namespace MissingMicrophone
