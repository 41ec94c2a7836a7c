/*
 * Converts error objects between Qt JSON and the struct, checking the required keys on the way in.
 * Nested data goes through JSONValue in both directions, and its failure, message included,
 * becomes the failure of the whole conversion.
 */
#include "plugins/JSONRPCError.h"

std::optional<JSONRPCError> JSONRPCError::fromQJson(const QJsonValue& node, QString* error)
{
    auto fail = [error](const char* text) -> std::optional<JSONRPCError> {
        if (error)
            *error = QString::fromLatin1(text);
        return std::nullopt;
    };
    if (!node.isObject())
        return fail("JSON-RPC error must be an object");
    const QJsonObject object = node.toObject();
    const auto code = JSONValue::fromQJson(object.value(QLatin1String("code")));
    // A code of -32601.0 reads as Int and passes; 1.5 reads as Double and fails here.
    if (!code || code->kind() != JSONValue::Case::Int)
        return fail("JSON-RPC error needs an integer \"code\"");
    const QJsonValue message = object.value(QLatin1String("message"));
    if (!message.isString())
        return fail("JSON-RPC error needs a string \"message\"");
    JSONRPCError result{*code->as<qint64>(), message.toString(), std::nullopt};
    const QJsonValue data = object.value(QLatin1String("data"));
    // A null counts as a missing key, so it leaves data unset and toQJson() writes no "data" back.
    if (!data.isUndefined() && !data.isNull()) {
        result.data = JSONValue::fromQJson(data, error);
        if (!result.data)
            return std::nullopt;
    }
    return result;
}

std::optional<QJsonObject> JSONRPCError::toQJson(QString* error) const
{
    QJsonObject object{{QLatin1String("code"), code}, {QLatin1String("message"), message}};
    if (data) {
        auto node = data->toQJson(error);
        if (!node)
            return std::nullopt;
        object.insert(QLatin1String("data"), *node);
    }
    return object;
}
