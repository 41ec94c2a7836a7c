#include "hook/KimiHookDebugLog.h"

#include "base/FileContents.h"
#include "base/LineAppender.h"
#include "base/PathNames.h"
#include "hook/HookSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <cerrno>

namespace KimiHookDebugLog {

namespace {

std::string workingFolder()
{
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// A full log makes room: the one before goes, this one becomes it.
void keepBounded(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= kMaxBytes)
        std::rename(path.c_str(), (path + ".1").c_str());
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
    keepBounded(path);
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
