#pragma once

#include "navigation/RawValues.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The eight animations of the agent light strip, one per agent status at the same
// position. Stored as the case name.
namespace NimboBarLightAnimationKinds {
Q_NAMESPACE
QML_ELEMENT

enum class NimboBarLightAnimationKind { breathe, scan, flow, fastFlow, stream, blink, flash, alert };
Q_ENUM_NS(NimboBarLightAnimationKind)

}  // namespace NimboBarLightAnimationKinds

using NimboBarLightAnimationKind = NimboBarLightAnimationKinds::NimboBarLightAnimationKind;

template <>
struct RawValueTable<NimboBarLightAnimationKind> {
    static constexpr std::array<std::pair<NimboBarLightAnimationKind, const char*>, 8> entries{{
        {NimboBarLightAnimationKind::breathe, "breathe"},
        {NimboBarLightAnimationKind::scan, "scan"},
        {NimboBarLightAnimationKind::flow, "flow"},
        {NimboBarLightAnimationKind::fastFlow, "fastFlow"},
        {NimboBarLightAnimationKind::stream, "stream"},
        {NimboBarLightAnimationKind::blink, "blink"},
        {NimboBarLightAnimationKind::flash, "flash"},
        {NimboBarLightAnimationKind::alert, "alert"},
    }};
};
