#pragma once

#include "plugins/JSONValue.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// A JSON-RPC error object: read from a plug-in's response, written in a reply
// to a plug-in's request, and the value a request handler fails with to choose
// the error the plug-in gets.
struct JSONRPCError {
    static constexpr qint64 parseError = -32700;
    static constexpr qint64 invalidRequest = -32600;
    static constexpr qint64 methodNotFound = -32601;
    static constexpr qint64 invalidParams = -32602;
    static constexpr qint64 internalError = -32603;

    qint64 code = 0;
    QString message;
    std::optional<JSONValue> data;  // absent: no "data" key

    bool operator==(const JSONRPCError& other) const = default;

    // "code" (integer) and "message" (string) are required; "data" is read when
    // present and not null.
    static std::optional<JSONRPCError> fromQJson(const QJsonValue& node, QString* error = nullptr);
    // Fails only when the data holds a non-finite double.
    std::optional<QJsonObject> toQJson(QString* error = nullptr) const;
};
