#pragma once

#include <QString>

// What Claude Code does with a permission request before any hook sees it: its own
// default permission mode (permissions.defaultMode of its settings, else the
// default of the release found), and what that means for the keyboard's lever,
// said in one sentence for the linkage page.
namespace ClaudePermissionMode {

// The release whose default mode is known: from it on Claude decides itself ("auto").
inline constexpr const char* kAutoByDefaultRelease = "2.1.358";

// permissions.defaultMode of the settings file; empty when unset or unreadable.
QString configured(const QString& settingsPath);
// The release of the claude command (its package's version, or the version its
// installer names the program after); empty when unknown.
QString release(const QString& claudeCommand);
// The sentence for the mode found.
QString sentence(const QString& configured, const QString& release);

}  // namespace ClaudePermissionMode
