#include "studio/VoicePreset.h"

#include "studio/EnumCases.h"

namespace VoicePresets {

namespace {

constexpr std::array<const char*, 8> kNames{
    "macOSNative", "typeless", "wechat", "claudeCode", "kimiCode", "codex", "doubao", "custom"};

}  // namespace

QString rawValue(VoicePreset preset)
{
    return QString::fromLatin1(kNames[std::size_t(preset)]);
}

std::optional<VoicePreset> fromRawValue(QStringView raw)
{
    return EnumCases::named(allCases, [](VoicePreset p) { return kNames[std::size_t(p)]; }, raw);
}

}  // namespace VoicePresets
