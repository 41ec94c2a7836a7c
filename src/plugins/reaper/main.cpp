// qivlet-plugin-reaper: runs one plug-in for the plug-in client and sees that
// nothing the plug-in starts outlives it (see plugins/PluginReaperProtocol.h).
//
// The plug-in's processes live in a container that ends as one when this
// process ends, however it ends (see PluginContainer.h). Within it, and where
// there is none, this process is the child subreaper of the plug-in's tree:
// every process the plug-in starts stays a descendant of this one however it
// detaches (a helper that double-forks into a session of its own is handed to
// us, or to the namespace's first process, when its parent goes).
// When the plug-in has ended, what is left gets SIGTERM, then SIGKILL, and the
// log says which processes they were. When the host asks (endAllSignal) or is
// gone (the parent-death signal, also after a SIGKILL of the host), everything
// ends at once. The standard streams stay the plug-in's own: this process keeps
// only standard error, for its own lines.
#include "plugins/PluginProcessTable.h"
#include "plugins/PluginReaperProtocol.h"
#include "plugins/reaper/PluginContainer.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace Protocol = PluginReaperProtocol;

struct Options {
    pid_t host = 0;
    std::string name;
    // The first kind of container tried.
    PluginContainer::Kind container = PluginContainer::Kind::PidNamespace;
    char** command = nullptr;
};

void say(const std::string& text)
{
    const std::string line = "[PluginReaper] " + text + '\n';
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        left -= std::size_t(n);
    }
}

std::optional<Options> parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--" && i + 1 < argc) {
            options.command = argv + i + 1;
            break;
        }
        if (i + 1 >= argc)
            return std::nullopt;
        if (argument == "--host")
            options.host = pid_t(std::atol(argv[++i]));
        else if (argument == "--name")
            options.name = argv[++i];
        else if (argument == "--container") {
            const std::optional<PluginContainer::Kind> kind = PluginContainer::named(argv[++i]);
            if (!kind)
                return std::nullopt;
            options.container = *kind;
        } else
            return std::nullopt;
    }
    if (!options.command || options.host <= 0)
        return std::nullopt;
    if (options.name.empty())
        options.name = options.command[0];
    return options;
}

// Every living descendant of `root`, parents before their children; zombies
// are left out (they end when their parent, or this process, reaps them).
std::vector<pid_t> descendantsOf(pid_t root)
{
    return PluginProcessTable::descendantsOf(PluginProcessTable::all(), root);
}

using PluginProcessTable::describe;

void signalEach(const std::vector<pid_t>& pids, int signal)
{
    for (const pid_t pid : pids) {
        ::kill(pid, signal);
        if (signal == SIGTERM)
            ::kill(pid, SIGCONT);  // a stopped process would not see it
    }
}

long long nowMilliseconds()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

class Reaper {
public:
    Reaper(Options options, const sigset_t& handled) : m_options(std::move(options)), m_handled(handled) {}

