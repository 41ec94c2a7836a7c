#pragma once

#include <QByteArray>

#include <optional>

// Keeps the top-level approval_policy of ~/.codex/config.toml in line with the
// lever: "never" while it is automatic, "untrusted" otherwise.
namespace CodexConfigLeverSync {

// approval_policy = "never" / "untrusted"
QByteArray policyLine(bool switchStateAuto);

// The text with the policy line in place, or nothing when it already reads so or
// has no safe place for it (the text ends inside an unclosed multi-line value).
std::optional<QByteArray> edited(const QByteArray& text, bool switchStateAuto);

// Rewrites the file when it exists, can be read and differs; never creates it and
// never fails outward.
void apply(bool switchStateAuto);

}  // namespace CodexConfigLeverSync
