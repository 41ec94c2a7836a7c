#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <chrono>
#include <optional>

// Qt's keyword macro of the same name would take the place of the first case.
#undef forever

// How long dictation history stays. The raw value is the case name.
enum class VoiceHistoryRetention { forever, days7, days30, never };

namespace VoiceHistoryRetentions {

inline constexpr std::array<VoiceHistoryRetention, 4> allCases{
    VoiceHistoryRetention::forever, VoiceHistoryRetention::days7, VoiceHistoryRetention::days30,
    VoiceHistoryRetention::never};

QString rawValue(VoiceHistoryRetention retention);
// Exact case names only.
std::optional<VoiceHistoryRetention> fromRawValue(QStringView raw);

// The age an entry may reach and stay: 7 or 30 days; nothing for forever and never.
std::optional<std::chrono::seconds> maximumAge(VoiceHistoryRetention retention);

}  // namespace VoiceHistoryRetentions
