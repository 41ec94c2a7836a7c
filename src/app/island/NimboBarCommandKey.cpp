/*
 * Turns a value from QML into a key. A wrapped gadget comes back as it is, a map is read member by
 * member, and a value that is neither gives nullopt, which the caller has to handle.
 */
#include "app/island/NimboBarCommandKey.h"

#include <QDebug>
#include <QVariantMap>

std::optional<NimboBarCommandKey> NimboBarCommandKey::fromVariant(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<NimboBarCommandKey>())
        return value.value<NimboBarCommandKey>();
    if (!value.canConvert<QVariantMap>())
        return std::nullopt;
    const QVariantMap map = value.toMap();
    NimboBarCommandKey key{map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("title")).toString(),
                           map.value(QStringLiteral("subtitle")).toString(),
                           map.value(QStringLiteral("systemName")).toString(), QColor()};
    const QVariant tint = map.value(QStringLiteral("tint"));
    // An absent tint stays the invalid QColor() without a warning. A text such as "red" is parsed
    // by name, and one that fails to parse is warned about but still leaves a usable key.
    if (tint.isValid()) {
        key.tint = tint.metaType() == QMetaType::fromType<QColor>() ? tint.value<QColor>() : QColor(tint.toString());
        if (!key.tint.isValid())
            qWarning() << "NimboBarCommandKey: the tint" << tint << "is no colour";
    }
    return key;
}
