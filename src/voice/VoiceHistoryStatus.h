#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// How a dictation ended. The raw value is the case name.
enum class VoiceHistoryStatus { ok, cancelled, failed };

namespace VoiceHistoryStatuses {

inline constexpr std::array<VoiceHistoryStatus, 3> allCases{VoiceHistoryStatus::ok, VoiceHistoryStatus::cancelled,
                                                            VoiceHistoryStatus::failed};

QString rawValue(VoiceHistoryStatus status);
// Exact case names only.
std::optional<VoiceHistoryStatus> fromRawValue(QStringView raw);

}  // namespace VoiceHistoryStatuses
