#pragma once

#include "studio/ShortcutModifier.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// A key combination: modifiers held with a main key (a keyboard-page HID usage,
// 0 for none). The empty binding (no modifiers, key 0) sends nothing.
struct ShortcutBinding {
    QList<ShortcutModifier> modifiers;
    quint8 keyCode = 0;

    ShortcutBinding() = default;
    // Bindings made in the program: the modifiers are normalised.
    ShortcutBinding(const QList<ShortcutModifier>& modifiers, quint8 keyCode);

    // Each modifier present once, in display order.
    static QList<ShortcutModifier> normalized(const QList<ShortcutModifier>& modifiers);

    bool isEmpty() const { return modifiers.isEmpty() && keyCode == 0; }

    // The modifiers in display order, repetitions kept.
    QList<ShortcutModifier> orderedModifiers() const;
    // The key-mapping bytes: the modifiers' usages, then the key if any.
    QByteArray hidCodes() const;
    // "⌃⇧A", "⌘", "Enter"; "未设置" for the empty binding.
    QString displayLabel() const;

    // {"modifiers": [raw values as stored], "keyCode": n}
    QJsonObject toJson() const;
    // Keeps the modifiers exactly as read. Fails on a missing key, an unknown
    // modifier name or a key code that is not a whole number 0-255.
    static std::optional<ShortcutBinding> fromJson(const QJsonValue& value, QString* error = nullptr);

    friend bool operator==(const ShortcutBinding&, const ShortcutBinding&) = default;
};
