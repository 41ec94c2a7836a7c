#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// The text clean-up's configuration ("typeless_config.json"): its defaults, the
// keys it never keeps, the tolerant readers of its values and the two lines
// derived from it. No file or secret is touched here.
namespace QivTypeConfig {

inline constexpr const char* kAccessToken = "access_token";
inline constexpr const char* kEnabled = "typeless_enabled";
inline constexpr const char* kValidUntil = "token_valid_until";
inline constexpr const char* kUser = "user";
inline constexpr const char* kQuotaUpdatedAt = "quota_updated_at";

// "limit_daily", "limit_weekly", "limit_monthly", "used_daily", "used_weekly", "used_monthly".
const QStringList& quotaKeys();

QJsonObject defaultPayload();
// Drops "api_base", "token_balance", "typeless_balance" and the user's "is_admin".
void sanitize(QJsonObject& config);
// The defaults with every key of `config` set over them, sanitised.
QJsonObject overDefaults(const QJsonObject& config);

bool boolValue(const QJsonValue& value);
QString stringValue(const QJsonValue& value);
qint64 intValue(const QJsonValue& value);
// "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd'T'HH:mm:ss" in UTC, or an internet
// date-time with a zone and whole seconds; anything else is no date.
std::optional<QDateTime> parseDate(const QJsonValue& value);

// The access token, trimmed.
QString token(const QJsonObject& config);
// The validity lies strictly after `now`.
bool isTokenValid(const QJsonObject& config, const QDateTime& now);

// "<title> <used>/<limit>"; empty when both are below 1.
QString quotaLine(const QString& title, const QJsonValue& used, const QJsonValue& limit);
QString stateLine(const QJsonObject& config, const QDateTime& now);
QString quotaSummary(const QJsonObject& config);

// Takes a reply's quota: its validity and those of the six counts it has, and
// the time of the merge.
void mergeQuota(const QJsonObject& quota, QJsonObject& config, const QDateTime& now);

}  // namespace QivTypeConfig
