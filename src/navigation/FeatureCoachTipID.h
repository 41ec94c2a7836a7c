#pragma once

#include "navigation/RawValues.h"

#include <QString>

#include <optional>

// The feature tips, in priority order: a case earlier in the list wins over every
// case after it. Carried as text by its raw value ("tip.device.connect").
enum class FeatureCoachTipID {
    deviceConnect,
    hardwareBindWrite,
    hardwareModeVsAgent,
    agentLinkageFirst,
    voiceEmptyHistory,
    userCenterPermissions,
    islandFirst,
    islandLibrary,
    pluginComingSoon,
};

template <>
struct RawValueTable<FeatureCoachTipID> {
    static constexpr std::array<std::pair<FeatureCoachTipID, const char*>, 9> entries{{
        {FeatureCoachTipID::deviceConnect, "tip.device.connect"},
        {FeatureCoachTipID::hardwareBindWrite, "tip.hardware.bind_write"},
        {FeatureCoachTipID::hardwareModeVsAgent, "tip.hardware.mode_vs_agent"},
        {FeatureCoachTipID::agentLinkageFirst, "tip.agent.linkage_first"},
        {FeatureCoachTipID::voiceEmptyHistory, "tip.voice.empty_history"},
        {FeatureCoachTipID::userCenterPermissions, "tip.usercenter.permissions"},
        {FeatureCoachTipID::islandFirst, "tip.island.first"},
        {FeatureCoachTipID::islandLibrary, "tip.island.library"},
        {FeatureCoachTipID::pluginComingSoon, "tip.plugin.coming_soon"},
    }};
};

namespace FeatureCoachTipIDs {

// The raw value.
QString id(FeatureCoachTipID tip);
// One of the nine raw values, compared exactly; any other text gives no tip.
std::optional<FeatureCoachTipID> fromRawValue(const QString& raw);
// Position in the priority order, 0 to 8.
int order(FeatureCoachTipID tip);

// Fixed texts, shown as they stand.
QString title(FeatureCoachTipID tip);
QString message(FeatureCoachTipID tip);
QString anchorLabel(FeatureCoachTipID tip);
// Absent for the tips without a shortcut.
std::optional<QString> primaryActionTitle(FeatureCoachTipID tip);

// Runs the tip's shortcut (a navigation request or the user-centre notification);
// does nothing for a tip without one.
void performPrimaryAction(FeatureCoachTipID tip);

}  // namespace FeatureCoachTipIDs
