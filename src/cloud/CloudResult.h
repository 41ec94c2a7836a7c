#pragma once

#include "cloud/CloudAccountError.h"

#include <QJsonObject>

#include <optional>

// What a cloud request or a reply reader hands back: an object, or the error.
struct CloudResult {
    QJsonObject object;
    std::optional<CloudAccountError> error;

    bool ok() const { return !error.has_value(); }

    static CloudResult success(QJsonObject object) { return {std::move(object), std::nullopt}; }
    static CloudResult failure(QString message, std::optional<int> statusCode = std::nullopt)
    {
        return {QJsonObject(), CloudAccountError{std::move(message), statusCode}};
    }
};
