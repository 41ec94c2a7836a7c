#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// What the voice key does. The raw value is the case name.
enum class VoicePreset { macOSNative, typeless, wechat, claudeCode, kimiCode, codex, doubao, custom };

namespace VoicePresets {

inline constexpr std::array<VoicePreset, 8> allCases{
    VoicePreset::macOSNative, VoicePreset::typeless, VoicePreset::wechat, VoicePreset::claudeCode,
    VoicePreset::kimiCode,    VoicePreset::codex,    VoicePreset::doubao, VoicePreset::custom};

QString rawValue(VoicePreset preset);
std::optional<VoicePreset> fromRawValue(QStringView raw);

// The presets served by the system's own speech transcription.
constexpr bool isMacOSNativeFamily(VoicePreset preset)
{
    return preset == VoicePreset::macOSNative || preset == VoicePreset::claudeCode || preset == VoicePreset::kimiCode;
}

}  // namespace VoicePresets
