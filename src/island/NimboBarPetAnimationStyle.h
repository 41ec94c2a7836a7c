/*
 * Defines the pet's movement styles for C++ and QML, together with the text name of each.
 */
#pragma once

#include "navigation/RawValues.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How the pet moves, in picker order.
namespace NimboBarPetAnimationStyles {
Q_NAMESPACE
QML_ELEMENT

enum class NimboBarPetAnimationStyle { none, breathe, bounce, blink };
// Makes the value names known to Qt's meta-object system, which needs Q_NAMESPACE above.
Q_ENUM_NS(NimboBarPetAnimationStyle)

QString title(NimboBarPetAnimationStyle style);

}  // namespace NimboBarPetAnimationStyles

using NimboBarPetAnimationStyle = NimboBarPetAnimationStyles::NimboBarPetAnimationStyle;

template <>
struct RawValueTable<NimboBarPetAnimationStyle> {
    // Each name is tied to its enumerator and not to a position, so reordering the enum leaves the
    // texts as they are.
    static constexpr std::array<std::pair<NimboBarPetAnimationStyle, const char*>, 4> entries{{
        {NimboBarPetAnimationStyle::none, "none"},
        {NimboBarPetAnimationStyle::breathe, "breathe"},
        {NimboBarPetAnimationStyle::bounce, "bounce"},
        {NimboBarPetAnimationStyle::blink, "blink"},
    }};
};
