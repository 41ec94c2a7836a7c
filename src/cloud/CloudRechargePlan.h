#pragma once

#include <QString>

#include <optional>
#include <vector>

// What a recharge buys; the raw value is what the service is sent as "plan".
enum class CloudRechargePlan { monthly, quarterly, yearly };

namespace CloudRechargePlans {

const std::vector<CloudRechargePlan>& allCases();
QString rawValue(CloudRechargePlan plan);
std::optional<CloudRechargePlan> fromRawValue(const QString& raw);
// Sent as the order's "description".
QString orderDescription(CloudRechargePlan plan);
// The price shown when the profile gives none, in fen.
qint64 defaultPriceFen(CloudRechargePlan plan);

}  // namespace CloudRechargePlans
