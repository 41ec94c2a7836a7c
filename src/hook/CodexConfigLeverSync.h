#pragma once

#include <optional>
#include <string>

// Keeps the top-level approval_policy of ~/.codex/config.toml in line with the
// lever: "never" while it is automatic, "untrusted" otherwise.
namespace CodexConfigLeverSync {

// approval_policy = "never" / "untrusted"
std::string policyLine(bool switchStateAuto);

// The text with the policy line in place, or nothing when it already reads so or
// has no safe place for it (the text ends inside an unclosed multi-line value).
std::optional<std::string> edited(const std::string& text, bool switchStateAuto);

// Rewrites the file when it exists, can be read and differs; never creates it and
// never fails outward.
void apply(bool switchStateAuto);

}  // namespace CodexConfigLeverSync
