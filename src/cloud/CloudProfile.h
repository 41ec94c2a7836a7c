#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The user's profile as the account keeps it: the service's reply object with
// snake-case keys filled in from their camel-case forms and the token's expiry.
namespace CloudProfile {

// The expiry of a JSON Web Token (its "exp", signature not checked) as
// "yyyy-MM-dd HH:mm:ss" in UTC; nothing when it cannot be read or is not positive.
std::optional<QString> jwtExpirationString(const QString& token);

// `reply` with the missing snake-case keys copied from their camel-case forms (a
// present key counts whatever its value), "token_valid_until" from `storedToken`
// when it reads empty, and the same inside an object under "policy". Values are
// not converted.
QJsonObject normalized(const QJsonObject& reply, const QString& storedToken);

// The first profile of a login, from its payload: "phone" (else `typedPhone`),
// "id" and "user_id", the token's expiry and the six quota counters as integers.
QJsonObject seeded(const QJsonObject& payload, const QString& token, const QString& typedPhone);

}  // namespace CloudProfile
