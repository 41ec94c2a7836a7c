#pragma once

#include "hook/HookJson.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

// The event body a tool writes to the hook's standard input, read to its end or
// until a deadline, whichever comes first (what came by then is kept), and
// digested by that deadline or within kDigestTime, whichever is later. Only the
// top-level members the hook's records use are kept, so a body of any size costs
// one pass; one beyond kMaxBodyBytes is only counted.
class HookStandardInput {
public:
    static constexpr std::size_t kMaxBodyBytes = 32u << 20;
    static constexpr std::chrono::milliseconds kDigestTime{1000};

    static HookStandardInput read(std::chrono::steady_clock::time_point until, HookJsonText::MemberFilter keep);
    static HookStandardInput fromBytes(const std::string& bytes, HookJsonText::MemberFilter keep);

    // Every byte read (none after a read error).
    std::size_t size() const { return m_size; }
    // The kept members, when the body is one JSON object, kept whole and digested in time.
    const std::optional<HookJson>& members() const { return m_members; }

private:
    std::size_t m_size = 0;
    std::optional<HookJson> m_members;
};
