#pragma once

#include <QString>
#include <QStringView>

// Keeps secrets out of the hook logs. Values of secret-looking names (KEY, TOKEN,
// SECRET, PASS, AUTH, COOKIE, CRED, SESSION, in any letter case), bearer tokens,
// authorization headers and passwords in URLs become "[REDACTED]".
namespace HookRedaction {

inline constexpr const char* kMarker = "[REDACTED]";

// True when the name holds one of the secret words.
bool isSecretName(QStringView name);

// An environment variable's value as it may be logged.
QString environmentValue(QStringView name, const QString& value);

// A shell command as it may be logged: NAME=value and --name value / --name=value
// with a secret-looking name, "name": "value" pairs, authorization headers,
// bearer tokens and user:password@ in URLs lose their values.
QString command(const QString& text);

}  // namespace HookRedaction
