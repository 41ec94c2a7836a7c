/*
 * Forwards the radii from QivletUI::Radius, so QML and C++ use the same numbers.
 */
#include "ui/QivletUIRadius.h"

#include "ui/QivletUI.h"

qreal QivletUIRadius::small() const { return QivletUI::Radius::small; }
qreal QivletUIRadius::medium() const { return QivletUI::Radius::medium; }
qreal QivletUIRadius::large() const { return QivletUI::Radius::large; }
qreal QivletUIRadius::pill() const { return QivletUI::Radius::pill; }
