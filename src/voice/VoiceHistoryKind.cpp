#include "voice/VoiceHistoryKind.h"

#include "foundation/EnumCases.h"

namespace VoiceHistoryKinds {

namespace {

constexpr std::array<const char*, 2> kNames{"dictation", "askAnything"};

}  // namespace

QString rawValue(VoiceHistoryKind kind)
{
    return QString::fromLatin1(kNames[std::size_t(kind)]);
}

std::optional<VoiceHistoryKind> fromRawValue(QStringView raw)
{
    return EnumCases::named(allCases, [](VoiceHistoryKind k) { return kNames[std::size_t(k)]; }, raw);
}

}  // namespace VoiceHistoryKinds
