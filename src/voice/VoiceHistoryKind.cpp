/*
 * Converts a history kind to its text name and back; names are looked up by enumerator value, so
 * their order must follow the enum's.
 */
#include "voice/VoiceHistoryKind.h"

#include "foundation/EnumCases.h"

namespace VoiceHistoryKinds {

namespace {

constexpr std::array<const char*, 2> kKindNames{"dictation", "askAnything"};

}  // namespace

QString rawValue(VoiceHistoryKind kind)
{
    return QString::fromLatin1(kKindNames[std::size_t(kind)]);
}

std::optional<VoiceHistoryKind> fromRawValue(QStringView raw)
{
    return EnumCases::named(allCases, [](VoiceHistoryKind k) { return kKindNames[std::size_t(k)]; }, raw);
}

}  // namespace VoiceHistoryKinds
