#pragma once

#include "navigation/RawValues.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The screen the island is shown on, in picker order. The settings name it
// NimboBarIslandAppearanceSettings::PreferredDisplay. The first case's stored text is
// "auto", a C++ keyword, hence its name here.
namespace NimboBarPreferredDisplays {
Q_NAMESPACE
QML_ELEMENT

enum class PreferredDisplay { automatic, main, mouse };
Q_ENUM_NS(PreferredDisplay)

QString title(PreferredDisplay display);

}  // namespace NimboBarPreferredDisplays

template <>
struct RawValueTable<NimboBarPreferredDisplays::PreferredDisplay> {
    using E = NimboBarPreferredDisplays::PreferredDisplay;
    static constexpr std::array<std::pair<E, const char*>, 3> entries{{
        {E::automatic, "auto"},
        {E::main, "main"},
        {E::mouse, "mouse"},
    }};
};
