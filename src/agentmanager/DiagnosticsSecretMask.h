#pragma once

#include <QJsonValue>
#include <QString>

// Hides secrets in the configuration texts that the device page shows: the value of
// every key whose name holds "api key" (api_key, api-key, apikey), "token", "secret",
// "password" or "authorization", in any case, becomes "••••". Only the shown text
// changes; every other byte stays as the file has it.
namespace DiagnosticsSecretMask {

inline constexpr const char16_t* kMask = u"••••";

bool isSecretKey(const QString& key);
// Object members at any depth.
QJsonValue maskJson(const QJsonValue& value);
// Keys of TOML key/value lines and of inline tables; the value, whatever its type
// (strings of every kind, arrays and tables across lines included), becomes the
// basic string "••••".
QString maskToml(const QString& text);

}  // namespace DiagnosticsSecretMask
