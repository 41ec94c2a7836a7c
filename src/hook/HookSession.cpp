#include "hook/HookSession.h"

#include <algorithm>

namespace HookSession {

namespace {

constexpr const char* kIdKeys[] = {"session_id", "conversation_id", "sessionId"};

bool usable(const std::string& id)
{
    return !id.empty() && id.size() <= kMaxIdBytes
           && std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

}  // namespace

bool isMember(std::string_view key)
{
    return key == "notification_type" || key == "transcript_path" || std::any_of(std::begin(kIdKeys), std::end(kIdKeys), [&](const char* k) { return key == k; });
}

std::string idOf(const std::optional<HookJson>& members)
{
    if (!members)
        return {};
    for (const char* key : kIdKeys) {
        if (const auto id = HookJsonText::stringMember(*members, key); id && usable(*id))
            return *id;
    }
    return {};
}

std::string transcriptOf(const std::optional<HookJson>& members)
{
    if (!members)
        return {};
    const auto path = HookJsonText::stringMember(*members, "transcript_path");
    if (!path || path->empty() || path->front() != '/' || path->size() > kMaxTranscriptBytes
        || std::any_of(path->begin(), path->end(), [](char c) { return (c >= 0 && c < 0x20) || c == 0x7f; }))
        return {};
    return *path;
}

Activity activityOf(Activity routed, const std::optional<HookJson>& members)
{
    if (routed == Activity::remind && members
        && HookJsonText::stringMember(*members, "notification_type") == std::optional<std::string>("idle_prompt"))
        return Activity::rest;
    return routed;
}

const char* name(Activity activity)
{
    switch (activity) {
    case Activity::work: return "work";
    case Activity::rest: return "rest";
    case Activity::keep: return "keep";
    case Activity::remind: return "remind";
    }
    return "keep";
}

HookJson withSession(HookJson request, std::string_view tool, const std::string& session, std::optional<Activity> activity,
                     const std::string& transcript)
{
    request["tool"] = std::string(tool);
    request["session"] = session;
    if (activity)
        request["activity"] = name(*activity);
    if (!transcript.empty())
        request["transcript"] = transcript;
    return request;
}

}  // namespace HookSession
