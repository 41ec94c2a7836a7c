/*
 * Turns the service's profile reply into one JSON object that can be read by snake-case keys.
 * normalized() fills the gaps and keeps what the service sent, while seeded() starts from that
 * result and overwrites phone, ids, expiry and counters with values read from the login payload
 * and the token. Both take the expiry from jwtExpirationString(), which reads the token's payload
 * locally. Input that cannot be read leads to a missing or zero value, not to an error.
 */
#include "cloud/CloudProfile.h"

#include "cloud/CloudReply.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QStringList>
#include <QTimeZone>

#include <utility>

namespace CloudProfile {

namespace {

using KeyPair = std::pair<const char*, const char*>;

constexpr KeyPair kProfileAlternatives[] = {
    {"id", "userId"},
    {"user_id", "userId"},
    {"token_valid_until", "tokenValidUntil"},
    {"limit_daily", "limitDaily"},
    {"limit_weekly", "limitWeekly"},
    {"limit_monthly", "limitMonthly"},
    {"used_daily", "usedDaily"},
    {"used_weekly", "usedWeekly"},
    {"used_monthly", "usedMonthly"},
};

constexpr KeyPair kPolicyAlternatives[] = {
    {"recharge_prices_fen", "rechargePricesFen"},
    {"default_limit_daily", "defaultLimitDaily"},
    {"default_limit_weekly", "defaultLimitWeekly"},
    {"default_limit_monthly", "defaultLimitMonthly"},
    {"enable_daily", "enableDaily"},
    {"enable_weekly", "enableWeekly"},
    {"enable_monthly", "enableMonthly"},
};

// In the order the profile's counters are filled in.
constexpr KeyPair kCounters[] = {
    {"limit_daily", "limitDaily"}, {"limit_weekly", "limitWeekly"}, {"limit_monthly", "limitMonthly"},
    {"used_daily", "usedDaily"},   {"used_weekly", "usedWeekly"},   {"used_monthly", "usedMonthly"},
};

// `result` starts as a copy of `source`, so a key the service sent is never replaced, even when
// its value is null or 0. The array's length is deduced from the table passed in.
template <std::size_t N>
void fillFromAlternatives(QJsonObject& result, const QJsonObject& source, const KeyPair (&pairs)[N])
{
    for (const auto& [key, alternative] : pairs) {
        const QString k = QLatin1String(key);
        const QString alt = QLatin1String(alternative);
        if (!result.contains(k) && source.contains(alt))
            result.insert(k, source.value(alt));
    }
}

}  // namespace

std::optional<QString> jwtExpirationString(const QString& token)
{
    const QStringList pieces = token.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    QString payload = pieces.at(1);
    // Tokens use the URL form of Base64 without padding. The two differing characters are mapped
    // back and "=" is added up to a multiple of four, so a payload of 6 characters gets two.
    payload.replace(QLatin1Char('-'), QLatin1Char('+')).replace(QLatin1Char('_'), QLatin1Char('/'));
    while (payload.size() % 4 != 0)
        payload.append(QLatin1Char('='));
    const auto decoded = QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded);
    if (!document.isObject())
        return std::nullopt;
    // A missing or unreadable "exp" reads as 0 and is refused below. An "exp" of 86400 gives
    // "1970-01-02 00:00:00".
    const qint64 exp = CloudReply::intValue(document.object().value(QLatin1String("exp")));
    if (exp <= 0)
        return std::nullopt;
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(exp, QTimeZone::utc());
    if (!instant.isValid())
        return std::nullopt;
    return instant.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QJsonObject normalized(const QJsonObject& reply, const QString& storedToken)
{
    QJsonObject result = reply;
    fillFromAlternatives(result, reply, kProfileAlternatives);
    const QString validUntil = QLatin1String("token_valid_until");
    // A null or an object also reads as empty here, so the token's expiry replaces it; a text or
    // number from the service stays.
    if (CloudReply::stringValue(result.value(validUntil)).isEmpty())
        if (const auto expiry = jwtExpirationString(storedToken))
            result.insert(validUntil, *expiry);
    const QString policyKey = QLatin1String("policy");
    if (result.value(policyKey).isObject()) {
        const QJsonObject policy = result.value(policyKey).toObject();
        QJsonObject filled = policy;
        fillFromAlternatives(filled, policy, kPolicyAlternatives);
        result.insert(policyKey, filled);
    }
    return result;
}

QJsonObject seeded(const QJsonObject& payload, const QString& token, const QString& typedPhone)
{
    QJsonObject result = normalized(payload, token);
    QString phone = CloudReply::firstString(payload, {QStringLiteral("phone"), QStringLiteral("mobile"),
                                                      QStringLiteral("username")});
    if (phone.isEmpty())
        phone = typedPhone.trimmed();
    result.insert(QLatin1String("phone"), phone);
    const QString uid = CloudReply::firstString(payload, {QStringLiteral("id"), QStringLiteral("user_id"),
                                                          QStringLiteral("userId")});
    // Both keys get the same trimmed text, so a numeric id of 42 is stored as "42". Without any id
    // in the payload, what normalized() left stays.
    if (!uid.isEmpty()) {
        result.insert(QLatin1String("user_id"), uid);
        result.insert(QLatin1String("id"), uid);
    }
    // Unlike in normalized(), a readable expiry in the token wins over the one in the payload.
    if (const auto expiry = jwtExpirationString(token))
        result.insert(QLatin1String("token_valid_until"), *expiry);
    for (const auto& [key, alternative] : kCounters) {
        // A snake-case counter that reads 0 gives way to its camel-case form: "limit_daily" 0 with
        // "limitDaily" 50 is stored as 50. When both are missing, 0 is written, so the six keys
        // are present in every seeded profile.
        qint64 count = CloudReply::intValue(payload.value(QLatin1String(key)));
        if (count == 0)
            count = CloudReply::intValue(payload.value(QLatin1String(alternative)));
        result.insert(QLatin1String(key), count);
    }
    return result;
}

}  // namespace CloudProfile

