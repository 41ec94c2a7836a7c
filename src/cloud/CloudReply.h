#pragma once

#include "cloud/CloudResult.h"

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

// Where the service puts its error text, in the order looked at.
const QStringList& errorKeys();
// The "data" object of a reply whose "code" is 0 or 200 (an empty object when it
// has none); any other code fails with the service's text, else `fallbackError`.
CloudResult payloadData(const QJsonObject& reply, const QString& fallbackError);
// A request's result with its payload taken: a failure passes through.
CloudResult payloadData(const CloudResult& reply, const QString& fallbackError);

}  // namespace CloudReply
