#pragma once

#include "plugins/JSONValue.h"

#include <QString>

#include <optional>

// Reading the params of a host method.
namespace HostActionParams {

// The non-empty string member `key` of the params object (blanks are kept as they
// are). Throws JSONRPCError -32602 "<method> expects string parameter '<key>'"
// otherwise.
QString requiredString(const std::optional<JSONValue>& params, const QString& key, const QString& method);

}  // namespace HostActionParams
