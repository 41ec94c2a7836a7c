#pragma once

#include "hook/HookJson.h"

#include <ctime>
#include <string>

// The Kimi hook's step log "kimi-hook-debug.log": one JSON object per line, in the
// diagnostics folder beside the other hook logs, never in the folder the hook runs
// in (Kimi CLI runs its hooks in the user's project). Opened without following a
// symbolic link, appended, created 0600. Bounded (BoundedLog): a record that would
// take it past kMaxBytes first makes it "kimi-hook-debug.log.1" (replacing the one
// before) and begins a new one.
namespace KimiHookDebugLog {

inline constexpr long kMaxBytes = 1024 * 1024;

std::string debugFilePath();
// "2026-01-31T23:59:07Z"
std::string isoTs(std::time_t time = std::time(nullptr));

// The record "ts", "event", "pid", "cwd" (the folder the hook runs in), then every detail (a detail may replace
// those). Never fails outward; problems go to standard error.
void append(const std::string& event, const HookJson& details = HookJson::object());

}  // namespace KimiHookDebugLog
