#pragma once

#include <QString>

#include <array>
#include <optional>
#include <utility>

// Enumerations carried as text whose raw values equal their case names. Each one
// specialises RawValueTable with its cases in their order.
template <typename E>
struct RawValueTable;

namespace RawValues {

template <typename E>
constexpr const auto& entries() { return RawValueTable<E>::entries; }

template <typename E>
QString rawValue(E value)
{
    for (const auto& [e, text] : entries<E>())
        if (e == value)
            return QString::fromLatin1(text);
    return {};
}

// Exact, case-sensitive; any other text gives nothing.
template <typename E>
std::optional<E> parse(const QString& text)
{
    for (const auto& [e, raw] : entries<E>())
        if (text == QLatin1String(raw))
            return e;
    return std::nullopt;
}

template <typename E>
auto allCases()
{
    std::array<E, std::tuple_size_v<std::decay_t<decltype(entries<E>())>>> cases{};
    std::size_t i = 0;
    for (const auto& entry : entries<E>())
        cases[i++] = entry.first;
    return cases;
}

}  // namespace RawValues
