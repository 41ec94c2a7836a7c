/*
 * Turns the daemon's state file into the values that still count at a given moment. read() loads
 * the file and hands its bytes, the answer of the presence lock and a way to ask the socket to
 * fromContents(), which does all the judging. Each group of values has its own time and limit, and
 * the work and light values also depend on the daemon's presence. Fields start out missing or
 * false and are filled only by what passes.
 */
#include "keyboard/LiveStateFileValues.h"

#include "base/RegularFile.h"
#include "foundation/Json.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace {

std::optional<int> integerIn(const QJsonValue& value, int lowest, int highest)
{
    if (!Json::isIntegral(value))
        return std::nullopt;
    // The range is checked on the 64-bit number before narrowing; cast first, 4294967297 would
    // turn into 1 and pass.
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

// Both limits are inclusive: with now at 1000 and a limit of 30, the times 970 and 1002 count,
// 969.9 and 1002.5 do not. A missing time is never fresh.
bool isFresh(std::optional<double> at, double nowSeconds, double limit)
{
    return at && nowSeconds - *at <= limit && *at - nowSeconds <= LiveStateFileValues::futureToleranceSeconds;
}

QList<LiveStateFileValues::Session> sessionsOf(const QJsonArray& list)
{
    QList<LiveStateFileValues::Session> sessions;
    for (const QJsonValue& entry : list) {
        // The limit counts accepted sessions, so skipped entries do not use it up.
        if (sessions.size() == LiveStateFileValues::maximumSessions)
            break;
        // An entry that is no object becomes an empty one, and a value that is no string an empty
        // string, so both are dropped by the test below.
        const QJsonObject object = entry.toObject();
        const QString tool = object.value(QLatin1String("tool")).toString();
        const QString state = object.value(QLatin1String("state")).toString();
        if (tool.isEmpty() || tool.size() > 32 || (state != QLatin1String("working") && state != QLatin1String("waiting")))
            continue;
        sessions.append({tool, state == QLatin1String("waiting")});
    }
    return sessions;
}

}  // namespace

LiveStateFileValues LiveStateFileValues::fromContents(const std::optional<QByteArray>& contents, const QDateTime& now,
                                                      DaemonPresence::Seen daemon, const std::function<bool()>& daemonAnswers)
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
    using Seen = DaemonPresence::Seen;
    if (daemon != Seen::gone && isFresh(stateTs, nowSeconds, lightStateFreshSeconds))
        values.liveIDEStateValue = integerIn(object.value(QLatin1String("stateValue")), 0, 8);

    std::optional<double> workingTs = secondsOf(object.value(QLatin1String("workingTs")));
    if (!workingTs)
        workingTs = ts;
    // Only the JSON value true counts, not 1 or "true".
    const bool recorded = object.value(QLatin1String("working")) == QJsonValue(true);
    switch (daemon) {
    case Seen::running: values.agentWorking = recorded; break;
    case Seen::gone: values.agentWorking = false; break;
    case Seen::unknown:
        // The socket is asked last, after the checks that cost nothing, and an empty function is
        // tested first because calling one throws.
        values.agentWorking = recorded && isFresh(workingTs, nowSeconds, workingFreshSeconds) && daemonAnswers && daemonAnswers();
        break;
    }
    const QJsonValue sessions = object.value(QLatin1String("sessions"));
    // An empty list and no list differ: with the array present but nothing at work the result is
    // an empty list, while without the array it stays unset unless the daemon is gone.
    if (sessions.isArray())
        values.agentSessions = values.agentWorking ? sessionsOf(sessions.toArray()) : QList<Session>();
    else if (daemon == Seen::gone)
        values.agentSessions = QList<Session>();

    // These three hang on "ts" alone, so they can still be filled when the daemon is gone.
    if (isFresh(ts, nowSeconds, agentValuesFreshSeconds)) {
        values.agentLightMode = integerIn(object.value(QLatin1String("lightMode")), 0, 255);
        values.agentSwitchState = integerIn(object.value(QLatin1String("switchState")), 0, 255);
        values.agentWorkMode = integerIn(object.value(QLatin1String("workMode")), 0, 3);
    }
    return values;
}

LiveStateFileValues LiveStateFileValues::read(const QString& path, const QDateTime& now, const QString& daemonSocket)
{
    // Only a regular file within the bound: a FIFO or a device there never holds the poll up.
    RegularFile::Contents contents = RegularFile::read(QFile::encodeName(path).toStdString(), FileBound::stateFile());
    if (!contents.ok())
        return {};
    // Capturing by reference is enough, as fromContents() asks the question before it returns and
    // does not keep the function.
    return fromContents(QByteArray::fromStdString(contents.bytes), now, DaemonPresence::look(DaemonPresence::lockPath(path)),
                        [&] { return DaemonPresence::answersOn(daemonSocket); });
}
