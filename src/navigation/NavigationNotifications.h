#pragma once

// The navigation notifications of the application's default notification centre.
// All user-info values are texts (raw values) except "openDeviceDetail", a Boolean.
namespace NavigationNotifications {

inline constexpr const char* studioNavigate = "lab.morvu.qivletconfig.studioNavigate";        // "section", optional "part"
inline constexpr const char* settingsSelectTab = "lab.morvu.qivletconfig.settingsSelectTab";  // "tab", "agentSection" | "voiceSection"
inline constexpr const char* studioSelectPart = "lab.morvu.qivletconfig.studioSelectPart";    // "part"
inline constexpr const char* studioShowDeviceInfo = "lab.morvu.qivletconfig.studioShowDeviceInfo";
inline constexpr const char* openUserCenter = "lab.morvu.qivletconfig.openUserCenter";        // "userCenterSection"
inline constexpr const char* openMyDevices = "lab.morvu.qivletconfig.openMyDevices";          // "openDeviceDetail"
inline constexpr const char* openPluginMarket = "lab.morvu.qivletconfig.openPluginMarket";    // "pluginMarketSection"
// Opens the user centre's permissions section; no user info.
inline constexpr const char* expandUserCenterPermissions = "lab.morvu.qivletconfig.expandUserCenterPermissions";

}  // namespace NavigationNotifications
