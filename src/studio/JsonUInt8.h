#pragma once

#include "foundation/Json.h"

#include <QJsonValue>
#include <QtGlobal>

#include <optional>

// A JSON number that is a whole number 0-255; anything else (fractions, text,
// booleans, null) gives nothing.
inline std::optional<quint8> jsonUInt8(const QJsonValue& value)
{
    if (!Json::isIntegral(value))
        return std::nullopt;
    const qint64 n = value.toInteger();
    if (n < 0 || n > 255)
        return std::nullopt;
    return quint8(n);
}
