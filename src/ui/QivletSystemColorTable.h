#pragma once

#include "ui/QivletDynamicColor.h"

#include <QString>
#include <QStringList>

#include <optional>

// The platform's named and system colours, with our own light and dark palettes
// standing in for the desktop's: the semantic colours (backgrounds, labels,
// separator, accent) and the standard named colours (blue, green, ...).
namespace QivletSystemColorTable {

// The colour of that name, or none.
std::optional<QivletDynamicColor> find(const QString& name);
// Every name, in table order.
QStringList names();

}  // namespace QivletSystemColorTable
