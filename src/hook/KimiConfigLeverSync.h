#pragma once

#include "hook/HookJson.h"
#include "hook/LeverConfigFile.h"

#include <string>

// Keeps the top-level default_yolo of ~/.kimi/config.toml in line with the lever:
// true while it is automatic, false otherwise. The first automatic sync keeps a
// byte copy of the file as it was ("config.toml.qivlet.lever0.bak"); the first
// manual sync removes it.
namespace KimiConfigLeverSync {

inline constexpr char kAutoLine[] = "default_yolo = true  # Qivlet: dial auto; run /reload in Kimi after changing dial";
inline constexpr char kManualLine[] = "default_yolo = false  # Qivlet: dial manual; run /reload in Kimi after changing dial";

std::string leverSnapshotPath();

// The file is read by `until` (the hook's time) or left as it is.
void enableYoloInConfig(LeverConfigFile::Clock::time_point until = LeverConfigFile::Clock::time_point::max());
void disableDefaultYoloForManualDial(LeverConfigFile::Clock::time_point until = LeverConfigFile::Clock::time_point::max());

// Every top-level default_yolo setting becomes `line`; without one, `line` and a
// blank line go first (or `line` alone for a blank text).
std::string replaceOrInsertDefaultYolo(const std::string& text, const std::string& line);

// The configuration snapshot plus "leverSnapshotBakExists".
HookJson diagnosticSnapshotForLog(LeverConfigFile::Clock::time_point until = LeverConfigFile::Clock::time_point::max());

}  // namespace KimiConfigLeverSync
