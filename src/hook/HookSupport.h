#pragma once

#include "hook/HookDeadline.h"
#include "hook/HookJson.h"
#include "hook/HookLeverReading.h"
#include "hook/HookSession.h"
#include "hook/HookStandardInput.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// What every hook handler shares: the daemon client, the digest of a tool's event
// body, the lever reading, the standard-error explanation and the JSON-line logs.
namespace HookSupport {

inline constexpr std::chrono::milliseconds kStateTimeout{2000};       // "state", "status"
inline constexpr std::chrono::milliseconds kPermissionTimeout{5000};  // "permission"
inline constexpr std::ptrdiff_t kMaxReplyBytes = 4096;

// The daemon's socket: $QIVLET_AGENT_SOCKET when set (tests), else /tmp/qivlet.sock.
std::string socketPath();
// The uid of another user whose file stands at `path` (their daemon's socket); nothing otherwise.
std::optional<unsigned> otherUsersSocket(const std::string& path);

// One request, one reply object back, or nothing on any failure (no daemon, a
// socket of another user, time-out, a reply that is not one JSON object). The
// time-out is cut short where the call's `end` comes first.
std::optional<HookJson> sendJsonRequest(const HookJson& request, std::chrono::milliseconds timeout,
                                        HookDeadline::Clock::time_point end = HookDeadline::Clock::time_point::max());
// {"cmd":"state","value":n} for the session `session` of `tool` (HookSession),
// naming its transcript when there is one, with the 2-second time-out.
std::optional<HookJson> sendState(int stateValue, const HookDeadline& deadline, std::string_view tool,
                                  const std::string& session, HookSession::Activity activity,
                                  const std::string& transcript = {});
// {"cmd":"permission","value":1} for that session with the 5-second time-out, read as a lever.
HookLeverReading requestPermission(const HookDeadline& deadline, std::string_view tool, const std::string& session,
                                   const std::string& transcript = {});

// The members of the event body the stdin context record and the session read.
bool isContextMember(std::string_view key);
// The stdin context record stored under "tool" in the logs; "commandPreview" has
// its secrets redacted.
HookJson parseStdinContext(const HookStandardInput& input, const std::string& label);

// The lever value of a reply field: integers, numbers (cut toward zero), booleans
// (1/0) and strings that are wholly a signed decimal integer; else nothing.
std::optional<std::int64_t> intValue(const HookJson& value);

// The first `count` user-perceived characters.
std::string leadingCharacters(const std::string& text, int count);

// The standard-error line that explains why a permission was not approved
// automatically; empty when the lever is automatic.
std::string permissionExplanation(const std::string& ide, const std::string& hookName, const HookLeverReading& lever);
void emitPermissionStderr(const std::string& ide, const std::string& hookName, const HookLeverReading& lever);

// Whole writes to standard output and error; a closed pipe is ignored.
void writeStandardOutput(const std::string& bytes);
void writeStandardError(const std::string& bytes);

// `time` in a strftime `format`, in UTC or local time.
std::string formattedTime(std::time_t time, const char* format, bool utc);
// "yyyy-MM-dd HH:mm:ss" in local time.
std::string diagnosticTimestamp(std::time_t time = std::time(nullptr));

// The common keys of a "permission-request.log" record; handlers add their own.
HookJson permissionRecord(const std::string& ide, const std::string& hookEvent, const HookLeverReading& lever,
                          const HookJson& tool);

// A log line: compact JSON with escaped forward slashes, without its line feed.
std::string logLine(const HookJson& record);
// Appends one line (the line feed is added) in a single O_APPEND write to a file
// created 0600, creating its folder, kept within its bound (BoundedLog); failures
// are swallowed.
void appendLine(const std::string& path, const std::string& line);
void appendRecord(const std::string& path, const HookJson& record);

}  // namespace HookSupport
