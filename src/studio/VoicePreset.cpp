/*
 * Maps presets to and from stored names, and from there to a label, a trigger key and the choice
 * shown. Each function is a plain lookup without shared state, apart from the name table that
 * rawValue and fromRawValue both index by enum value.
 */
#include "studio/VoicePreset.h"

#include "foundation/EnumCases.h"
#include "foundation/LinuxWording.h"
#include "keyboard/HIDUsage.h"

namespace VoicePresets {

namespace {

// Must keep the order of the enum: rawValue(VoicePreset::wechat) reads index 2. Changing a name
// would leave values stored under the old one unmatched.
constexpr std::array<const char*, 8> kPresetNames{
    "macOSNative", "typeless", "wechat", "claudeCode", "kimiCode", "codex", "doubao", "custom"};


}  // namespace

QString rawValue(VoicePreset preset)
{
    return QString::fromLatin1(kPresetNames[std::size_t(preset)]);
}

std::optional<VoicePreset> fromRawValue(QStringView raw)
{
    return EnumCases::named(allCases, [](VoicePreset p) { return kPresetNames[std::size_t(p)]; }, raw);
}

QString label(VoicePreset preset)
{
    switch (preset) {
    case VoicePreset::macOSNative:
    case VoicePreset::claudeCode:
    case VoicePreset::kimiCode: return LinuxWording::text(LinuxWording::Text::nativeTranscription);
    case VoicePreset::typeless: return LinuxWording::text(LinuxWording::Text::functionKeyPreset);
    case VoicePreset::wechat: return QStringLiteral("微信语音");
    case VoicePreset::codex: return QStringLiteral("Codex");
    case VoicePreset::doubao: return QStringLiteral("豆包输入法");
    case VoicePreset::custom: return QStringLiteral("自定义快捷键");
    }
    return {};
}

std::optional<quint8> triggerKeyCode(VoicePreset preset)
{
    switch (preset) {
    case VoicePreset::typeless:
    case VoicePreset::wechat: return HIDUsage::f19;
    case VoicePreset::custom: return std::nullopt;
    // Covers doubao too, so it triggers with F18 although effective() shows it as typeless, whose
    // own key is F19.
    default: return HIDUsage::f18;
    }
}

VoicePreset effective(std::optional<VoicePreset> stored)
{
    if (!stored || *stored == VoicePreset::custom || *stored == VoicePreset::codex)
        return VoicePreset::custom;
    if (isMacOSNativeFamily(*stored))
        return VoicePreset::macOSNative;
    // What remains is typeless, wechat and doubao.
    return VoicePreset::typeless;
}

}  // namespace VoicePresets
