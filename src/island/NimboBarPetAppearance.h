#pragma once

#include "island/NimboBarAgentStatus.h"
#include "island/NimboBarPetAnimationSpeed.h"
#include "island/NimboBarPetAnimationStyle.h"
#include "island/NimboBarPetSize.h"
#include "island/NimboBarPetSkin.h"
#include "island/NimboBarPetStatusOverride.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

// How the island's pet looks. Stored as one JSON object with a member per field;
// "customAssetPath" and an override's members only when present.
struct NimboBarPetAppearance {
    NimboBarPetSkin skinId = NimboBarPetSkin::minimalDot;
    bool showsTaskTitle = true;
    bool showsProgress = true;
    bool showsStatusLabel = true;
    NimboBarPetSize petSize = NimboBarPetSize::medium;
    NimboBarPetAnimationStyle animationStyle = NimboBarPetAnimationStyle::breathe;
    NimboBarPetAnimationSpeed animationSpeed = NimboBarPetAnimationSpeed::normal;
    // Keyed by agent status id ("idle" … "error"); other keys are kept, never read.
    QMap<QString, NimboBarPetStatusOverride> statusOverrides;
    std::optional<QString> customAssetPath;

    // The factory look: every field at its initial value.
    static NimboBarPetAppearance defaultAppearance() { return {}; }

    // The status's override glyph when it is not empty (blanks count), else the skin's.
    QString glyphFor(NimboBarAgentStatus status) const;
    // The status's override style when it has one, else the appearance's own (the
    // field has the plain name, hence "For" on both).
    NimboBarPetAnimationStyle animationStyleFor(NimboBarAgentStatus status) const;
    // The custom image's file address while something exists at the path; checked
    // on every call.
    std::optional<QUrl> resolvedCustomAssetURL() const;

    QJsonObject toJson() const;
    // The first eight members are required, each of its type and with known texts;
    // anything else gives nothing.
    static std::optional<NimboBarPetAppearance> fromJson(const QJsonObject& object);

    friend bool operator==(const NimboBarPetAppearance&, const NimboBarPetAppearance&) = default;
};
