/*
 * Each action is a single static call on the navigation router: the mode row passes a settings
 * tab, the key rows the raw value of a studio part.
 */
#include "app/agent/QivletAgentGeneralPaneModel.h"

#include "navigation/StudioNavigationRouter.h"
#include "studio/QivletStudioPart.h"

void QivletAgentGeneralPaneModel::openHardwareMode() { StudioNavigationRouter::selectSettingsTab(QivletSettingsTab::hardware); }

void QivletAgentGeneralPaneModel::configureApproveKey() { StudioNavigationRouter::openHardwarePart(QivletStudioParts::rawValue(QivletStudioPart::key2)); }

void QivletAgentGeneralPaneModel::configureVoiceKey() { StudioNavigationRouter::openHardwarePart(QivletStudioParts::rawValue(QivletStudioPart::key1)); }
