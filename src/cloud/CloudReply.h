#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// Tolerant readers of the cloud service's replies. A Boolean reads as the number
// 1 or 0; integers are written without a fraction.
namespace CloudReply {

// The first value under `keys` that is a text or a number, trimmed and not empty;
// else the empty text.
QString firstString(const QJsonObject& object, const QStringList& keys);
// An integer, a number without its fraction, or a text holding only a decimal
// integer with an optional sign; anything else (an overflow included) is 0.
qint64 intValue(const QJsonValue& value);
// A text as it is, a number in decimal; anything else the empty text.
QString stringValue(const QJsonValue& value);

}  // namespace CloudReply