    int run(const sigset_t& previousMask)
    {
        if (!enterContainer())
            return 127;
        // The plug-in waits at this gate, its signals still held, until what came
        // for it before it was there has been passed on to it.
        int gate[2];
        if (::pipe2(gate, O_CLOEXEC) != 0) {
            say(m_options.name + ": cannot start " + m_options.command[0] + ": " + std::strerror(errno));
            return 127;
        }
        m_plugin = ::fork();
        if (m_plugin < 0) {
            say(m_options.name + ": cannot start " + m_options.command[0] + ": " + std::strerror(errno));
            return 127;
        }
        if (m_plugin == 0) {
            ::close(gate[1]);
            char go = 0;
            while (::read(gate[0], &go, 1) < 0 && errno == EINTR) {
            }
            execPlugin(previousMask);
        }
        ::close(gate[0]);
        passEarlyStops();
        ::close(gate[1]);
        // The plug-in alone holds its input and output, so that their ends are its own.
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
        while (!m_status)
            handle(wait(-1));
        endLeftovers();
        return finish();
    }

private:
    // The best container there is; false when one was entered that cannot be used.
    bool enterContainer()
    {
        using PluginContainer::Kind;
        PluginContainer::Entered entered = PluginContainer::enterNamespace(m_options.container);
        if (!entered.problem.empty())
            say(m_options.name + ": in a " + PluginContainer::nameOf(entered.kind) + " namespace, " + entered.problem);
        if (entered.kind != Kind::None) {
            m_keeper = PluginContainer::startFirstProcess();
            if (m_keeper < 0) {
                say(m_options.name + ": cannot start its namespace: " + std::strerror(errno));
                return false;
            }
            return true;
        }
        std::string fallback = entered.fallback;
        const auto add = [&fallback](const std::string& why) { fallback += (fallback.empty() ? "" : "; ") + why; };
        if (m_options.container == Kind::None) {
            return true;
        } else if (!PluginContainer::serviceManagerListens()) {
            add("user service manager: not running");
        } else {
            std::string problem;
            char self[4096];
            const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
            if (length > 0) {
                m_scopes = PluginContainer::startScopes(std::string(self, std::size_t(length)), m_options.name, &problem);
            } else {
                problem = std::strerror(errno);
            }
            if (m_scopes) {
                m_keeper = m_scopes->holderProcess;
                if (!fallback.empty())
                    say(m_options.name + ": its processes are held by the user service manager's scope " + m_scopes->plugin + " ("
                        + fallback + ')');
                return true;
            }
            add("user service manager's scope: " + problem);
        }
        say(m_options.name + ": no container holds its processes (" + fallback
            + "); what it leaves running is ended as far as it is found");
        return true;
    }

    // What of the plug-in's runs, the container's keeper left out.
    std::vector<pid_t> leftRunning()
    {
        std::vector<pid_t> left = descendantsOf(::getpid());
        std::erase(left, m_keeper);
        return left;
    }

    // Ends the container, and every process in it with it: at once for a namespace,
    // at the service manager's pace for its scopes.
    void endContainer()
    {
        if (m_keeper > 0)
            ::kill(m_keeper, SIGKILL);
    }

    // A stop the host sent to the process group before the plug-in was in it
    // reached this process alone: it is passed on now. One sent since reached the
    // plug-in too, and the two are one signal while the plug-in holds them.
    void passEarlyStops()
    {
        for (const int signal : {SIGTERM, SIGINT, SIGQUIT}) {
            sigset_t only;
            sigemptyset(&only);
            sigaddset(&only, signal);
            const timespec now{0, 0};
            while (::sigtimedwait(&only, nullptr, &now) == signal)
                ::kill(m_plugin, signal);
        }
    }

