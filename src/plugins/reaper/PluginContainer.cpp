#include "plugins/reaper/PluginContainer.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace PluginContainer {

namespace {

bool writeProcFile(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return written;
}

// The user and group outside map to themselves inside. Groups cannot be changed
// in the namespace (a user without privileges may map its own ids only then);
// those the process has stay in force.
std::string mapToItself(uid_t user, gid_t group)
{
    if (!writeProcFile("/proc/self/uid_map", std::to_string(user) + ' ' + std::to_string(user) + " 1\n"))
        return std::string("uid_map: ") + std::strerror(errno);
    if (!writeProcFile("/proc/self/setgroups", "deny") && errno != ENOENT)
        return std::string("setgroups: ") + std::strerror(errno);
    if (!writeProcFile("/proc/self/gid_map", std::to_string(group) + ' ' + std::to_string(group) + " 1\n"))
        return std::string("gid_map: ") + std::strerror(errno);
    return {};
}

// For a process just forked: it dies with its parent from now on, and ends at once
// when the parent is gone already (the pipe's write end, which the parent alone
// holds, has closed).
void tieToParent(int lifeReader)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    pollfd gone{lifeReader, POLLIN, 0};
    if (::poll(&gone, 1, 0) != 0)
        ::_exit(0);
    ::close(lifeReader);
}

// Standard input and output of /dev/null (and standard error, when `all`).
void detachStreams(bool all)
{
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0)
        return;
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (stream != STDERR_FILENO || all)
            ::dup2(null, stream);
    ::close(null);
}

// A label as a unit's name takes it.
std::string unitLabel(const std::string& label)
{
    std::string out;
    for (const char c : label.substr(0, 64))
        out += (std::isalnum((unsigned char)c) || c == '_' || c == '.' || c == '-') ? c : '_';
    return out.empty() ? std::string("plugin") : out;
}

// Returns only when it cannot be run, errno set.
void execute(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
}

}  // namespace

const char* nameOf(Kind kind)
{
    switch (kind) {
    case Kind::PidNamespace:
        return "pid";
    case Kind::UserNamespace:
        return "user";
    case Kind::ServiceScope:
        return "scope";
    case Kind::None:
        break;
    }
    return "none";
}

std::optional<Kind> named(const std::string& name)
{
    for (const Kind kind : {Kind::PidNamespace, Kind::UserNamespace, Kind::ServiceScope, Kind::None})
        if (name == nameOf(kind))
            return kind;
    return std::nullopt;
}

Entered enterNamespace(Kind first)
{
    Entered entered;
    if (first == Kind::PidNamespace) {
        if (::unshare(CLONE_NEWPID) == 0) {
            entered.kind = Kind::PidNamespace;
            return entered;
        }
        entered.fallback = std::string("PID namespace: ") + std::strerror(errno);
    }
    if (first == Kind::PidNamespace || first == Kind::UserNamespace) {
        const uid_t user = ::getuid();
        const gid_t group = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWPID) == 0) {
            entered.kind = Kind::UserNamespace;
            // Unmapped, the ids read as the overflow ids, yet the process keeps its
            // own: files are still the user's. Said, not fatal.
            if (const std::string failure = mapToItself(user, group); !failure.empty())
                entered.problem = "its ids are not mapped (" + failure + ')';
            return entered;
        }
        entered.fallback += std::string(entered.fallback.empty() ? "" : "; ") + "user namespace: " + std::strerror(errno);
    }
    return entered;
}

pid_t startFirstProcess()
{
    // Its end of this pipe reads end-of-file once the reaper is gone.
    int life[2];
    if (::pipe2(life, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid != 0) {
        const int saved = errno;
        ::close(life[0]);
        // The write end stays open, unwritten, as long as the reaper lives.
        if (pid < 0) {
            ::close(life[1]);
            errno = saved;
        }
        return pid;
    }
    ::close(life[1]);
    tieToParent(life[0]);
    // Nothing of the host's streams is held here, so that their ends are the plug-in's.
    detachStreams(true);
    // The first process of a namespace hears only the signals it handles; it
    // handles none but SIGCHLD, and waits for its children, its own and those
    // handed to it, until it is killed.
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, nullptr);
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    for (;;) {
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        ::sigwaitinfo(&child, nullptr);
    }
}

bool serviceManagerListens()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && *runtime ? std::string(runtime) : "/run/user/" + std::to_string(::getuid());
    struct stat socket = {};
    return ::stat((folder + "/systemd/private").c_str(), &socket) == 0 && S_ISSOCK(socket.st_mode);
}

std::optional<Scopes> startScopes(const std::string& reaper, const std::string& label, std::string* problem)
{
    Scopes scopes;
    const std::string base = "qivlet-plugin-" + unitLabel(label) + '-' + std::to_string(::getpid());
    scopes.plugin = base + ".scope";
    scopes.holder = base + "-holder.scope";
    int life[2];
    int ready[2];
    if (::pipe2(life, O_CLOEXEC) != 0) {
        *problem = std::strerror(errno);
        return std::nullopt;
    }
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        *problem = std::strerror(errno);
        ::close(life[0]);
        ::close(life[1]);
        return std::nullopt;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(life[1]);
        ::close(ready[0]);
        tieToParent(life[0]);
        detachStreams(false);
        ::fcntl(ready[1], F_SETFD, 0);  // for the holder, after systemd-run
        execute({"systemd-run", "--user", "--scope", "--quiet", "--collect", "--unit=" + scopes.holder, "--", reaper, "--hold",
                 std::to_string(ready[1])});
        ::_exit(127);
    }
    ::close(life[0]);
    ::close(ready[1]);
    char said = 0;
    ssize_t n = -1;
    if (pid > 0) {
        while ((n = ::read(ready[0], &said, 1)) < 0 && errno == EINTR) {
        }
    } else {
        *problem = std::strerror(errno);
    }
    ::close(ready[0]);
    if (n == 1) {
        // The write end of `life` stays open, unwritten, as long as the reaper lives.
        scopes.holderProcess = pid;
        return scopes;
    }
    ::close(life[1]);
    if (pid > 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        *problem = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? std::string("systemd-run cannot be run")
                                                                    : "systemd-run made none (status " + std::to_string(status) + ')';
    }
    return std::nullopt;
}

void execInPluginScope(const Scopes& scopes, char** command)
{
    std::vector<std::string> line{"systemd-run", "--user", "--scope", "--quiet", "--collect", "--unit=" + scopes.plugin,
                                  "-p", "BindsTo=" + scopes.holder, "-p", "After=" + scopes.holder, "-p", "TimeoutStopSec=500ms",
                                  "--"};
    for (char** argument = command; *argument; ++argument)
        line.emplace_back(*argument);
    execute(line);
}

void hold(int readyFd)
{
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, nullptr);
    const char ready = '1';
    if (::write(readyFd, &ready, 1) != 1)
        ::_exit(1);
    ::close(readyFd);
    for (;;)
        ::pause();  // every signal held: only SIGKILL, when the reaper dies, ends it
}

}  // namespace PluginContainer
