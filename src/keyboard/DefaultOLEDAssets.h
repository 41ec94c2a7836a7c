#pragma once

#include <QString>

#include <optional>

// The default display animations installed with the programs, in the folder
// "DefaultOLED" of the share folder (Paths::shareDir()): "claude_0" (mode 0),
// "cursor" (mode 1) and "codex" (mode 2), each a GIF.
namespace DefaultOLEDAssets {

inline constexpr const char* kFolderName = "DefaultOLED";

// The installed "<name>.gif", or nothing when there is no such file.
std::optional<QString> bundledAssetPath(const QString& name);

// The default animation's resource name of a mode slot (0 to 2), or nothing (mode 3).
std::optional<QString> assetName(int modeSlot);

// Whether `path` lies in the default folder: ours, or that of another installed copy.
bool isBundledPath(const QString& path);

// The folder itself, "<share dir>/DefaultOLED".
QString folderPath();

}  // namespace DefaultOLEDAssets
