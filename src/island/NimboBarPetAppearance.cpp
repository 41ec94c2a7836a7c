/*
 * Picks the glyph, animation style and custom image for the pet, and converts the whole appearance
 * to and from JSON. The two per-status lookups try the override map first, keyed by the status's
 * raw text, then fall back to the skin or the appearance's own style. toJson and fromJson share
 * member names and raw texts, so a change to one needs the same change in the other.
 */
#include "island/NimboBarPetAppearance.h"

#include <QFileInfo>
#include <QJsonValue>

namespace {

template <typename E>
std::optional<E> caseOf(const QJsonValue& value)
{
    // A missing member reads as undefined, which is no string, so it gives none just like a
    // number.
    return value.isString() ? RawValues::parse<E>(value.toString()) : std::nullopt;
}

}  // namespace

QString NimboBarPetAppearance::glyphFor(NimboBarAgentStatus status) const
{
    const auto entry = statusOverrides.constFind(RawValues::rawValue(status));
    // The end test must come first, since a status without an entry has nothing to dereference. An
    // entry that sets only a style falls through to the skin.
    if (entry != statusOverrides.cend() && entry->glyph && !entry->glyph->isEmpty())
        return *entry->glyph;
    return NimboBarPetSkins::glyph(skinId, status);
}

NimboBarPetAnimationStyle NimboBarPetAppearance::animationStyleFor(NimboBarAgentStatus status) const
{
    const auto entry = statusOverrides.constFind(RawValues::rawValue(status));
    // An entry that sets only a glyph leaves the appearance's style in force.
    if (entry != statusOverrides.cend() && entry->animationStyle)
        return *entry->animationStyle;
    return animationStyle;
}

std::optional<QUrl> NimboBarPetAppearance::resolvedCustomAssetURL() const
{
    if (!customAssetPath || customAssetPath->isEmpty())
        return std::nullopt;
    if (!QFileInfo::exists(*customAssetPath))
        return std::nullopt;
    return QUrl::fromLocalFile(*customAssetPath);
}

QJsonObject NimboBarPetAppearance::toJson() const
{
    QJsonObject overrides;
    // Keys are written as they stand, so those that match no status survive a load and save.
    for (auto it = statusOverrides.cbegin(); it != statusOverrides.cend(); ++it)
        overrides.insert(it.key(), it->toJson());
    QJsonObject object{
        {QStringLiteral("skinId"), RawValues::rawValue(skinId)},
        {QStringLiteral("showsTaskTitle"), showsTaskTitle},
        {QStringLiteral("showsProgress"), showsProgress},
        {QStringLiteral("showsStatusLabel"), showsStatusLabel},
        {QStringLiteral("petSize"), RawValues::rawValue(petSize)},
        {QStringLiteral("animationStyle"), RawValues::rawValue(animationStyle)},
        {QStringLiteral("animationSpeed"), RawValues::rawValue(animationSpeed)},
        {QStringLiteral("statusOverrides"), overrides},
    };
    // An empty path is still written: operator== tells it from an absent one, though both resolve
    // to no URL.
    if (customAssetPath)
        object.insert(QStringLiteral("customAssetPath"), *customAssetPath);
    return object;
}

std::optional<NimboBarPetAppearance> NimboBarPetAppearance::fromJson(const QJsonObject& object)
{
    const auto member = [&](const char* name) { return object.value(QLatin1String(name)); };
    const auto skin = caseOf<NimboBarPetSkin>(member("skinId"));
    const auto size = caseOf<NimboBarPetSize>(member("petSize"));
    const auto style = caseOf<NimboBarPetAnimationStyle>(member("animationStyle"));
    const auto speed = caseOf<NimboBarPetAnimationSpeed>(member("animationSpeed"));
    const QJsonValue taskTitle = member("showsTaskTitle");
    const QJsonValue progress = member("showsProgress");
    const QJsonValue statusLabel = member("showsStatusLabel");
    const QJsonValue overrides = member("statusOverrides");
    // These checks guard the dereferences below. Members with other names are not looked at, so
    // they cause no refusal.
    if (!skin || !size || !style || !speed || !taskTitle.isBool() || !progress.isBool() || !statusLabel.isBool()
        || !overrides.isObject())
        return std::nullopt;

    NimboBarPetAppearance appearance{
        .skinId = *skin,
        .showsTaskTitle = taskTitle.toBool(),
        .showsProgress = progress.toBool(),
        .showsStatusLabel = statusLabel.toBool(),
        .petSize = *size,
        .animationStyle = *style,
        .animationSpeed = *speed,
        .statusOverrides = {},
        .customAssetPath = std::nullopt,
    };
    const QJsonObject entries = overrides.toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!it->isObject())
            return std::nullopt;
        // One refused entry discards the whole appearance, not just that status's override.
        const auto entry = NimboBarPetStatusOverride::fromJson(it->toObject());
        if (!entry)
            return std::nullopt;
        appearance.statusOverrides.insert(it.key(), *entry);
    }
    const QJsonValue path = member("customAssetPath");
    // A JSON null counts as absent, while a number here refuses the whole object.
    if (path.isString())
        appearance.customAssetPath = path.toString();
    else if (!path.isUndefined() && !path.isNull())
        return std::nullopt;
    return appearance;
}
