/*
 * Converts one status's override to and from JSON. On reading, each of the two members is absent,
 * valid or wrong, and a wrong one refuses the whole override, which in turn makes
 * NimboBarPetAppearance::fromJson refuse its object.
 */
#include "island/NimboBarPetStatusOverride.h"

#include <QJsonValue>

QJsonObject NimboBarPetStatusOverride::toJson() const
{
    QJsonObject object;
    if (glyph)
        object.insert(QStringLiteral("glyph"), *glyph);
    if (animationStyle)
        object.insert(QStringLiteral("animationStyle"), RawValues::rawValue(*animationStyle));
    return object;
}

std::optional<NimboBarPetStatusOverride> NimboBarPetStatusOverride::fromJson(const QJsonObject& object)
{
    NimboBarPetStatusOverride result;
    const QJsonValue glyph = object.value(QLatin1String("glyph"));
    if (glyph.isString())
        result.glyph = glyph.toString();
    else if (!glyph.isUndefined() && !glyph.isNull())
        return std::nullopt;
    const QJsonValue style = object.value(QLatin1String("animationStyle"));
    if (style.isString()) {
        result.animationStyle = RawValues::parse<NimboBarPetAnimationStyle>(style.toString());
        // Without this test an unknown style text would pass as no style at all.
        if (!result.animationStyle)
            return std::nullopt;
    } else if (!style.isUndefined() && !style.isNull()) {
        return std::nullopt;
    }
    return result;
}
