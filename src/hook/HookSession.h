#pragma once

#include "hook/HookJson.h"

#include <optional>
#include <string>
#include <string_view>

// The session a hook call speaks for, so that the daemon keeps the tools' sessions
// apart: the tool, which the hook command's event name tells, the session id of
// the event body, and what the event says of that session's work.
namespace HookSession {

// What an event says of its session's work (the daemon's "activity").
enum class Activity {
    work,    // a prompt, a tool about to run or just run
    rest,    // the turn is over: a Stop, an interrupt, the session's end
    keep,    // more of the same turn: a session restarted by compaction, a finished task
    remind,  // a reminder: it neither starts nor extends work
};

// A session id longer than this, or with bytes outside printable ASCII, names none.
inline constexpr std::size_t kMaxIdBytes = 128;

// A transcript path longer than this names none.
inline constexpr std::size_t kMaxTranscriptBytes = 4095;

// The members of an event body that name the session, its transcript or tell an idle prompt.
bool isMember(std::string_view key);

// The session id of an event body: "session_id" (Claude Code, Codex, Kimi CLI),
// else "conversation_id" or "sessionId" (Cursor); empty when none is a usable text.
std::string idOf(const std::optional<HookJson>& members);

// The session's transcript, "transcript_path" (Claude Code, Codex): an absolute path
// of printable characters; empty when there is none such.
std::string transcriptOf(const std::optional<HookJson>& members);

// A reminder that is Claude Code's idle prompt ("notification_type":"idle_prompt",
// "Claude is waiting for your input") says the turn is over; otherwise the
// event's routed activity.
Activity activityOf(Activity routed, const std::optional<HookJson>& members);

const char* name(Activity activity);

// `request` with "tool" and "session" added, "activity" and "transcript" when given.
HookJson withSession(HookJson request, std::string_view tool, const std::string& session,
                     std::optional<Activity> activity = std::nullopt, const std::string& transcript = {});

}  // namespace HookSession
