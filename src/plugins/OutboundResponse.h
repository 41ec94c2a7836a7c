#pragma once

#include "plugins/JSONRPCError.h"
#include "plugins/JSONRPCID.h"
#include "plugins/JSONValue.h"

#include <QByteArray>
#include <QJsonObject>

#include <optional>

// The host's reply to a request a plug-in sent. Exactly one of result and error
// is set; "id" is always written (null included). Written only.
struct OutboundResponse {
    JSONRPCID id;
    std::optional<JSONValue> result;
    std::optional<JSONRPCError> error;

    static OutboundResponse success(JSONRPCID id, JSONValue result) { return {std::move(id), std::move(result), std::nullopt}; }
    static OutboundResponse failure(JSONRPCID id, JSONRPCError error) { return {std::move(id), std::nullopt, std::move(error)}; }

    // Fails only for a non-finite double inside the result or the error's data.
    std::optional<QJsonObject> toQJson(QString* error = nullptr) const;
    // Compact JSON on one line, without line feed.
    std::optional<QByteArray> serialize(QString* error = nullptr) const;
};
