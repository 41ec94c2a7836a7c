/*
 * Speaks the daemon's JSON line protocol. The request builders make the bytes, exchange() sends
 * them, and the reply line is parsed into a small answer for the caller. No error leaves this
 * code: a failed exchange or an unreadable reply turns into false, nothing or a default-made
 * struct. The connection outlives a call only with a granted lease, whose descriptor then belongs
 * to the caller.
 */
#include "agentmanager/AgentSocketClient.h"

#include "foundation/DaemonPresence.h"
#include "foundation/Json.h"
#include "foundation/UnixSocketClient.h"

#include <QJsonObject>

#include <unistd.h>

namespace {

// Set for sending and for receiving separately, so one exchange can take longer than 2 s.
constexpr std::chrono::seconds kExchangeTimeout{2};
constexpr qsizetype kMaxReplyBytes = 256;

UnixSocketClient::Reply exchange(const QString& socketPath, const QByteArray& request, bool keepOpen = false)
{
    UnixSocketClient::Options options;
    options.sendTimeout = kExchangeTimeout;
    options.receiveTimeout = kExchangeTimeout;
    options.maxReplyBytes = kMaxReplyBytes;
    options.keepOpen = keepOpen;
    return UnixSocketClient::request(socketPath, request, options);
}

// Gives nothing both for a line that is not JSON and for JSON of another type, such as [1].
std::optional<QJsonObject> replyObject(const QByteArray& line)
{
    const std::optional<QJsonValue> parsed = Json::parse(line);
    if (!parsed || !parsed->isObject())
        return std::nullopt;
    return parsed->toObject();
}

}  // namespace

QByteArray AgentSocketClient::statusRequest() { return QByteArrayLiteral("{\"cmd\":\"status\",\"connected\":true}\n"); }

// Zero is a value like any other: 0 sends "value":0, and only an absent value sends null, which
// clears the override.
QByteArray AgentSocketClient::switchOverrideRequest(std::optional<quint8> value)
{
    const QByteArray number = value ? QByteArray::number(*value) : QByteArrayLiteral("null");
    return QByteArrayLiteral("{\"cmd\":\"set_switch_override\",\"value\":") + number + QByteArrayLiteral("}\n");
}

QByteArray AgentSocketClient::bluetoothOwnerRequest(const QString& owner)
{
    // The literals around the owner hold no quotes for it: they come from the JSON writer.
    return QByteArrayLiteral("{\"cmd\":\"set_bluetooth_owner\",\"value\":")
           + Json::compact(QJsonValue(owner)) + QByteArrayLiteral("}\n");
}

QByteArray AgentSocketClient::bluetoothLeaseRequest()
{
    return QByteArrayLiteral("{\"cmd\":\"set_bluetooth_owner\",\"value\":\"qivletStudio\",\"lease\":true}\n");
}

bool AgentSocketClient::statusShowsKeyboard(const QByteArray& reply)
{
    const std::optional<QJsonValue> parsed = Json::parse(reply);
    if (!parsed || !parsed->isObject())
        return false;
    const QJsonObject status = parsed->toObject();
    // A daemon that says whether it is connected is believed: a keyboard that answers
    // no command is connected all the same.
    if (const QJsonValue connected = status.value(QStringLiteral("connected")); connected.isBool())
        return connected.toBool();
    // Reached when "connected" is missing or is not a boolean. Both members must then be there: a
    // switchState of 1 with a null lightMode answers false.
    const QJsonValue lever = status.value(QStringLiteral("switchState"));
    const QJsonValue lightMode = status.value(QStringLiteral("lightMode"));
    return !lever.isUndefined() && !lever.isNull() && lightMode.isDouble();
}

bool AgentSocketClient::querySocketBLEConnected(const QString& socketPath) { return queryStatus(socketPath).holdsKeyboard; }

AgentSocketClient::DaemonStatus AgentSocketClient::statusOf(const QByteArray& reply)
{
    DaemonStatus status;
    status.holdsKeyboard = statusShowsKeyboard(reply);
    if (const std::optional<QJsonValue> parsed = Json::parse(reply); parsed && parsed->isObject()) {
        // A missing or null "liveStateProblem" becomes an empty object here, and its members empty
        // strings, so no problem is reported.
        const QJsonObject problem = parsed->toObject().value(QStringLiteral("liveStateProblem")).toObject();
        status.liveStatePath = problem.value(QStringLiteral("path")).toString();
        status.liveStateProblem = problem.value(QStringLiteral("reason")).toString();
    }
    return status;
}

AgentSocketClient::DaemonStatus AgentSocketClient::queryStatus(const QString& socketPath)
{
    const UnixSocketClient::Reply reply = exchange(socketPath, statusRequest());
    // A daemon that cannot be reached gives the same default status as one that holds no keyboard
    // and reports no problem.
    return reply.ok() ? statusOf(reply.line) : DaemonStatus{};
}

void AgentSocketClient::sendSwitchOverride(const QString& socketPath, std::optional<quint8> value)
{
    exchange(socketPath, switchOverrideRequest(value));
}

std::optional<bool> AgentSocketClient::askBluetoothOwner(const QString& socketPath, const QString& owner)
{
    const UnixSocketClient::Reply reply = exchange(socketPath, bluetoothOwnerRequest(owner));
    if (!reply.ok())
        return std::nullopt;
    const std::optional<QJsonObject> answer = replyObject(reply.line);
    // The reply must say ok and also name the owner asked for. An ok without that owner, or an
    // unreadable line, is false rather than nothing, because a daemon did answer.
    return answer && answer->value(QStringLiteral("ok")).toBool()
           && answer->value(QStringLiteral("owner")).toString() == owner;
}

AgentSocketClient::BluetoothLease AgentSocketClient::requestBluetoothLease(const QString& socketPath)
{
    // Asks for the connection to stay open after the reply, so from here on the descriptor must be
    // either handed over or closed.
    const UnixSocketClient::Reply reply = exchange(socketPath, bluetoothLeaseRequest(), true);
    BluetoothLease lease;
    if (!reply.ok())
        return lease;
    // Set before the line is parsed: an unreadable reply still counts as an answer.
    lease.answered = true;
    const std::optional<QJsonObject> answer = replyObject(reply.line);
    lease.released = answer && answer->value(QStringLiteral("ok")).toBool()
                     && answer->value(QStringLiteral("owner")).toString() == QLatin1String("qivletStudio");
    // `released` is true only if `answer` holds an object, which makes the second test valid. A
    // reply with ok and the owner but no "lease" ends as released with descriptor -1, and the
    // connection is closed.
    if (lease.released && answer->value(QStringLiteral("lease")).toBool())
        lease.descriptor = reply.descriptor;
    else
        ::close(reply.descriptor);
    return lease;
}

bool AgentSocketClient::agentSocketAlive(const QString& socketPath) { return DaemonPresence::answersOn(socketPath); }
