#pragma once

#include "cloud/CloudRechargePlan.h"

#include <QString>
#include <QVariantMap>

// An open recharge order as the service created it. Only `status` changes: the
// last status applied, normalised, "pending" when none is known yet.
struct CloudPaymentOrder {
    CloudRechargePlan plan = CloudRechargePlan::monthly;
    qint64 amountFen = 0;
    QString outTradeNo;
    QString codeURL;
    QString h5URL;
    QString status;

    bool operator==(const CloudPaymentOrder&) const = default;

    QVariantMap toVariantMap() const
    {
        return {{QStringLiteral("plan"), CloudRechargePlans::rawValue(plan)},
                {QStringLiteral("amountFen"), amountFen},
                {QStringLiteral("outTradeNo"), outTradeNo},
                {QStringLiteral("codeURL"), codeURL},
                {QStringLiteral("h5URL"), h5URL},
                {QStringLiteral("status"), status}};
    }
};
