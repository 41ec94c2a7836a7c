#pragma once

#include "foundation/Json.h"

#include <QJsonValue>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <optional>

// Lookups shared by the enumerations: cases by position, by whole JSON number and
// by name.
namespace EnumCases {

// The case at that position of the list; nothing outside it.
template <typename E, std::size_t N>
constexpr std::optional<E> atPosition(const std::array<E, N>& cases, qint64 raw)
{
    if (raw < 0 || raw >= qint64(N))
        return std::nullopt;
    return cases[std::size_t(raw)];
}

// The case whose position is the whole JSON number.
template <typename E, std::size_t N>
std::optional<E> atJsonNumber(const std::array<E, N>& cases, const QJsonValue& value)
{
    if (!Json::isIntegral(value))
        return std::nullopt;
    return atPosition(cases, value.toInteger());
}

// The case whose name (nameOf(case), a Latin-1 text) is the text.
template <typename E, std::size_t N, typename NameOf>
std::optional<E> named(const std::array<E, N>& cases, NameOf nameOf, QStringView raw)
{
    for (E e : cases) {
        if (raw == QLatin1StringView(nameOf(e)))
            return e;
    }
    return std::nullopt;
}

}  // namespace EnumCases
