#pragma once

#include <QString>

#include <optional>

// A failed cloud request: the text the user sees and, when a reply caused it,
// its HTTP status.
struct CloudAccountError {
    QString message;
    std::optional<int> statusCode;

    bool operator==(const CloudAccountError&) const = default;
};
