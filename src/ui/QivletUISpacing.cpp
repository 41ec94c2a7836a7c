/*
 * Forwards the spacings from QivletUI::Spacing, the one place where they are set.
 */
#include "ui/QivletUISpacing.h"

#include "ui/QivletUI.h"

qreal QivletUISpacing::shell() const { return QivletUI::Spacing::shell; }
qreal QivletUISpacing::page() const { return QivletUI::Spacing::page; }
qreal QivletUISpacing::panel() const { return QivletUI::Spacing::panel; }
