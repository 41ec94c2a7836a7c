/*
 * Builds the request as a Qt JSON object and turns it into bytes; params that cannot be written
 * fail both steps.
 */
#include "plugins/JSONRPCRequest.h"

#include "plugins/JSONRPC.h"

#include <QJsonDocument>

QString JSONRPCRequest::jsonrpc()
{
    return JSONRPC::version;
}

std::optional<QJsonObject> JSONRPCRequest::toQJson(QString* error) const
{
    QJsonObject object{{QLatin1String("jsonrpc"), jsonrpc()}, {QLatin1String("method"), method}};
    if (params) {
        auto node = params->toQJson(error);
        if (!node)
            return std::nullopt;
        object.insert(QLatin1String("params"), *node);
    }
    // The key is left out altogether without an id, since "id": null would make this a request
    // rather than a notification.
    if (id)
        object.insert(QLatin1String("id"), id->toQJson());
    return object;
}

std::optional<QByteArray> JSONRPCRequest::serialize(QString* error) const
{
    auto object = toQJson(error);
    if (!object)
        return std::nullopt;
    return QJsonDocument(*object).toJson(QJsonDocument::Compact);
}
