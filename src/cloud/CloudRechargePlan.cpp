/*
 * Maps each recharge plan to its wire name, order description and fallback price; a new plan needs
 * a case in each switch and an entry in allCases(), or fromRawValue() will not find it.
 */
#include "cloud/CloudRechargePlan.h"

namespace CloudRechargePlans {

const std::vector<CloudRechargePlan>& allCases()
{
    // Built on first use and kept until the program ends, so callers may hold the reference.
    static const std::vector<CloudRechargePlan> cases{CloudRechargePlan::monthly, CloudRechargePlan::quarterly,
                                                      CloudRechargePlan::yearly};
    return cases;
}

QString rawValue(CloudRechargePlan plan)
{
    switch (plan) {
    case CloudRechargePlan::monthly:
        return QStringLiteral("monthly");
    case CloudRechargePlan::quarterly:
        return QStringLiteral("quarterly");
    case CloudRechargePlan::yearly:
        return QStringLiteral("yearly");
    }
    // Reached only by a value outside the enumerators, for instance one made by a cast.
    return {};
}

std::optional<CloudRechargePlan> fromRawValue(const QString& raw)
{
    // The match is exact: "Monthly" finds nothing.
    for (CloudRechargePlan plan : allCases())
        if (rawValue(plan) == raw)
            return plan;
    return std::nullopt;
}

QString orderDescription(CloudRechargePlan plan)
{
    switch (plan) {
    case CloudRechargePlan::monthly:
        return QStringLiteral("包月充值");
    case CloudRechargePlan::quarterly:
        return QStringLiteral("包季充值");
    case CloudRechargePlan::yearly:
        return QStringLiteral("包年充值");
    }
    return {};
}

qint64 defaultPriceFen(CloudRechargePlan plan)
{
    switch (plan) {
    case CloudRechargePlan::monthly:
        // In fen, a hundredth of a yuan, so 100 is 1.00 yuan.
        return 100;
    case CloudRechargePlan::quarterly:
        return 270;
    case CloudRechargePlan::yearly:
        return 999;
    }
    return 0;
}

}  // namespace CloudRechargePlans
