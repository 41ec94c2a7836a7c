#pragma once

#include <string>
#include <string_view>

// Keeps secrets out of the hook logs. Values of secret-looking names (KEY, TOKEN,
// SECRET, PASS, AUTH, COOKIE, CRED, SESSION, in any letter case), bearer tokens,
// authorization headers and passwords in URLs become "[REDACTED]".
namespace HookRedaction {

inline constexpr const char* kMarker = "[REDACTED]";
// Only this many leading bytes of a text are looked at (and kept): logs show
// short previews, and the patterns' cost grows with the text.
inline constexpr std::size_t kMaxScannedBytes = 4096;

// True when the name holds one of the secret words.
bool isSecretName(std::string_view name);

// An environment variable's value as it may be logged.
std::string environmentValue(std::string_view name, const std::string& value);

// A shell command as it may be logged: NAME=value and --name value / --name=value
// with a secret-looking name, "name": "value" pairs, authorization headers,
// bearer tokens and user:password@ in URLs lose their values.
std::string command(const std::string& text);

}  // namespace HookRedaction
