#pragma once

#include "agent/HookLeverReading.h"
#include "foundation/TextLog.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <chrono>
#include <optional>

// What every hook handler shares: the daemon client, the digest of a tool's event
// body, the lever reading, the standard-error explanation and the JSON-line logs.
namespace HookSupport {

inline constexpr std::chrono::milliseconds kStateTimeout{2000};       // "state", "status"
inline constexpr std::chrono::milliseconds kPermissionTimeout{5000};  // "permission"
inline constexpr qsizetype kMaxReplyBytes = 4096;

// The daemon's socket: $QIVLET_AGENT_SOCKET when set (tests), else /tmp/qivlet.sock.
QString socketPath();

// One request, one reply object back, or nothing on any failure (no daemon, a
// socket of another user, time-out, a reply that is not one JSON object).
std::optional<QJsonObject> sendJsonRequest(const QJsonObject& request, std::chrono::milliseconds timeout);
// {"cmd":"state","value":n} with the 2-second time-out.
std::optional<QJsonObject> sendState(int stateValue);
// {"cmd":"permission","value":1} with the 5-second time-out, read as a lever.
HookLeverReading requestPermission();

// Standard input to its end; empty on a read error, and cut short when nothing
// arrives for `idle` (a tool that never closes the pipe must not hang the hook).
QByteArray readStandardInput(std::chrono::milliseconds idle = std::chrono::milliseconds(2000));

// The stdin context record stored under "tool" in the logs; "commandPreview" has
// its secrets redacted.
QJsonObject parseStdinContext(const QByteArray& stdinBytes, const QString& label);

// The lever value of a reply field: integers, numbers (cut toward zero), booleans
// (1/0) and strings that are wholly a signed decimal integer; else nothing.
std::optional<qint64> intValue(const QJsonValue& value);

// The first `count` user-perceived characters.
QString leadingCharacters(const QString& text, int count);

// The standard-error line that explains why a permission was not approved
// automatically; empty when the lever is automatic.
QByteArray permissionExplanation(const QString& ide, const QString& hookName, const HookLeverReading& lever);
void emitPermissionStderr(const QString& ide, const QString& hookName, const HookLeverReading& lever);

// Whole writes to standard output and error; a closed pipe is ignored.
void writeStandardOutput(const QByteArray& bytes);
void writeStandardError(const QByteArray& bytes);

// "yyyy-MM-dd HH:mm:ss" in local time.
QString diagnosticTimestamp(const QDateTime& time = QDateTime::currentDateTime());

// The common keys of a "permission-request.log" record; handlers add their own.
QJsonObject permissionRecord(const QString& ide, const QString& hookEvent, const HookLeverReading& lever,
                             const QJsonObject& tool);

// A log line: compact JSON with escaped forward slashes, without its line feed.
QByteArray logLine(const QJsonObject& record);
// Appends one line (the line feed is added) in a single O_APPEND write to a file
// created 0600, creating its folder; failures are swallowed.
void appendLine(const QString& path, const QByteArray& line, TextLog::Options options = {});
void appendRecord(const QString& path, const QJsonObject& record);

}  // namespace HookSupport
