#pragma once

#include <QVariant>

#include <optional>

// An optional width as QML sees it: a number, or undefined while absent. A value that
// is no number counts as absent.
inline QVariant variantOfWidth(std::optional<qreal> width) { return width ? QVariant(*width) : QVariant(); }

inline std::optional<qreal> widthOfVariant(const QVariant& value)
{
    bool ok = false;
    const qreal width = value.toDouble(&ok);
    return value.isValid() && !value.isNull() && ok ? std::optional<qreal>(width) : std::nullopt;
}
