/*
 * Builds the reply object and its bytes, in the same two steps as a request. The parameter is
 * named failure because error is a field here.
 */
#include "plugins/OutboundResponse.h"

#include "plugins/JSONRPC.h"

#include <QJsonDocument>

std::optional<QJsonObject> OutboundResponse::toQJson(QString* failure) const
{
    QJsonObject object{{QLatin1String("jsonrpc"), QString(JSONRPC::version)}, {QLatin1String("id"), id.toQJson()}};
    // Both fields are tested independently; success() and failure() are what keep a reply to one
    // of them.
    if (result) {
        auto node = result->toQJson(failure);
        if (!node)
            return std::nullopt;
        object.insert(QLatin1String("result"), *node);
    }
    if (error) {
        auto node = error->toQJson(failure);
        if (!node)
            return std::nullopt;
        object.insert(QLatin1String("error"), *node);
    }
    return object;
}

std::optional<QByteArray> OutboundResponse::serialize(QString* failure) const
{
    auto object = toQJson(failure);
    if (!object)
        return std::nullopt;
    return QJsonDocument(*object).toJson(QJsonDocument::Compact);
}
