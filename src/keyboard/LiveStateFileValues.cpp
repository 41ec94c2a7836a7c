#include "keyboard/LiveStateFileValues.h"

#include "foundation/Json.h"

#include <QFile>
#include <QJsonObject>

namespace {

std::optional<int> integerIn(const QJsonValue& value, int lowest, int highest)
{
    if (!Json::isIntegral(value))
        return std::nullopt;
    const qint64 number = value.toInteger();
    if (number < lowest || number > highest)
        return std::nullopt;
    return int(number);
}

std::optional<double> secondsOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

bool isFresh(std::optional<double> at, double nowSeconds, double limit)
{
    return at && nowSeconds - *at <= limit;
}

}  // namespace

LiveStateFileValues LiveStateFileValues::fromContents(const std::optional<QByteArray>& contents, const QDateTime& now)
{
    LiveStateFileValues values;
    if (!contents)
        return values;
    const std::optional<QJsonValue> document = Json::parse(*contents);
    if (!document || !document->isObject())
        return values;
    values.parsed = true;

    const QJsonObject object = document->toObject();
    const double nowSeconds = double(now.toMSecsSinceEpoch()) / 1000.0;
    const std::optional<double> ts = secondsOf(object.value(QLatin1String("ts")));

    // "ts" stands in for "stateTs" only when that is not a number at all.
    std::optional<double> stateTs = secondsOf(object.value(QLatin1String("stateTs")));
    if (!stateTs)
        stateTs = ts;
    if (isFresh(stateTs, nowSeconds, lightStateFreshSeconds))
        values.liveIDEStateValue = integerIn(object.value(QLatin1String("stateValue")), 0, 8);

    std::optional<double> workingTs = secondsOf(object.value(QLatin1String("workingTs")));
    if (!workingTs)
        workingTs = ts;
    values.agentWorking = object.value(QLatin1String("working")) == QJsonValue(true)
                          && isFresh(workingTs, nowSeconds, workingFreshSeconds);

    if (isFresh(ts, nowSeconds, agentValuesFreshSeconds)) {
        values.agentLightMode = integerIn(object.value(QLatin1String("lightMode")), 0, 255);
        values.agentSwitchState = integerIn(object.value(QLatin1String("switchState")), 0, 255);
        values.agentWorkMode = integerIn(object.value(QLatin1String("workMode")), 0, 3);
    }
    return values;
}

LiveStateFileValues LiveStateFileValues::read(const QString& path, const QDateTime& now)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One byte more than allowed tells a file that is too large.
    QByteArray bytes = file.read(maximumFileSize + 1);
    if (bytes.size() > maximumFileSize || file.error() != QFileDevice::NoError)
        return {};
    return fromContents(bytes, now);
}
