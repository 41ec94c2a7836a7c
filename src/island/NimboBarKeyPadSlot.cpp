/*
 * Builds the factory caps, resolves a cap's colour and converts caps to and from JSON for
 * NimboBarKeyPadSettings. toJson and fromJson must agree on member names and types, because
 * fromJson refuses an object with one missing or mistyped.
 */
#include "island/NimboBarKeyPadSlot.h"

#include "island/NimboBarKeyPadSettings.h"
#include "ui/QivletAppearance.h"
#include "ui/QivletSystemColors.h"

NimboBarKeyPadSlot NimboBarKeyPadSlot::makeDefault(int slotIndex, NimboBarKeyPadRole role)
{
    return {
        .id = QStringLiteral("key%1").arg(slotIndex + 1),
        .role = role,
        .title = NimboBarKeyPadRoles::title(role),
        .systemImage = NimboBarKeyPadRoles::defaultSystemImage(role),
        .tintHex = NimboBarKeyPadRoles::defaultTintHex(role),
        .isEnabled = true,
    };
}

QColor NimboBarKeyPadSlot::tintColor() const
{
    if (const auto color = NimboBarKeyPadSettings::colorFromHex(tintHex))
        return *color;
    if (const auto color = NimboBarKeyPadSettings::colorFromHex(NimboBarKeyPadRoles::defaultTintHex(role)))
        return *color;
    // Reached only when the role has no readable default tint, as with a value outside the enum;
    // the four known roles all have one.
    return QivletSystemColors::resolve(QStringLiteral("accent"), QivletAppearance::shared().colorScheme());
}

QJsonObject NimboBarKeyPadSlot::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("role"), RawValues::rawValue(role)},
        {QStringLiteral("title"), title},
        {QStringLiteral("systemImage"), systemImage},
        {QStringLiteral("tintHex"), tintHex},
        {QStringLiteral("isEnabled"), isEnabled},
    };
}

std::optional<NimboBarKeyPadSlot> NimboBarKeyPadSlot::fromJson(const QJsonObject& object)
{
    const auto text = [&](const char* name) -> std::optional<QString> {
        // A missing member comes back as an undefined value, which is no string, so missing and
        // mistyped are treated alike.
        const QJsonValue value = object.value(QLatin1String(name));
        return value.isString() ? std::optional(value.toString()) : std::nullopt;
    };
    const auto id = text("id");
    const auto roleText = text("role");
    const auto title = text("title");
    const auto systemImage = text("systemImage");
    const auto tintHex = text("tintHex");
    const QJsonValue isEnabled = object.value(QLatin1String("isEnabled"));
    if (!id || !roleText || !title || !systemImage || !tintHex || !isEnabled.isBool())
        return std::nullopt;
    const auto role = RawValues::parse<NimboBarKeyPadRole>(*roleText);
    if (!role)
        return std::nullopt;
    // Filled by position, so this must follow the field order of the struct; four of the fields
    // are QString, and swapping two would still compile.
    return NimboBarKeyPadSlot{*id, *role, *title, *systemImage, *tintHex, isEnabled.toBool()};
}
