/*
 * Converts a retention to its text name and back, using the enumerator value as index into the
 * names, and gives the age limit of the timed choices.
 */
#include "voice/VoiceHistoryRetention.h"

#include "foundation/EnumCases.h"

namespace VoiceHistoryRetentions {

namespace {

constexpr std::array<const char*, 4> kRetentionNames{"forever", "days7", "days30", "never"};

}  // namespace

QString rawValue(VoiceHistoryRetention retention)
{
    return QString::fromLatin1(kRetentionNames[std::size_t(retention)]);
}

std::optional<VoiceHistoryRetention> fromRawValue(QStringView raw)
{
    return EnumCases::named(allCases, [](VoiceHistoryRetention r) { return kRetentionNames[std::size_t(r)]; }, raw);
}

// Seven days are 7 × 86400 = 604800 seconds and thirty are 2592000. An empty result has two
// opposite meanings, so callers must tell forever from never themselves.
std::optional<std::chrono::seconds> maximumAge(VoiceHistoryRetention retention)
{
    switch (retention) {
    case VoiceHistoryRetention::days7:
        return std::chrono::seconds(604800);
    case VoiceHistoryRetention::days30:
        return std::chrono::seconds(2592000);
    case VoiceHistoryRetention::forever:
    case VoiceHistoryRetention::never:
        break;
    }
    return std::nullopt;
}

}  // namespace VoiceHistoryRetentions
