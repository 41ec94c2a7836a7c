/*
 * Reads a response object key by key, the first invalid one failing the whole, with nested parts
 * left to their own readers.
 */
#include "plugins/JSONRPCResponse.h"

namespace {

// A missing key gives Undefined; both that and null leave the field unset.
bool present(const QJsonValue& value)
{
    return !value.isUndefined() && !value.isNull();
}

}  // namespace

std::optional<JSONRPCResponse> JSONRPCResponse::fromQJson(const QJsonObject& object, QString* error)
{
    JSONRPCResponse response;
    const QJsonValue version = object.value(QLatin1String("jsonrpc"));
    if (!version.isString()) {
        if (error)
            *error = QStringLiteral("JSON-RPC response needs a string \"jsonrpc\"");
        return std::nullopt;
    }
    response.jsonrpc = version.toString();

    const QJsonValue id = object.value(QLatin1String("id"));
    if (present(id)) {
        response.id = JSONRPCID::fromQJson(id, error);
        if (!response.id)
            return std::nullopt;
    }
    const QJsonValue result = object.value(QLatin1String("result"));
    if (present(result)) {
        response.result = JSONValue::fromQJson(result, error);
        if (!response.result)
            return std::nullopt;
    }
    const QJsonValue failure = object.value(QLatin1String("error"));
    if (present(failure)) {
        response.error = JSONRPCError::fromQJson(failure, error);
        if (!response.error)
            return std::nullopt;
    }
    // Neither or both of result and error may be set here: no check rules it out, so whoever takes
    // the response decides which one counts.
    return response;
}
