/*
 * Sorts order status texts into success and failure by looking their normalised form up in two
 * fixed word lists; a word in neither list is neither.
 */
#include "cloud/CloudPaymentStatus.h"

#include <QStringList>

namespace CloudPaymentStatus {

QString normalized(const QString& status) { return status.toLower().replace(QLatin1Char('-'), QLatin1Char('_')); }

bool isSuccess(const QString& status)
{
    // Entries must be lower case with "_", or they never match: "Trade-Success" is looked up as
    // "trade_success".
    static const QStringList words{"paid",         "success",       "succeeded", "complete", "completed", "pay_success",
                                   "trade_success", "wechat_success", "finished", "done",     "1"};
    return words.contains(normalized(status));
}

bool isFailure(const QString& status)
{
    static const QStringList words{"failed",  "failure", "fail",         "closed",    "cancelled", "canceled",
                                   "expired", "timeout", "trade_closed", "pay_error", "2"};
    return words.contains(normalized(status));
}

}  // namespace CloudPaymentStatus
