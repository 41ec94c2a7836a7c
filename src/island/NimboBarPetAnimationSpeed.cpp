/*
 * Gives each speed its label and its cycle length; a faster speed has a shorter period.
 */
#include "island/NimboBarPetAnimationSpeed.h"

namespace NimboBarPetAnimationSpeeds {

QString title(NimboBarPetAnimationSpeed speed)
{
    switch (speed) {
    case NimboBarPetAnimationSpeed::slow: return QStringLiteral("慢");
    case NimboBarPetAnimationSpeed::normal: return QStringLiteral("标准");
    case NimboBarPetAnimationSpeed::fast: return QStringLiteral("快");
    }
    return {};
}

double period(NimboBarPetAnimationSpeed speed)
{
    switch (speed) {
    case NimboBarPetAnimationSpeed::slow: return 2.4;
    case NimboBarPetAnimationSpeed::normal: return 1.4;
    case NimboBarPetAnimationSpeed::fast: return 0.8;
    }
    // A value outside the enum runs at the normal period, so the result is above zero for any
    // input.
    return 1.4;
}

}  // namespace NimboBarPetAnimationSpeeds
