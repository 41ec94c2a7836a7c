#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// What produced a history entry; the store itself only makes dictation entries.
// The raw value is the case name.
enum class VoiceHistoryKind { dictation, askAnything };

namespace VoiceHistoryKinds {

inline constexpr std::array<VoiceHistoryKind, 2> allCases{VoiceHistoryKind::dictation, VoiceHistoryKind::askAnything};

QString rawValue(VoiceHistoryKind kind);
// Exact case names only.
std::optional<VoiceHistoryKind> fromRawValue(QStringView raw);

}  // namespace VoiceHistoryKinds
