/*
 * Builds the JSON objects the daemon answers with, and line() turns one into the bytes for the
 * socket. Numbers that are not known are written as null rather than left out, so a client finds
 * the same keys each time.
 */
#include "agent/DaemonReply.h"

#include "foundation/Json.h"

namespace {

QJsonValue optionalNumber(std::optional<qint64> value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

std::optional<qint64> widen(std::optional<quint8> value)
{
    return value ? std::optional<qint64>(*value) : std::nullopt;
}

}  // namespace

namespace DaemonReply {

QJsonObject ok()
{
    // The reply of most requests: made once, shared after.
    static const QJsonObject reply{{QStringLiteral("ok"), true}};
    return reply;
}

QJsonObject status(const std::optional<AgentDeviceStatus>& fresh, std::optional<quint8> effectiveLever,
                   std::optional<quint8> cachedLightMode)
{
    if (fresh)
        return {{QStringLiteral("switchState"), fresh->switchState}, {QStringLiteral("lightMode"), fresh->lightMode}};
    // With a lever of 2 and no cached light mode this gives "switchState":2 and "lightMode":null.
    return {{QStringLiteral("switchState"), optionalNumber(widen(effectiveLever))},
            {QStringLiteral("lightMode"), optionalNumber(widen(cachedLightMode))}};
}

QJsonObject switchOverride(std::optional<quint8> effectiveLever, std::optional<quint8> override)
{
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("switchState"), optionalNumber(widen(effectiveLever))},
            {QStringLiteral("override"), optionalNumber(widen(override))}};
}

QJsonObject bluetoothOwner(bool known, bool released, bool lease)
{
    QJsonObject reply{{QStringLiteral("ok"), known},
                      {QStringLiteral("owner"), QLatin1String(released ? kStudioOwner : kDaemonOwner)}};
    // Present only when true; a release for good has no such key.
    if (lease)
        reply.insert(QStringLiteral("lease"), true);
    return reply;
}

QJsonObject error(const QString& command)
{
    return {{QStringLiteral("error"), QStringLiteral("unknown cmd: ") + command}};
}

QJsonObject oneRequestOnly(int received)
{
    return {{QStringLiteral("ok"), false},
            {QStringLiteral("error"),
             QStringLiteral("一个连接只收一个请求：这次收到 %1 个，一个也没有执行；请每个请求新开一个连接。").arg(received)}};
}

QByteArray line(const QJsonObject& reply)
{
    // A "/" can only stand inside a string of compact JSON.
    QByteArray bytes = Json::compact(reply);
    // Done on the finished text, so "/tmp/a" goes out as "\/tmp\/a", which a JSON parser reads
    // back as the same string. Line feeds inside strings are already escaped, so the one appended
    // below is the only one and marks the end.
    bytes.replace("/", "\\/");
    bytes.append('\n');
    return bytes;
}

}  // namespace DaemonReply
