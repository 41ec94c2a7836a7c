/*
 * Carries hook events to the daemon and into the logs. State and permission requests gain their
 * session members and go through sendJsonRequest as one line of JSON; a permission reply becomes a
 * HookLeverReading, which the explanation and the permission record both read. Event bodies are
 * reduced by parseStdinContext to a short digest, and records become single lines in logLine
 * before appendLine stores them. Deadline, reading and log path come from the caller, so nothing
 * is kept between calls.
 */
#include "hook/HookSupport.h"

#include "base/BoundedLog.h"
#include "base/FileDescriptor.h"
#include "base/HookAgentWording.h"
#include "base/PathNames.h"
#include "base/UnixLineClient.h"
#include "hook/HookRedaction.h"
#include "hook/Utf8Text.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeAll(int fd, const std::string& bytes) { FileDescriptor::writeAll(fd, bytes.data(), bytes.size()); }

}  // namespace

namespace HookSupport {

std::string socketPath() { return PathNames::agentSocket(); }

// lstat looks at the path itself, so a symbolic link is judged by its own owner, not its target's.
// A path that cannot be examined gives nothing, just like a file of the calling user.
std::optional<unsigned> otherUsersSocket(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || status.st_uid == ::getuid())
        return std::nullopt;
    return static_cast<unsigned>(status.st_uid);
}

std::optional<HookJson> sendJsonRequest(const HookJson& request, std::chrono::milliseconds timeout,
                                        HookDeadline::Clock::time_point end)
{
    UnixLineClient::Options options;
    options.sendTimeout = timeout;
    options.receiveTimeout = timeout;
    options.maxReplyBytes = kMaxReplyBytes;
    options.deadline = end;
    // The line feed marks the end of the request; compact JSON has none of its own, since line
    // feeds within strings are escaped.
    const UnixLineClient::Reply reply = UnixLineClient::request(socketPath(), HookJsonText::compact(request) + '\n', options);
    if (!reply.ok() || static_cast<std::ptrdiff_t>(reply.line.size()) > kMaxReplyBytes)
        return std::nullopt;
    std::optional<HookJson> document = HookJsonText::parse(reply.line);
    // Arrays and scalars are dropped here so that callers can look up members without a type check
    // of their own.
    if (!document || !document->is_object())
        return std::nullopt;
    return document;
}

std::optional<HookJson> sendState(int stateValue, const HookDeadline& deadline, std::string_view tool,
                                  const std::string& session, HookSession::Activity activity, const std::string& transcript)
{
    const HookJson request =
        HookSession::withSession(HookJson{{"cmd", "state"}, {"value", stateValue}}, tool, session, activity, transcript);
    return sendJsonRequest(request, kStateTimeout, deadline.end());
}

HookLeverReading requestPermission(const HookDeadline& deadline, std::string_view tool, const std::string& session,
                                   const std::string& transcript)
{
    const HookJson request =
        HookSession::withSession(HookJson{{"cmd", "permission"}, {"value", 1}}, tool, session, std::nullopt, transcript);
    return HookLeverReading::fromReply(sendJsonRequest(request, kPermissionTimeout, deadline.end()));
}

// Serves as the member filter for HookStandardInput::read, so a member newly read in
// parseStdinContext has to be accepted here as well. session_id is not spelled out and must come
// in through HookSession::isMember.
bool isContextMember(std::string_view key)
{
    return key == "tool_name" || key == "command" || key == "name" || key == "hook_event_name" || key == "cwd"
           || HookSession::isMember(key);
}

HookJson parseStdinContext(const HookStandardInput& input, const std::string& label)
{
    // These two keys are set even when no members could be read, so the log still shows how much
    // input arrived and for which tool.
    HookJson record{{"stdinBytes", input.size()}, {"parser", label}};
    if (!input.members())
        return record;
    const HookJson& body = *input.members();
    using HookJsonText::stringMember;

    if (const auto toolName = stringMember(body, "tool_name"))
        record["tool_name"] = *toolName;
    // Redaction runs on the whole command before the cut to 120 characters; cutting first could
    // leave part of a secret that no longer looks like one.
    if (const auto command = stringMember(body, "command"))
        record["commandPreview"] = leadingCharacters(HookRedaction::command(*command), 120);
    // This is only a fallback: a body with both members keeps tool_name alone.
    if (const auto name = stringMember(body, "name"); name && !record.contains("tool_name"))
        record["name"] = *name;
    if (const auto event = stringMember(body, "hook_event_name"))
        record["hook_event_name"] = *event;
    if (const auto session = stringMember(body, "session_id"))
        record["session_id_short"] = leadingCharacters(*session, 16);
    if (const auto cwd = stringMember(body, "cwd"))
        record["cwdPreview"] = leadingCharacters(*cwd, 120);
    return record;
}

