#pragma once

#include <QString>

// Puts Cursor's two permission files (cli-config.json, permissions.json) back the way
// the manual lever position leaves them: from the lever snapshot the hook command
// kept when it relaxed them, or removed when there was no file before. Used when
// the agent is uninstalled, so that Cursor does not keep approving on its own.
namespace CursorLeverRestore {

// Both files of ~/.cursor; failures are logged, never reported.
void restoreBoth();

// One file, given its no-file marker.
void restore(const QString& targetPath, const QString& markerPath);

}  // namespace CursorLeverRestore
