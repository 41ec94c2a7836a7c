#pragma once

#include "navigation/RawValues.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How large the pet is drawn, in picker order.
namespace NimboBarPetSizes {
Q_NAMESPACE
QML_ELEMENT

enum class NimboBarPetSize { small, medium, large };
Q_ENUM_NS(NimboBarPetSize)

QString title(NimboBarPetSize size);
// Points: the glyph's font size and the height of the pet panel.
double glyphFontSize(NimboBarPetSize size);
double panelHeight(NimboBarPetSize size);

}  // namespace NimboBarPetSizes

using NimboBarPetSize = NimboBarPetSizes::NimboBarPetSize;

template <>
struct RawValueTable<NimboBarPetSize> {
    static constexpr std::array<std::pair<NimboBarPetSize, const char*>, 3> entries{{
        {NimboBarPetSize::small, "small"},
        {NimboBarPetSize::medium, "medium"},
        {NimboBarPetSize::large, "large"},
    }};
};
