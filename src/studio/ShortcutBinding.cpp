/*
 * Builds, saves and reads key combinations, and turns them into the bytes sent and the text shown.
 * Bindings made in the program pass through normalized, while fromJson fills the list directly, so
 * a loaded binding may hold repeated or unordered modifiers. hidCodes and displayLabel therefore
 * work on a sorted copy, and toJson writes the stored list untouched.
 */
#include "studio/ShortcutBinding.h"

#include "keyboard/HIDUsage.h"
#include "studio/JsonUInt8.h"

#include <QJsonArray>

#include <algorithm>

namespace {

std::optional<ShortcutBinding> failBinding(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

}  // namespace

ShortcutBinding::ShortcutBinding(const QList<ShortcutModifier>& modifiers, quint8 keyCode)
    : modifiers(normalized(modifiers)), keyCode(keyCode)
{
}

// Walks displayOrder rather than the input, which sorts and drops duplicates in one pass: shift,
// control, shift becomes control, shift.
QList<ShortcutModifier> ShortcutBinding::normalized(const QList<ShortcutModifier>& modifiers)
{
    QList<ShortcutModifier> result;
    for (ShortcutModifier m : ShortcutModifiers::displayOrder) {
        if (modifiers.contains(m))
            result.append(m);
    }
    return result;
}

QList<ShortcutModifier> ShortcutBinding::orderedModifiers() const
{
    QList<ShortcutModifier> result = modifiers;
    std::stable_sort(result.begin(), result.end(), [](ShortcutModifier a, ShortcutModifier b) {
        return ShortcutModifiers::position(a) < ShortcutModifiers::position(b);
    });
    return result;
}

// Repeated modifiers give repeated bytes. Shift and control with key 0x04 give E0 E1 04; key 0
// adds no byte, so the empty binding gives an empty array.
QByteArray ShortcutBinding::hidCodes() const
{
    QByteArray bytes;
    bytes.reserve(modifiers.size() + 1);
    for (ShortcutModifier m : orderedModifiers())
        bytes.append(char(ShortcutModifiers::hidUsage(m)));
    if (keyCode != 0)
        bytes.append(char(keyCode));
    return bytes;
}

QString ShortcutBinding::displayLabel() const
{
    const QString label = ShortcutModifiers::label(orderedModifiers(), keyCode != 0 ? HIDUsage::name(keyCode) : QString());
    return label.isEmpty() ? QStringLiteral("未设置") : label;
}

QJsonObject ShortcutBinding::toJson() const
{
    QJsonArray names;
    for (ShortcutModifier m : modifiers)
        names.append(ShortcutModifiers::rawValue(m));
    return {{QStringLiteral("modifiers"), names}, {QStringLiteral("keyCode"), int(keyCode)}};
}

std::optional<ShortcutBinding> ShortcutBinding::fromJson(const QJsonValue& value, QString* error)
{
    if (!value.isObject())
        return failBinding(error, QStringLiteral("shortcut is not an object"));
    const QJsonObject object = value.toObject();
    const QJsonValue names = object.value(QLatin1StringView("modifiers"));
    if (!names.isArray())
        return failBinding(error, QStringLiteral("shortcut \"modifiers\" is missing or not an array"));
    ShortcutBinding binding;
    for (const QJsonValue& name : names.toArray()) {
        const auto modifier = ShortcutModifiers::fromRawValue(name.toString());
        // The rejected value is wrapped in an array so that any JSON type can be printed, then the
        // brackets are cut off: 5 becomes [5], then 5.
        if (!name.isString() || !modifier)
            return failBinding(error, QStringLiteral("shortcut modifier %1 is not one of control, option, shift, command")
                                   .arg(QString::fromUtf8(Json::compact(QJsonArray{name}).chopped(1).mid(1))));
        // Equality compares the lists as stored, so bindings that differ only in modifier order
        // are unequal although they send the same bytes.
        binding.modifiers.append(*modifier);
    }
    const auto keyCode = jsonUInt8(object.value(QLatin1StringView("keyCode")));
    // Tests whether a number was read, not its value, so key code 0 is accepted.
    if (!keyCode)
        return failBinding(error, QStringLiteral("shortcut \"keyCode\" is missing or not a number 0-255"));
    binding.keyCode = *keyCode;
    return binding;
}
