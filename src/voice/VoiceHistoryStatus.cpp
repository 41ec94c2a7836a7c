/*
 * Converts a dictation status to its text name and back; names are looked up by enumerator value,
 * so their order must follow the enum's.
 */
#include "voice/VoiceHistoryStatus.h"

#include "foundation/EnumCases.h"

namespace VoiceHistoryStatuses {

namespace {

constexpr std::array<const char*, 3> kStatusNames{"ok", "cancelled", "failed"};

}  // namespace

QString rawValue(VoiceHistoryStatus status)
{
    return QString::fromLatin1(kStatusNames[std::size_t(status)]);
}

std::optional<VoiceHistoryStatus> fromRawValue(QStringView raw)
{
    return EnumCases::named(allCases, [](VoiceHistoryStatus s) { return kStatusNames[std::size_t(s)]; }, raw);
}

}  // namespace VoiceHistoryStatuses
