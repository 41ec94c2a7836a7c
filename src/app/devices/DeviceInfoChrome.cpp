/*
 * Converts between the layout enum and its text, with rawValue() as the one place that spells the
 * names.
 */
#include "app/devices/DeviceInfoChrome.h"

namespace DeviceInfoChromes {

QString rawValue(DeviceInfoChrome chrome)
{
    return chrome == DeviceInfoChrome::systemForm ? QStringLiteral("systemForm") : QStringLiteral("settingsCards");
}

std::optional<DeviceInfoChrome> fromRawValue(const QString& raw)
{
    // Comparing against rawValue() makes each case read back from its own text; "SystemForm"
    // differs in case and gives nullopt.
    for (const auto chrome : allCases) {
        if (raw == rawValue(chrome))
            return chrome;
    }
    return std::nullopt;
}

}  // namespace DeviceInfoChromes
