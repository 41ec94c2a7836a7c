#pragma once

#include <QString>

#include <array>
#include <optional>

// The two layouts of the my-device page: the grouped form of the studio's
// device-information sheet, and the cards of the settings window's device pane.
// Chosen by the host when it makes the page; fixed for the page's life.
enum class DeviceInfoChrome { systemForm, settingsCards };

namespace DeviceInfoChromes {

inline constexpr std::array<DeviceInfoChrome, 2> allCases{DeviceInfoChrome::systemForm,
                                                          DeviceInfoChrome::settingsCards};

// "systemForm", "settingsCards".
QString rawValue(DeviceInfoChrome chrome);
// Exact text only.
std::optional<DeviceInfoChrome> fromRawValue(const QString& raw);

}  // namespace DeviceInfoChromes
