#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// Frame lists of the second keyboard generation, built from the QivletCommand builders.
namespace QivletCommandV2 {

// A light preset carried by an effect the firmware already plays: that effect as the
// light mapping of all nine states in modes 0-3, the brightness, save to flash, and
// the effect shown at once. Seven frames in that order.
QList<QByteArray> oceanCompatibilityCommands(quint8 effect, quint8 brightness);

}  // namespace QivletCommandV2
