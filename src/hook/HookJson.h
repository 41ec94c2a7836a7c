#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The hook's JSON values. Objects keep their keys sorted, as every JSON text the
// system writes does.
using HookJson = nlohmann::json;

namespace HookJsonText {

// Arrays and objects nested deeper are refused: the writer and the number
// normalising below walk a value by recursion.
inline constexpr int kMaxDepth = 512;

// An object or array document; nothing on any error (invalid UTF-8 included) or
// past kMaxDepth.
std::optional<HookJson> parse(const std::string& bytes);

// The top-level members of a JSON object whose keys `keep` names, in one pass that
// builds nothing else; nothing when the bytes are not one JSON object, or when
// `until` passes first.
using MemberFilter = bool (*)(std::string_view key);
std::optional<HookJson> parseMembers(std::string_view bytes, MemberFilter keep,
                                     std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());

// One line, no white space; a number with no fraction is written as an integer,
// and bytes that are not UTF-8 become U+FFFD.
std::string compact(const HookJson& value);

// Two-space indent, ": " between key and value, a final line feed.
std::string pretty(const HookJson& value);

// An integer from a number (fraction cut toward zero), a boolean (1/0) or a
// string that is wholly a decimal integer with an optional sign; else nothing.
std::optional<std::int64_t> lenientInt(const HookJson& value);

// The member `key` of an object when it is a string.
std::optional<std::string> stringMember(const HookJson& object, const char* key);

// The value, or null for a missing one.
HookJson orNull(const std::optional<std::int64_t>& value);

// A file holding one JSON object; nothing when it is missing, cannot be read (no
// regular file, larger than a configuration may be, not read by `until`), is not
// JSON or holds something else.
std::optional<HookJson> loadObjectFile(const std::string& path,
                                       std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());

}  // namespace HookJsonText
