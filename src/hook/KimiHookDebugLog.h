#pragma once

#include "hook/HookJson.h"

#include <ctime>
#include <string>

// The Kimi hook's step log "kimi-hook-debug.log": one JSON object per line, in the
// hook process's working folder (the home folder when that is unknown). Opened
// without following a symbolic link, appended, created 0600.
namespace KimiHookDebugLog {

std::string debugFilePath();
// "2026-01-31T23:59:07Z"
std::string isoTs(std::time_t time = std::time(nullptr));

// The record "ts", "event", "pid", "cwd", then every detail (a detail may replace
// those). Never fails outward; problems go to standard error.
void append(const std::string& event, const HookJson& details = HookJson::object());

}  // namespace KimiHookDebugLog
