#pragma once

#include <QLatin1StringView>

// Constants of the JSON-RPC 2.0 protocol spoken with plug-ins.
namespace JSONRPC {
inline constexpr QLatin1StringView version{"2.0"};
}
