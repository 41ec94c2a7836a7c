/*
 * Asks the agent daemon for its status over a Unix socket and takes the lever position from the
 * JSON reply. readSwitchState() does the exchange and passes the reply line to switchStateFrom(),
 * which needs no connection and works on any reply text.
 */
#include "plugins/HostAgentBridge.h"

#include "foundation/Json.h"
#include "foundation/Paths.h"
#include "foundation/UnixSocketClient.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace HostAgentBridge {

QString socketPath() { return Paths::agentSocket(); }

std::optional<qint64> readSwitchState(const QString& socketPath)
{
    // "status", not "permission": the latter would light the keyboard as a
    // permission request on every call.
    UnixSocketClient::Options options;
    options.maxReplyBytes = 4096;
    const UnixSocketClient::Reply reply = UnixSocketClient::request(socketPath, R"({"cmd":"status"})" "\n", options);
    if (!reply.ok())
        return std::nullopt;
    return switchStateFrom(reply.line);
}

std::optional<qint64> switchStateFrom(const QByteArray& reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue lever = document.object().value(QLatin1String("switchState"));
    if (Json::isIntegral(lever))
        return lever.toInteger();
    if (lever.isDouble()) {
        const double value = std::trunc(lever.toDouble());
        // The bound stays below the largest qint64, about 9.22e18, so the cast cannot overflow.
        // Truncation goes towards zero: 2.9 gives 2 and -2.9 gives -2.
        if (!std::isfinite(value) || std::fabs(value) > 9.0e18)
            return std::nullopt;
        return qint64(value);
    }
    if (lever.isBool())
        return lever.toBool() ? 1 : 0;
    return std::nullopt;
}

}  // namespace HostAgentBridge
