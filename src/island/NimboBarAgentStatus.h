#pragma once

#include "island/NimboBarLightAnimationKind.h"
#include "navigation/RawValues.h"
#include "ui/QivletColorScheme.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the AI agent is doing, as the island shows it. Stored and exchanged as the
// case name, which is also its id; `allCases` is the order below.
namespace NimboBarAgentStatuses {
Q_NAMESPACE
QML_ELEMENT

enum class NimboBarAgentStatus { idle, listening, thinking, searching, coding, approval, completed, error };
Q_ENUM_NS(NimboBarAgentStatus)

// English title ("Need approval"), the resting capsule's short label ("Approve") and
// the classic pet's glyphs (the coding and error ones end in U+FE0F).
QString title(NimboBarAgentStatus status);
QString compactLabel(NimboBarAgentStatus status);
QString petEmoji(NimboBarAgentStatus status);

// Opaque sRGB light colours; the primary one is also the status's accent. Completed's
// primary is the standard white, resolved in the given appearance or the one in force.
QColor lightPrimary(NimboBarAgentStatus status, QivletColorScheme scheme);
QColor lightPrimary(NimboBarAgentStatus status);
QColor lightSecondary(NimboBarAgentStatus status);

// The light-strip animation at the same position.
NimboBarLightAnimationKind animationKind(NimboBarAgentStatus status);

}  // namespace NimboBarAgentStatuses

using NimboBarAgentStatus = NimboBarAgentStatuses::NimboBarAgentStatus;

template <>
struct RawValueTable<NimboBarAgentStatus> {
    static constexpr std::array<std::pair<NimboBarAgentStatus, const char*>, 8> entries{{
        {NimboBarAgentStatus::idle, "idle"},
        {NimboBarAgentStatus::listening, "listening"},
        {NimboBarAgentStatus::thinking, "thinking"},
        {NimboBarAgentStatus::searching, "searching"},
        {NimboBarAgentStatus::coding, "coding"},
        {NimboBarAgentStatus::approval, "approval"},
        {NimboBarAgentStatus::completed, "completed"},
        {NimboBarAgentStatus::error, "error"},
    }};
};
