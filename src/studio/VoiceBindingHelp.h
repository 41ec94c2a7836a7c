#pragma once

#include "studio/VoicePreset.h"

#include <QString>
#include <QStringList>

// The hover help of the voice key's binding card, for the preset the key shows as
// (VoicePresets::effective): its title and its lines.
namespace VoiceBindingHelp {

// "绑定说明 · " and the preset's label.
QString title(VoicePreset effective);
// Seven lines for the system's transcription and for Fn/Globe, six for custom.
QStringList lines(VoicePreset effective);

}  // namespace VoiceBindingHelp
