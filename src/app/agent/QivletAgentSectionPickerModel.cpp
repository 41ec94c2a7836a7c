/*
 * Builds the picker's segments by handing the sections' info function to sectionSegments.
 */
#include "app/agent/QivletAgentSectionPickerModel.h"

#include "app/settings/SectionSegments.h"
#include "navigation/QivletAgentConfigSection.h"

QVariantList QivletAgentSectionPickerModel::segments() { return sectionSegments(&QivletAgentConfigSections::info); }
