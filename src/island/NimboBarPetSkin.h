#pragma once

#include "island/NimboBarAgentStatus.h"
#include "navigation/RawValues.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The pet's looks, in picker order: each gives a glyph per agent status.
namespace NimboBarPetSkins {
Q_NAMESPACE
QML_ELEMENT

enum class NimboBarPetSkin { minimalDot, classicEmoji };
Q_ENUM_NS(NimboBarPetSkin)

QString title(NimboBarPetSkin skin);
QString detail(NimboBarPetSkin skin);
// A geometric mark for the dot skin, the status's cat emoji for the other.
QString glyph(NimboBarPetSkin skin, NimboBarAgentStatus status);

}  // namespace NimboBarPetSkins

using NimboBarPetSkin = NimboBarPetSkins::NimboBarPetSkin;

template <>
struct RawValueTable<NimboBarPetSkin> {
    static constexpr std::array<std::pair<NimboBarPetSkin, const char*>, 2> entries{{
        {NimboBarPetSkin::minimalDot, "minimalDot"},
        {NimboBarPetSkin::classicEmoji, "classicEmoji"},
    }};
};
