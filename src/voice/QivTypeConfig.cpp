/*
 * Turns loosely typed configuration JSON into values the clean-up can work with, and into two
 * lines of text for the user. overDefaults lays a stored object over defaultPayload and then
 * sanitizes it, so readers find the default keys present and the unwanted ones gone. stateLine and
 * quotaSummary read such an object through the value readers and never change it. mergeQuota goes
 * the other way and writes a reply's figures into an object that the caller then has to save.
 * Nothing here asks for the time: `now` is passed in.
 */
#include "voice/QivTypeConfig.h"

#include "cloud/CloudReply.h"
#include "studio/StudioTextCleanup.h"

#include <QRegularExpression>

namespace QivTypeConfig {

// Built once, on the first call. The defaults and mergeQuota loop over this list, so a count added
// here reaches both; quotaSummary names its keys itself and needs its own row.
const QStringList& quotaKeys()
{
    static const QStringList keys{QStringLiteral("limit_daily"), QStringLiteral("limit_weekly"),
                                  QStringLiteral("limit_monthly"), QStringLiteral("used_daily"),
                                  QStringLiteral("used_weekly"), QStringLiteral("used_monthly")};
    return keys;
}

// The switch starts off, and null stands for no validity and no user. kQuotaUpdatedAt has no
// default: mergeQuota adds it.
QJsonObject defaultPayload()
{
    QJsonObject payload{{QStringLiteral("schema_version"), 1},
                        {QLatin1String(kAccessToken), QString()},
                        {QLatin1String(kEnabled), false},
                        {QLatin1String(kValidUntil), QJsonValue::Null},
                        {QLatin1String(kUser), QJsonValue::Null}};
    for (const QString& key : quotaKeys())
        payload.insert(key, 0);
    return payload;
}

void sanitize(QJsonObject& config)
{
    for (const char* key : {"api_base", "token_balance", "typeless_balance"})
        config.remove(QLatin1String(key));
    const QJsonValue user = config.value(QLatin1String(kUser));
    if (user.isObject()) {
        // toObject() gives a copy, so the stripped user has to be inserted again.
        QJsonObject object = user.toObject();
        object.remove(QLatin1String("is_admin"));
        config.insert(QLatin1String(kUser), object);
    }
}

QJsonObject overDefaults(const QJsonObject& config)
{
    QJsonObject merged = defaultPayload();
    // Every incoming key wins, even one holding null, and unknown keys are carried along.
    for (auto it = config.begin(); it != config.end(); ++it)
        merged.insert(it.key(), it.value());
    // After the loop, since the incoming keys are what may carry the dropped ones.
    sanitize(merged);
    return merged;
}

bool boolValue(const QJsonValue& value) { return StudioTextCleanup::boolValue(value.toVariant()); }

QString stringValue(const QJsonValue& value) { return CloudReply::stringValue(value); }

qint64 intValue(const QJsonValue& value) { return CloudReply::intValue(value); }

std::optional<QDateTime> parseDate(const QJsonValue& value)
{
    // Date, separator, time, and a zone only after "T".
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})([ T])(\\d{2}):(\\d{2}):(\\d{2})(Z|[+-]\\d{2}:?\\d{2})?$"));
    const QString text = stringValue(value).trimmed();
    const QRegularExpressionMatch m = pattern.match(text);
    // The pattern alone would let a zone follow a space; this test refuses it.
    if (!m.hasMatch() || (m.capturedView(4) == u" " && m.hasCaptured(8)))
        return std::nullopt;
    const auto number = [&m](int group) { return m.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(5), number(6), number(7));
    // The pattern only counts digits; month 13 or hour 24 is refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    const QStringView zone = m.capturedView(8);
    // No zone and "Z" both leave the offset at 0. "+08:00" and "+0800" both become "0800": 8 hours
    // and 0 minutes give 28800 seconds, so 08:00:00 there is 00:00:00 in UTC.
    if (!zone.isEmpty() && zone != u"Z") {
        const QString digits = zone.mid(1).toString().remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.mid(2).toInt();
        // The pattern admits any two digits, so +24:00 or +08:75 is stopped here.
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offset = (hours * 60 + minutes) * 60 * (zone.front() == u'-' ? -1 : 1);
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, offset).toUTC();
}

QString token(const QJsonObject& config) { return stringValue(config.value(QLatin1String(kAccessToken))).trimmed(); }

bool isTokenValid(const QJsonObject& config, const QDateTime& now)
{
    const std::optional<QDateTime> until = parseDate(config.value(QLatin1String(kValidUntil)));
    // No readable date counts as expired. QDateTime compares instants, so `now` may be in another
    // zone.
    return until && *until > now;
}

QString quotaLine(const QString& title, const QJsonValue& used, const QJsonValue& limit)
{
    const qint64 usedCount = intValue(used);
    const qint64 limitCount = intValue(limit);
    // One count is enough for a line: 0 of 100 gives "0/100", and 3 without a limit gives "3/0".
    if (usedCount < 1 && limitCount < 1)
        return {};
    return title + QLatin1Char(' ') + QString::number(usedCount) + QLatin1Char('/') + QString::number(limitCount);
}

QString stateLine(const QJsonObject& config, const QDateTime& now)
{
    // The first obstacle wins: an off switch hides a missing token, and a missing token hides an
    // expiry.
    if (!boolValue(config.value(QLatin1String(kEnabled))))
        return QStringLiteral("QivType 未启用。");
    if (token(config).isEmpty())
        return QStringLiteral("QivType 已开启，但尚未登录。");
    if (!isTokenValid(config, now))
        return QStringLiteral("QivType 已开启，但登录已过期。");
    return QStringLiteral("QivType 已开启，语音结果会先经云端整理。");
}

QString quotaSummary(const QJsonObject& config)
{
    const struct {
        const char* title;
        const char* used;
        const char* limit;
    } periods[] = {{"日", "used_daily", "limit_daily"},
                   {"周", "used_weekly", "limit_weekly"},
                   {"月", "used_monthly", "limit_monthly"}};
    QStringList lines;
    for (const auto& period : periods) {
        const QString line = quotaLine(QString::fromUtf8(period.title), config.value(QLatin1String(period.used)),
                                       config.value(QLatin1String(period.limit)));
        if (!line.isEmpty())
            lines << line;
    }
    QString summary = lines.join(QStringLiteral(" · "));
    const QString validUntil = stringValue(config.value(QLatin1String(kValidUntil)));
    // The validity is shown as stored, without parsing, so a past date still appears. The leading
    // dot is left out when no count came before it.
    if (!validUntil.isEmpty())
        summary += (summary.isEmpty() ? QStringLiteral("有效期 ") : QStringLiteral(" · 有效期 ")) + validUntil;
    return summary.isEmpty() ? QStringLiteral("暂无配额信息。") : summary;
}

void mergeQuota(const QJsonObject& quota, QJsonObject& config, const QDateTime& now)
{
    // A key the quota lacks keeps its old value, but a validity present as null replaces the old
    // one.
    if (quota.contains(QLatin1String(kValidUntil)))
        config.insert(QLatin1String(kValidUntil), quota.value(QLatin1String(kValidUntil)));
    for (const QString& key : quotaKeys())
        if (quota.contains(key))
            config.insert(key, intValue(quota.value(key)));
    // Seconds since the epoch, with the milliseconds as a fraction: 1500 ms is stored as 1.5.
    config.insert(QLatin1String(kQuotaUpdatedAt), double(now.toMSecsSinceEpoch()) / 1000.0);
}

}  // namespace QivTypeConfig
