// Round trip of `qivletconfig-agent hook Stop`, with a running daemon and with none,
// as a ratio to starting /bin/true in the same run, and the hook's peak resident
// memory. Runs are interleaved so that the machine's load hits all three alike.
//
//   hook_roundtrip [runs]     (default 300 of each)
#include "BenchProcess.h"
#include "BenchReport.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Sample {
    double ms = 0;
    long maxRssKb = 0;
    int status = -1;
};

Sample timedRun(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    Sample sample;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = BenchProcess::spawn(argv, env);
    if (pid < 0)
        return sample;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    sample.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sample.maxRssKb = usage.ru_maxrss;
    sample.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

bool answers(const std::string& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// Starts the daemon (or, when it does not come up, the stand-in) on `socketPath`.
pid_t startDaemon(const fs::path& bin, const std::string& socketPath, const std::vector<std::string>& env,
                  std::string* which)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> candidates{
        {"qivletconfig-agent daemon", {(bin / "qivletconfig-agent").string(), "--socket", socketPath}},
        {"hook-stub-daemon", {(bin / "test-helpers/hook-stub-daemon").string(), socketPath, "-", "reply", R"({"ok":true})"}},
    };
    for (const auto& [name, argv] : candidates) {
        if (!fs::exists(argv[0]))
            continue;
        const pid_t pid = BenchProcess::spawn(argv, env);
        for (int i = 0; i < 500 && pid > 0; ++i) {
            if (answers(socketPath)) {
                *which = name;
                return pid;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                break;
            usleep(10000);
        }
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path().parent_path();  // bin/bench/.. = bin
    const std::string agent = (bin / "qivletconfig-agent").string();

    char folderTemplate[] = "/tmp/qivlet-bench-XXXXXX";
    const fs::path folder = mkdtemp(folderTemplate);
    const std::string socketPath = (folder / "agent.sock").string();
    const std::string home = "HOME=" + (folder / "home").string();
    fs::create_directories(folder / "home");

    const auto daemonEnv = BenchProcess::environmentWith({home, "QIVLET_AGENT_SOCKET=" + socketPath, "QIVLET_KEYBOARD=simulator:" + (folder / "no-keyboard.sock").string()});
    const auto noDaemonEnv = BenchProcess::environmentWith({home, "QIVLET_AGENT_SOCKET=" + (folder / "absent.sock").string()});

    std::string which = "none";
    const pid_t daemon = startDaemon(bin, socketPath, daemonEnv, &which);
    if (daemon < 0)
        std::fprintf(stderr, "no daemon could be started; the daemon figures are missing\n");

    const std::vector<std::string> trueArgv{"/bin/true"};
    const std::vector<std::string> hookArgv{agent, "hook", "Stop"};
    std::vector<double> trueMs, daemonMs, noDaemonMs;
    long peakKb = 0;
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        trueMs.push_back(timedRun(trueArgv, noDaemonEnv).ms);
        if (daemon > 0) {
            const Sample s = timedRun(hookArgv, daemonEnv);
            failures += s.status != 0;
            peakKb = std::max(peakKb, s.maxRssKb);
            daemonMs.push_back(s.ms);
        }
        const Sample s = timedRun(hookArgv, noDaemonEnv);
        failures += s.status != 0;
        peakKb = std::max(peakKb, s.maxRssKb);
        noDaemonMs.push_back(s.ms);
    }
    if (daemon > 0) {
        kill(daemon, SIGTERM);
        waitpid(daemon, nullptr, 0);
    }
    fs::remove_all(folder);

    const double base = median(trueMs);
    std::printf("hook Stop round trip, %d runs each, medians (daemon: %s)\n", runs, which.c_str());
    std::printf("  /bin/true                 %8.3f ms\n", base);
    if (!daemonMs.empty())
        std::printf("  hook Stop, daemon running %8.3f ms   ratio %.2f (target <= 1.5)\n", median(daemonMs), median(daemonMs) / base);
    std::printf("  hook Stop, no daemon      %8.3f ms   ratio %.2f (target <= 1.5)\n", median(noDaemonMs), median(noDaemonMs) / base);
    std::printf("  hook peak resident memory %8ld KiB\n", peakKb);
    if (failures)
        std::printf("  %d hook runs did not exit with status 0\n", failures);

    if (!daemonMs.empty())
        BenchReport::figure("hook_roundtrip", "hook Stop, daemon running, to /bin/true", median(daemonMs) / base, "x", "<= 1.5");
    BenchReport::figure("hook_roundtrip", "hook Stop, no daemon, to /bin/true", median(noDaemonMs) / base, "x", "<= 1.5");
    BenchReport::figure("hook_roundtrip", "hook peak resident memory", static_cast<double>(peakKb) / 1024.0, "MiB");
    return failures ? 1 : 0;
}
