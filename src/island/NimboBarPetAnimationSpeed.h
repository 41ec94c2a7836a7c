/*
 * Defines the pet's speed choices, opens them to QML and gives each a text name through
 * RawValueTable.
 */
#pragma once

#include "navigation/RawValues.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How fast the pet's animation runs, in picker order.
namespace NimboBarPetAnimationSpeeds {
// Gives the namespace the meta-object that Q_ENUM_NS below registers the enum in.
Q_NAMESPACE
QML_ELEMENT

enum class NimboBarPetAnimationSpeed { slow, normal, fast };
Q_ENUM_NS(NimboBarPetAnimationSpeed)

QString title(NimboBarPetAnimationSpeed speed);
// Seconds of one animation cycle.
double period(NimboBarPetAnimationSpeed speed);

}  // namespace NimboBarPetAnimationSpeeds

using NimboBarPetAnimationSpeed = NimboBarPetAnimationSpeeds::NimboBarPetAnimationSpeed;

template <>
struct RawValueTable<NimboBarPetAnimationSpeed> {
    // A new speed needs an entry and a larger count here; with the count raised alone, the last
    // entry would have a null name.
    static constexpr std::array<std::pair<NimboBarPetAnimationSpeed, const char*>, 3> entries{{
        {NimboBarPetAnimationSpeed::slow, "slow"},
        {NimboBarPetAnimationSpeed::normal, "normal"},
        {NimboBarPetAnimationSpeed::fast, "fast"},
    }};
};
