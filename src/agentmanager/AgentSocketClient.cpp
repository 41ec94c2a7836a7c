#include "agentmanager/AgentSocketClient.h"

#include "foundation/Json.h"
#include "foundation/UnixSocketClient.h"

#include <QJsonObject>

namespace {

constexpr std::chrono::seconds kExchangeTimeout{2};
constexpr std::chrono::seconds kProbeTimeout{1};
constexpr qsizetype kMaxReplyBytes = 256;

UnixSocketClient::Reply exchange(const QString& socketPath, const QByteArray& request)
{
    UnixSocketClient::Options options;
    options.sendTimeout = kExchangeTimeout;
    options.receiveTimeout = kExchangeTimeout;
    options.maxReplyBytes = kMaxReplyBytes;
    return UnixSocketClient::request(socketPath, request, options);
}

}  // namespace

QByteArray AgentSocketClient::statusRequest() { return QByteArrayLiteral("{\"cmd\":\"status\"}\n"); }

QByteArray AgentSocketClient::switchOverrideRequest(std::optional<quint8> value)
{
    const QByteArray number = value ? QByteArray::number(*value) : QByteArrayLiteral("null");
    return QByteArrayLiteral("{\"cmd\":\"set_switch_override\",\"value\":") + number + QByteArrayLiteral("}\n");
}

bool AgentSocketClient::statusShowsKeyboard(const QByteArray& reply)
{
    const std::optional<QJsonValue> parsed = Json::parse(reply);
    if (!parsed || !parsed->isObject())
        return false;
    const QJsonObject status = parsed->toObject();
    const QJsonValue lever = status.value(QStringLiteral("switchState"));
    const QJsonValue lightMode = status.value(QStringLiteral("lightMode"));
    return !lever.isUndefined() && !lever.isNull() && lightMode.isDouble();
}

bool AgentSocketClient::querySocketBLEConnected(const QString& socketPath)
{
    const UnixSocketClient::Reply reply = exchange(socketPath, statusRequest());
    return reply.ok() && statusShowsKeyboard(reply.line);
}

void AgentSocketClient::sendSwitchOverride(const QString& socketPath, std::optional<quint8> value)
{
    exchange(socketPath, switchOverrideRequest(value));
}

bool AgentSocketClient::agentSocketAlive(const QString& socketPath)
{
    return UnixSocketClient::probe(socketPath, kProbeTimeout).ok();
}
