#pragma once

#include "navigation/QivletDynamicIslandSettingsRoute.h"

#include <QString>
#include <QVariantList>

// The three preview pages of the island tab (agent sessions, display, sound): fixed
// texts of settings not offered yet, plus the rows that work on stored settings.
namespace QivletDynamicIslandPreviewPages {

// The page frame's title; empty for a route without a preview page.
QString title(QivletDynamicIslandSettingsRoute route);
// The page's cards, top to bottom: each {title, rows}, a row {kind, title, ...}
// (see QivletDynamicIslandSettingsPaneModel::previewCards); empty for a route
// without a preview page.
QVariantList cards(QivletDynamicIslandSettingsRoute route);

}  // namespace QivletDynamicIslandPreviewPages
