#include "plugins/PluginHost.h"

#include "plugins/JSONRPCError.h"

#include <QJsonObject>

#include <cstdio>

namespace {

JSONRPCError notPermitted(const QString& method)
{
    JSONRPCError error;
    error.code = JSONRPCError::methodNotFound;
    error.message = QStringLiteral("Method ") + method + QStringLiteral(" not in plugin permissions");
    return error;
}

void writeLog(const std::optional<JSONValue>& params)
{
    QString level = QStringLiteral("info");
    QString message;
    if (params) {
        const std::optional<QJsonValue> node = params->toQJson();
        if (node && node->isString()) {
            message = node->toString();
        } else if (node && node->isObject() && !node->toObject().isEmpty()) {
            const QJsonObject object = node->toObject();
            if (object.value(QLatin1String("level")).isString())
                level = object.value(QLatin1String("level")).toString();
            if (object.value(QLatin1String("message")).isString())
                message = object.value(QLatin1String("message")).toString();
        }
    }
    const QByteArray line = (QStringLiteral("[plugin:") + level + QStringLiteral("] ") + message + QLatin1Char('\n')).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

}  // namespace

const QStringList& PluginHost::availableHostMethods()
{
    static const QStringList methods{QStringLiteral("host/getInfo"),     QStringLiteral("host/log"),
                                     QStringLiteral("host/getSwitchState"), QStringLiteral("host/openUrl"),
                                     QStringLiteral("host/openPath"),    QStringLiteral("host/pasteText"),
                                     QStringLiteral("host/registerGlobalHotkey"), QStringLiteral("host/unregisterGlobalHotkey")};
    return methods;
}

PluginHost::PluginHost(std::shared_ptr<PluginClient> client, HostAppInfo appInfo, std::optional<QSet<QString>> permissions)
    : m_client(std::move(client)), m_appInfo(std::move(appInfo)), m_permissions(std::move(permissions))
{
}

bool PluginHost::allows(const QString& method) const
{
    return m_permissions && m_permissions->contains(method);
}

void PluginHost::registerDefaultHandlers()
{
    auto gated = [this](const QString& method, PluginClient::RequestHandler handler) {
        const bool allowed = allows(method);
        m_client->setRequestHandler(method, [method, allowed, handler](std::optional<JSONValue> params, PluginRequestReply reply) {
            if (!allowed) {
                reply.fail(notPermitted(method));
                return;
            }
            handler(std::move(params), std::move(reply));
        });
    };
    const HostAppInfo info = m_appInfo;
    gated(QStringLiteral("host/getInfo"), [info](std::optional<JSONValue>, PluginRequestReply reply) {
        reply.succeed(JSONValue::fromQJson(info.toJson()).value());
    });
    gated(QStringLiteral("host/log"), [](std::optional<JSONValue> params, PluginRequestReply reply) {
        writeLog(params);
        reply.succeed(JSONValue::null());
    });
}
