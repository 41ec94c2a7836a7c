#pragma once

#include "plugins/JSONRPCID.h"
#include "plugins/JSONValue.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// A request (with id) or notification (without) from the host to a plug-in.
// Written only; "jsonrpc" is always "2.0".
struct JSONRPCRequest {
    QString method;
    std::optional<JSONValue> params;  // absent: no "params" key; the null case: "params": null
    std::optional<JSONRPCID> id;      // absent: a notification

    static QString jsonrpc();

    // Fails only for a non-finite double in the params.
    std::optional<QJsonObject> toQJson(QString* error = nullptr) const;
    // Compact JSON on one line, without line feed.
    std::optional<QByteArray> serialize(QString* error = nullptr) const;
};