std::optional<std::int64_t> intValue(const HookJson& value) { return HookJsonText::lenientInt(value); }

std::string leadingCharacters(const std::string& text, int count) { return Utf8Text::leadingCharacters(text, count); }

std::string permissionExplanation(const std::string& ide, const std::string& hookName, const HookLeverReading& lever)
{
    if (lever.isAuto())
        return {};
    std::string line = "[qivlet-hook] " + ide + ' ' + hookName;
    // The cases run from most to least knowledge: a lever value that is not automatic, a reply
    // without a usable value, no reply with another user's file at the socket path, then plain
    // silence. The socket's owner is looked up only once both reply cases have failed.
    if (lever.switchState) {
        line += ": 拨杆 switchState=" + std::to_string(*lever.switchState) + "（非 0），不自动批准。";
    } else if (lever.agentReply()) {
        line += ": 回包无有效 switchState（需 BLE 已连且能读到拨杆 0=自动批准），将按交回用户/终端处理。";
    } else if (const std::optional<unsigned> owner = otherUsersSocket(socketPath())) {
        // No unit of ours can help there: the path is another user's, as the linkage page says.
        line += ": agent 无回包（" + socketPath() + " 被另一个用户（uid " + std::to_string(*owner) + "）占用）。";
        line += HookAgentWording::socketOfAnotherUser;
    } else {
        // The 5s in this text is written by hand and has to follow kPermissionTimeout.
        line += ": agent 无回包或 Unix socket 失败（" + socketPath() + " 连不上/超时，超时 5s）。";
        line += HookAgentWording::agentNotAnswering;
    }
    return line + '\n';
}

void emitPermissionStderr(const std::string& ide, const std::string& hookName, const HookLeverReading& lever)
{
    writeStandardError(permissionExplanation(ide, hookName, lever));
}

void writeStandardOutput(const std::string& bytes) { writeAll(STDOUT_FILENO, bytes); }

void writeStandardError(const std::string& bytes) { writeAll(STDERR_FILENO, bytes); }

std::string formattedTime(std::time_t time, const char* format, bool utc)
{
    std::tm parts{};
    if (utc)
        ::gmtime_r(&time, &parts);
    else
        ::localtime_r(&time, &parts);
    // strftime returns 0 when the text and its terminator do not fit, which gives an empty string.
    // The diagnostic format needs 20 of the 64 bytes.
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, length);
}

std::string diagnosticTimestamp(std::time_t time) { return formattedTime(time, "%Y-%m-%d %H:%M:%S", false); }

HookJson permissionRecord(const std::string& ide, const std::string& hookEvent, const HookLeverReading& lever,
                          const HookJson& tool)
{
    return HookJson{
        {"ts", diagnosticTimestamp()},
        {"ide", ide},
        {"hookEvent", hookEvent},
        {"switchState", HookJsonText::orNull(lever.switchState)},
        {"isAuto", lever.isAuto()},
        {"agentReply", lever.agentReply()},
        {"diagnostic", lever.diagnostic()},
        {"tool", tool},
    };
}

std::string logLine(const HookJson& record)
{
    // A forward slash only ever stands inside a JSON string, so this is safe.
    const std::string compact = HookJsonText::compact(record);
    std::string line;
    line.reserve(compact.size() + 16);
    // JSON reads \/ back as a plain slash, so "/tmp/a" is logged as "\/tmp\/a" and parses to the
    // same value.
    for (const char c : compact) {
        if (c == '/')
            line += '\\';
        line += c;
    }
    return line;
}

void appendLine(const std::string& path, const std::string& line) { BoundedLog::appendOnce(path, line, {}); }

void appendRecord(const std::string& path, const HookJson& record) { appendLine(path, logLine(record)); }

}  // namespace HookSupport
