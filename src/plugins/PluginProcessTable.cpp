/*
 * Finds and describes processes from the text files under /proc. all() takes a list by calling
 * read() for each numeric folder, and processesOf() narrows such a list to the processes belonging
 * to a run, using start time, group, environment and ancestry. Processes may come and go
 * meanwhile, so a file that cannot be read is treated as a missing process, not as an error.
 */
#include "plugins/PluginProcessTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace PluginProcessTable {

namespace {

// Makes a single read of at most 1024 bytes. A failure and an empty file both give an empty
// string.
std::string readSmallFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

}  // namespace

std::optional<Process> read(pid_t pid)
{
    // "pid (comm) state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt
    // utime stime cutime cstime priority nice threads itrealvalue starttime ...": comm
    // may hold anything, so the fields are read after its last ')'.
    const std::string stat = readSmallFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    // In "42 (sh) S 1 ..." the ")" is at index 6, the state at 8 and the numbers follow from 9.
    // Shorter text is refused before it is indexed.
    if (close == std::string::npos || close + 4 > stat.size())
        return std::nullopt;
    Process process;
    process.pid = pid;
    process.state = stat[close + 2];
    const char* at = stat.c_str() + close + 3;
    char* end = nullptr;
    // The array begins at ppid, the fourth field of the line, so index 18 is field 22, starttime.
    // strtoull also accepts a minus sign, so a tpgid of -1 does not stop the loop.
    unsigned long long fields[19] = {};
    for (unsigned long long& field : fields) {
        field = std::strtoull(at, &end, 10);
        if (end == at)
            return std::nullopt;
        at = end;
    }
    process.parent = pid_t(fields[0]);
    process.group = pid_t(fields[1]);
    process.session = pid_t(fields[2]);
    process.startTime = fields[18];
    return process;
}

std::vector<Process> all()
{
    std::vector<Process> processes;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return processes;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Drops names such as "self", which give 0, and names with anything after the digits.
        if (pid <= 0 || *end != '\0')
            continue;
        // A process that ended since the folder was listed gives no value and is left out.
        if (const std::optional<Process> process = read(pid_t(pid)))
            processes.push_back(*process);
    }
    ::closedir(proc);
    return processes;
}

std::vector<pid_t> descendantsOf(const std::vector<Process>& processes, pid_t root)
{
    std::vector<pid_t> found{root};
    // The list is also the work queue: with 11 a child of 10 and 12 a child of 11, it grows from
    // {10} to {10, 11, 12}. An index is used because push_back may move the elements.
    for (std::size_t next = 0; next < found.size(); ++next) {
        for (const Process& process : processes) {
            if (process.parent == found[next] && !process.ended())
                found.push_back(process.pid);
        }
    }
    // The root was there to start the search and is not its own descendant.
    found.erase(found.begin());
    return found;
}

bool environmentHolds(pid_t pid, const std::string& entry)
{
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/environ").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The entries are separated by NUL bytes; one may straddle two reads.
    const std::string wanted = std::string(1, '\0') + entry + '\0';
    // The leading NUL lets the first entry match too. With a NUL on both sides, "A=1" matches
    // neither "A=12" nor "BA=1".
    std::string text(1, '\0');
    char buffer[16384];
    bool holds = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, std::size_t(n));
        if (text.find(wanted) != std::string::npos) {
            holds = true;
            break;
        }
        // Keeps a tail as long as the wanted text, enough to complete a match that the next read
        // continues, while memory use stays small.
        text.erase(0, text.size() > wanted.size() ? text.size() - wanted.size() : 0);
    }
    // The last entry may lack its closing NUL, so one is added for a final search.
    if (!holds)
        holds = (text + '\0').find(wanted) != std::string::npos;
    ::close(fd);
    return holds;
}

std::vector<pid_t> processesOf(const Run& run, pid_t except)
{
    // Only what started with the run or after it can be of it.
    std::vector<Process> candidates;
    for (const Process& process : all())
        if (process.startTime >= run.startTime && !process.ended() && process.pid != except)
            candidates.push_back(process);

    std::unordered_set<pid_t> found;
    std::vector<pid_t> order;
    const auto add = [&](pid_t pid) {
        if (found.insert(pid).second)
            order.push_back(pid);
    };
    // A group of 0 or less means none is known, and then the mark in the environment decides
    // alone.
    for (const Process& process : candidates)
        if ((run.group > 0 && process.group == run.group) || environmentHolds(process.pid, run.mark))
            add(process.pid);
    // What they started or lead, until nothing more turns up.
    for (bool grew = true; grew;) {
        grew = false;
        for (const Process& process : candidates) {
            if (found.count(process.pid))
                continue;
            if (found.count(process.parent) || found.count(process.group) || found.count(process.session)) {
                add(process.pid);
                grew = true;
            }
        }
    }
    return order;
}

std::string describe(const std::vector<pid_t>& pids)
{
    std::string text;
    for (const pid_t pid : pids) {
        std::string name = readSmallFile("/proc/" + std::to_string(pid) + "/comm");
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        if (!text.empty())
            text += ", ";
        // Gives text such as "12 (sh), 15 (?)", where "?" stands for a name that could not be
        // read.
        text += std::to_string(pid) + " (" + (name.empty() ? "?" : name) + ")";
    }
    return text;
}

}  // namespace PluginProcessTable
