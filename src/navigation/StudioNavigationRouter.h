#pragma once

#include "navigation/QivletAgentConfigSection.h"
#include "navigation/QivletPluginMarketSection.h"
#include "navigation/QivletSettingsTab.h"
#include "navigation/QivletUserCenterSection.h"
#include "navigation/QivletVoiceInputConfigSection.h"
#include "navigation/StudioNavigationSection.h"

#include <QString>

class NotificationCenter;

// Turns a request to go somewhere in the main window into one notification on the
// default centre. Delivery is synchronous: the observers have run when a call
// returns. Nothing is queued for observers that do not exist yet.
namespace StudioNavigationRouter {

// `part` is a studio part's raw value ("key2"); empty for none.
void navigate(StudioNavigationSection section, const QString& part = {});
void openDeviceManagement(bool showDetail);
void selectSettingsTab(QivletSettingsTab tab);
void selectAgentSection(QivletAgentConfigSection section);
// The hardware tab, then the studio's part (a raw value, "key2"): the part is also
// left pending, so a studio that the tab switch creates still selects it.
void openHardwarePart(const QString& part);
void selectVoiceSection(QivletVoiceInputConfigSection section);
void openUserCenter(QivletUserCenterSection section);
void openPluginMarket(QivletPluginMarketSection section);

// Tests post on a centre of their own.
void setCenter(NotificationCenter* center);
// The centre the router posts on: the default one unless a test set its own.
NotificationCenter& center();

}  // namespace StudioNavigationRouter
