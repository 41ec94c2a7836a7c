#pragma once

#include "base/TomlTextCheck.h"
#include "hook/LeverConfigFile.h"

#include <optional>
#include <string>

// Keeps Codex asking before what needs approval, whatever the lever says: the
// top-level approval_policy of ~/.codex/config.toml reads "on-request", so every
// such request reaches the PermissionRequest hook, which approves it at the
// automatic lever and leaves it to Codex's own dialog at the manual one. Codex
// reads the file once, at its start, so this mends the next session: "never"
// (written by earlier versions at the automatic lever) would refuse every request
// without asking, and "untrusted" keeps current releases from starting at all.
namespace CodexConfigLeverSync {

// approval_policy = "on-request"
std::string policyLine();

// The text with the policy line in place, or nothing when it already reads so, is
// no TOML that Codex reads (Codex refuses it at start; an edit would only add to
// the user's fault), is past what can be read safely (`problem` then says which,
// as it does for a text that is no TOML) or has no safe place for it.
std::optional<std::string> edited(const std::string& text, std::optional<TomlTextCheck::Problem>* problem = nullptr);

// Rewrites the file when it exists, can be read by `until` and differs; never
// creates it and never fails outward. Where the file would change but is no valid
// TOML, or is past what can be read safely, it is left as it is and the problem
// returned, for the log.
std::optional<TomlTextCheck::Problem> apply(LeverConfigFile::Clock::time_point until = LeverConfigFile::Clock::time_point::max());

}  // namespace CodexConfigLeverSync
