#pragma once

#include "studio/DeviceGeneration.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The parts of the keyboard the studio can select. The raw value (the case name)
// is what the navigation notifications carry under "part".
enum class QivletStudioPart { lightBar, oledDisplay, key1, key2, key3, key4, toggleSwitch, magneticPort };

namespace QivletStudioParts {

inline constexpr std::array<QivletStudioPart, 8> allCases{
    QivletStudioPart::lightBar, QivletStudioPart::oledDisplay,  QivletStudioPart::key1,
    QivletStudioPart::key2,     QivletStudioPart::key3,         QivletStudioPart::key4,
    QivletStudioPart::toggleSwitch, QivletStudioPart::magneticPort};

QString rawValue(QivletStudioPart part);
std::optional<QivletStudioPart> fromRawValue(QStringView raw);

// What the studio offers for a generation: the first has the lever, the second
// the magnetic port.
QList<QivletStudioPart> visibleParts(DeviceGeneration generation);

}  // namespace QivletStudioParts