    [[noreturn]] void execPlugin(const sigset_t& previousMask)
    {
        const pid_t reaper = ::getppid();
        ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != reaper)
            ::_exit(127);
        if (m_scopes)
            PluginContainer::execInPluginScope(*m_scopes, m_options.command);
        else
            ::execv(m_options.command[0], m_options.command);
        say(m_options.name + ": cannot run " + m_options.command[0] + ": " + std::strerror(errno));
        ::_exit(127);
    }

    // The next signal, or 0 when `timeout` milliseconds passed first (negative: none).
    int wait(long long timeout)
    {
        for (;;) {
            siginfo_t info = {};
            int signal;
            if (timeout < 0) {
                signal = ::sigwaitinfo(&m_handled, &info);
            } else {
                const timespec span{time_t(timeout / 1000), long(timeout % 1000) * 1000000};
                signal = ::sigtimedwait(&m_handled, &info, &span);
                if (signal < 0 && errno == EAGAIN)
                    return 0;
            }
            if (signal < 0) {
                if (errno == EINTR)
                    continue;
                return 0;
            }
            m_sender = info.si_pid;
            return signal;
        }
    }

    void handle(int signal)
    {
        switch (signal) {
        case SIGCHLD:
            reap();
            break;
        case Protocol::endAllSignal:
        case Protocol::hostGoneSignal:
            endAtOnce();
            break;
        case SIGTERM:
        case SIGINT:
        case SIGQUIT:
            // The host's signals reach the plug-in through its process group;
            // anyone else's are passed on.
            if (m_sender != m_options.host && !m_status)
                ::kill(m_plugin, signal);
            break;
        default:
            break;
        }
    }

    void endAtOnce()
    {
        std::vector<pid_t> started = leftRunning();
        if (!m_endAtOnce && !started.empty()) {
            std::vector<pid_t> others;
            for (const pid_t pid : started)
                if (pid != m_plugin)
                    others.push_back(pid);
            if (!others.empty())
                say(m_options.name + ": ending it and " + std::to_string(others.size())
                    + (others.size() == 1 ? " process" : " processes") + " it started: " + describe(others));
        }
        m_endAtOnce = true;
        endContainer();
        if (!m_status)
            ::kill(m_plugin, SIGKILL);
        signalEach(started, SIGKILL);
    }

    void reap()
    {
        for (;;) {
            int status = 0;
            const pid_t pid = ::waitpid(-1, &status, WNOHANG);
            if (pid <= 0)
                return;
            if (pid == m_plugin)
                m_status = status;
            if (pid == m_keeper)
                m_keeper = 0;
        }
    }

    // Reaps what has ended, the container's keeper too once it has.
    void reapAll()
    {
        reap();
        if (m_keeper > 0 && ::waitpid(m_keeper, nullptr, 0) == m_keeper)
            m_keeper = 0;
        reap();
    }

    bool hasChildren()
    {
        siginfo_t info = {};
        return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
    }

    // What the plug-in left running: SIGTERM and a short grace, then SIGKILL
    // until nothing is left. Whatever a killed process started comes to us in
    // turn, so the sweep repeats until this process has no children.
    void endLeftovers()
    {
        std::vector<pid_t> left = leftRunning();
        if (left.empty()) {
            endContainer();
            reapAll();
            return;
        }
        say(m_options.name + ": ending " + std::to_string(left.size())
            + (left.size() == 1 ? " process" : " processes") + " it left running: " + describe(left));
        if (!m_endAtOnce) {
            signalEach(left, SIGTERM);
            const long long deadline = nowMilliseconds() + Protocol::leftoverGraceMilliseconds;
            for (long long now = nowMilliseconds(); now < deadline && !m_endAtOnce; now = nowMilliseconds()) {
                handle(wait(deadline - now));
                if (leftRunning().empty())
                    break;
            }
        }
        endContainer();
        for (int round = 0; round < 100; ++round) {
            left = descendantsOf(::getpid());
            if (left.empty())
                break;
            signalEach(left, SIGKILL);
            wait(50);
            reap();
        }
        reapAll();
        if (hasChildren() || !descendantsOf(::getpid()).empty())
            say(m_options.name + ": some of its processes could not be ended: " + describe(descendantsOf(::getpid())));
    }

    // Ends as the plug-in ended: its exit code, or its signal.
    int finish()
    {
        const int status = *m_status;
        if (WIFEXITED(status))
            return WEXITSTATUS(status);
        if (WIFSIGNALED(status)) {
            const int signal = WTERMSIG(status);
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::signal(signal, SIG_DFL);
            sigset_t only;
            sigemptyset(&only);
            sigaddset(&only, signal);
            ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
            ::raise(signal);
            return 128 + signal;
        }
        return 1;
    }

    Options m_options;
    sigset_t m_handled;
    pid_t m_plugin = 0;
    // The process whose end ends the container: the first process of the plug-in's
    // namespace, or the holder of the service manager's scopes.
    pid_t m_keeper = 0;
    std::optional<PluginContainer::Scopes> m_scopes;
    pid_t m_sender = 0;
    bool m_endAtOnce = false;
    std::optional<int> m_status;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0)
        PluginContainer::hold(std::atoi(argv[2]));
    std::optional<Options> options = parse(argc, argv);
    if (!options) {
        say("usage: qivlet-plugin-reaper --host <pid> [--name <label>] [--container pid|user|scope|none] -- <program> [arguments...]");
        return 2;
    }
    sigset_t handled;
    sigemptyset(&handled);
    for (const int signal : {SIGCHLD, SIGTERM, SIGINT, SIGQUIT, SIGPIPE, Protocol::endAllSignal, Protocol::hostGoneSignal})
        sigaddset(&handled, signal);
    sigset_t previous;
    ::sigprocmask(SIG_BLOCK, &handled, &previous);

    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    ::prctl(PR_SET_PDEATHSIG, Protocol::hostGoneSignal);
    if (::getppid() != options->host)
        return 1;  // the host went before the line above took effect

    Reaper reaper(std::move(*options), handled);
    ::_exit(reaper.run(previous));
}
