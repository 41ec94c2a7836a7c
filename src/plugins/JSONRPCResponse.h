#pragma once

#include "plugins/JSONRPCError.h"
#include "plugins/JSONRPCID.h"
#include "plugins/JSONValue.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// A plug-in's response to one of the host's requests. Read only.
struct JSONRPCResponse {
    QString jsonrpc;                    // required on input, value not examined
    std::optional<JSONRPCID> id;        // absent when missing or null
    std::optional<JSONValue> result;    // absent when missing or null
    std::optional<JSONRPCError> error;  // absent when missing or null

    // "jsonrpc" must be a string; "id" and "error", when present and not null,
    // must be valid, else the whole response cannot be read. Other keys are ignored.
    static std::optional<JSONRPCResponse> fromQJson(const QJsonObject& object, QString* error = nullptr);
};
