#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

// The "cursorDebug" record of a Cursor permission log line: how the two permission
// files stand, whitelisted fields of the event body, the Cursor-related environment
// and, for a command that starts with cd, whether that project has its own CLI
// configuration. Reads only.
namespace CursorHookDebug {

QJsonObject build(const QByteArray& stdinBytes, const std::optional<QString>& commandPreview,
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The 16 whitelisted keys of the event body, each value as text of at most 220 characters.
QJsonObject stdinDebugFields(const QByteArray& stdinBytes);

// Variables whose name holds CURSOR (any case) or begins with VSCODE_, and TERM;
// at most 32 in name order, each value redacted and cut to 200 characters.
QJsonObject relatedEnvForLog(const QProcessEnvironment& environment);

// The folder of a leading "cd <path>" (a double-quoted path may hold blanks).
std::optional<QString> inferredCdPath(const std::optional<QString>& command);

// A JSON value as short text: strings cut, numbers as written, lists of strings
// joined (first 12), anything else as compact JSON; cuts in user-perceived characters.
QString stringifyDebugValue(const QJsonValue& value, int maxLength);

}  // namespace CursorHookDebug
