/*
 * Reads loosely typed JSON replies without failing: a value of the wrong type becomes the empty
 * text or 0. payloadData() builds on these readers to check the service's own "code" and to take
 * out either "data" or an error text. The overload for a CloudResult applies the same step to a
 * finished request.
 */
#include "cloud/CloudReply.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace CloudReply {

namespace {

QString numberText(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // toInteger(0) gives 0 both for a real zero and for a number with a fraction, so the double
    // tells them apart: 0 is written "0", while 1.5 goes on to the shortest exact form below.
    const qint64 whole = value.toInteger(0);
    if (whole != 0 || value.toDouble() == 0)
        return QString::number(whole);
    return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
}

}  // namespace

QString stringValue(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble() || value.isBool())
        return numberText(value);
    return {};
}

QString firstString(const QJsonObject& object, const QStringList& keys)
{
    for (const QString& key : keys) {
        const QString text = stringValue(object.value(key)).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return {};
}

qint64 intValue(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (value.isDouble()) {
        const qint64 whole = value.toInteger(0);
        if (whole != 0)
            return whole;
        // Reached for zero, fractions and numbers too large for an integer: 3.7 becomes 3, -3.7
        // becomes -3 and 1e19 becomes 0. The bound must be checked before the cast, which is
        // undefined for values out of range.
        const double d = std::trunc(value.toDouble());
        constexpr double limit = 9.2e18;  // inside qint64 either way
        return std::isfinite(d) && std::fabs(d) < limit ? static_cast<qint64>(d) : 0;
    }
    if (!value.isString())
        return 0;
    const QString text = value.toString();
    int start = 0;
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
        start = 1;
    if (text.size() == start)
        return 0;
    // Each character is checked first because toLongLong() is more lenient, for example about
    // surrounding blanks; " 12" and "1.5" both read as 0.
    for (int i = start; i < text.size(); ++i)
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return 0;
    bool ok = false;
    const qint64 parsed = text.toLongLong(&ok, 10);
    return ok ? parsed : 0;
}

const QStringList& errorKeys()
{
    static const QStringList keys{QStringLiteral("errorMsg"), QStringLiteral("msg"), QStringLiteral("message"),
                                  QStringLiteral("error")};
    return keys;
}

CloudResult payloadData(const QJsonObject& reply, const QString& fallbackError)
{
    // A reply without a "code" reads as 0 and so counts as a success.
    const qint64 code = intValue(reply.value(QLatin1String("code")));
    if (code == 0 || code == 200) {
        const QJsonValue data = reply.value(QLatin1String("data"));
        return CloudResult::success(data.isObject() ? data.toObject() : QJsonObject());
    }
    const QString message = firstString(reply, errorKeys());
    return CloudResult::failure(message.isEmpty() ? fallbackError : message);
}

CloudResult payloadData(const CloudResult& reply, const QString& fallbackError)
{
    return reply.ok() ? payloadData(reply.object, fallbackError) : reply;
}

}  // namespace CloudReply
