#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the agent's lever syncs leave for the manual lever position, for when the
// agent goes away: Codex asks before what needs approval (top-level
// approval_policy = "on-request", the one policy that keeps it asking; current
// releases refuse to start on the retired "untrusted") and
// Kimi CLI does not approve by itself (top-level default_yolo = false, and the
// automatic position's snapshot is dropped so nothing restores it). A missing file
// is never created, and a file that cannot be read is left alone; edits are made
// under the lock of the file's folder and keep every other byte.
namespace ManualLeverSettings {

inline constexpr char kCodexPolicyLine[] = "approval_policy = \"on-request\"";
inline constexpr char kKimiYoloLine[] = "default_yolo = false  # Qivlet: dial manual; run /reload in Kimi after changing dial";

// The text with its manual line, or nothing when it already reads so (or has no safe
// place for it).
std::optional<QByteArray> codexEdited(const QByteArray& text);
std::optional<QByteArray> kimiEdited(const QByteArray& text);

// The empty text when the file reads the manual value (or does not exist), else why not.
QString applyToCodex(const QString& configPath);
QString applyToKimi(const QString& configPath);

}  // namespace ManualLeverSettings
