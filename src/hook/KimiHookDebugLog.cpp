#include "hook/KimiHookDebugLog.h"

#include "base/FileContents.h"
#include "base/LineAppender.h"
#include "base/PathNames.h"
#include "hook/HookSupport.h"

#include <unistd.h>

#include <cerrno>

namespace KimiHookDebugLog {

namespace {

constexpr const char* kFileName = "kimi-hook-debug.log";

std::string workingFolder()
{
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string pathIn(const std::string& cwd) { return PathNames::join(cwd.empty() ? PathNames::home() : cwd, kFileName); }

void fail(const std::string& error) { HookSupport::writeStandardError("[qiv-kimi] append log failed " + error + '\n'); }

}  // namespace

std::string debugFilePath() { return pathIn(workingFolder()); }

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

    const std::string path = pathIn(cwd);
    const bool existed = FileContents::present(path);
    const int fd = LineAppender::open(path, true);
    if (fd < 0) {
        const int error = errno;
        // An existing log (a symbolic link included) that cannot be opened drops the record quietly.
        if (!existed)
            fail(path + ": " + FileContents::errorText(error));
        return;
    }
    if (!LineAppender::writeLine(fd, HookSupport::logLine(record)))
        fail(path + ": " + FileContents::errorText(errno));
    ::close(fd);
}

}  // namespace KimiHookDebugLog
