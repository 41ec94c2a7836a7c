#pragma once

#include "island/NimboBarPetAnimationStyle.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One agent status's change to the pet: a glyph, an animation style, or both.
struct NimboBarPetStatusOverride {
    std::optional<QString> glyph;
    std::optional<NimboBarPetAnimationStyle> animationStyle;

    // Members only for what is present.
    QJsonObject toJson() const;
    // Present members must be a text and a known style (null counts as absent).
    static std::optional<NimboBarPetStatusOverride> fromJson(const QJsonObject& object);

    friend bool operator==(const NimboBarPetStatusOverride&, const NimboBarPetStatusOverride&) = default;
};
