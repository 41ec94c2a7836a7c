#pragma once

#include <QString>

// How the service's order statuses read: compared in lower case with "_" for "-".
namespace CloudPaymentStatus {

QString normalized(const QString& status);
bool isSuccess(const QString& status);
bool isFailure(const QString& status);

}  // namespace CloudPaymentStatus
