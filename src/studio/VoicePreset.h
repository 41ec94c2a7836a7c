#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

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

// The three presets the voice input method picker offers, in its order.
inline constexpr std::array<VoicePreset, 3> choices{VoicePreset::macOSNative, VoicePreset::typeless, VoicePreset::custom};

// The preset's name shown to the user ("本机语音转写", "按住 F20", ...).
QString label(VoicePreset preset);
// The key a preset binds the voice key to, without modifiers: F18 for the ones the
// system's transcription, Codex and Doubao serve, F19 for the Fn/Globe ones; none
// for custom, which keeps the key's own shortcut.
std::optional<quint8> triggerKeyCode(VoicePreset preset);
// The choice a stored preset shows as: none, custom and codex are custom; the
// system's transcription family is macOSNative; typeless, wechat and doubao are typeless.
VoicePreset effective(std::optional<VoicePreset> stored);

}  // namespace VoicePresets
