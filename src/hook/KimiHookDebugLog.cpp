/*
 * Stamps each hook step with time, process and folder and appends it to a bounded log as one JSON
 * line. append opens the log anew on each call and keeps nothing in between; the line format comes
 * from HookSupport::logLine, and complaints go to standard error because the log itself is what
 * failed.
 */
#include "hook/KimiHookDebugLog.h"

#include "base/BoundedLog.h"
#include "base/FileContents.h"
#include "base/PathNames.h"
#include "hook/HookSupport.h"

#include <unistd.h>

namespace KimiHookDebugLog {

namespace {

std::string workingFolder()
{
    // An unknown folder gives an empty string, which append records as null.
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

void fail(const std::string& error) { HookSupport::writeStandardError("[qiv-kimi] append log failed " + error + '\n'); }

}  // namespace

std::string debugFilePath() { return PathNames::kimiHookDebugLog(); }

std::string isoTs(std::time_t time) { return HookSupport::formattedTime(time, "%Y-%m-%dT%H:%M:%SZ", true); }

void append(const std::string& event, const HookJson& details)
{
    const std::string cwd = workingFolder();
    HookJson record{
        {"ts", isoTs()},
        {"event", event},
        {"pid", static_cast<int>(::getpid())},
        {"cwd", cwd.empty() ? HookJson(nullptr) : HookJson(cwd)},
    };
    for (auto it = details.begin(); it != details.end(); ++it)
        record[it.key()] = it.value();

    const std::string path = debugFilePath();
    // This is asked before the open, which may create the file; afterwards a new log could not be
    // told from an old one.
    const bool existed = FileContents::present(path);
    BoundedLog log(path, {static_cast<std::size_t>(kMaxBytes), true});
    if (!log.isOpen()) {
        // An existing log (a symbolic link, a FIFO) that cannot be opened drops the record quietly.
        if (!existed)
            fail(path + ": " + log.error());
        return;
    }
    if (!log.append(HookSupport::logLine(record)))
        fail(path + ": " + log.error());
}

}  // namespace KimiHookDebugLog
