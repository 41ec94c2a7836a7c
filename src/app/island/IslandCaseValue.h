#pragma once

#include "navigation/RawValues.h"

#include <QDebug>

#include <optional>

// The case of an island enumeration that QML handed over as its number (the cases
// run from 0), or nothing with a warning that names the receiver.
template <typename E>
std::optional<E> islandCaseValue(int value, const char* receiver)
{
    if (value >= 0 && value < int(RawValues::entries<E>().size()))
        return E(value);
    qWarning().noquote() << receiver << "ignores the value" << value;
    return std::nullopt;
}
