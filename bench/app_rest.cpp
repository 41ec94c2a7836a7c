// The whole application at rest on the X display (scripts/bench gives it an Xvfb
// screen; it draws with Mesa's software GL): `QivletConfig` started as a user starts
// it, with a fresh home, the default settings, the simulated keyboard and no agent
// session, its main window open and the island compact. Nobody touches it; after a
// settle period the process's processor time (user and system, all its threads, from
// /proc) is taken over a window of several seconds, as a share of one core, for
// three starts side by side:
//   - first start: the onboarding over the main window;
//   - onboarding completed: the main window on the studio;
//   - the same with the agent daemon running beside it on a simulated keyboard of
//     its own, started by hand as scripts/run starts it, and no AI tool at work:
//     the island must rest as it does without a daemon.
// Once 21 s after the first frame (past the 20 s after which a window's looping
// previews hold their frame, while the start still writes its default animations to
// the blank simulated keyboard) and once at rest, after that upload (about two
// minutes). Without a display it says so and reports nothing.
//
//   app_rest [seconds to rest] [measured seconds]     (default 150 and 6)
#include "BenchProcess.h"
#include "BenchReport.h"

#include "foundation/UserDefaults.h"
#include "navigation/UnifiedOnboardingStorage.h"

#include <QCoreApplication>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kName = "app_rest";

// utime + stime of the process in seconds, or -1 when it is gone.
double processCpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return -1;
    // The fields after the command name, which is in parentheses and may hold spaces.
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    // Fields 3... of stat(5): utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14)
            ticks += std::atof(field.c_str());
    return ticks / double(::sysconf(_SC_CLK_TCK));
}

// Starts the application with `home` as its home and waits for its first frame;
// the pid, or -1 (killed) when it never drew.
pid_t start(const fs::path& home)
{
    // Standard error carries the first-frame probe's line; the rest of it is read and dropped.
    std::vector<std::string> env = BenchProcess::environmentWith({
        "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
        "XDG_DATA_HOME=" + (home / ".local/share").string(), "XDG_STATE_HOME=" + (home / ".local/state").string(),
        "XDG_RUNTIME_DIR=" + home.string(), "QIVLET_FIRST_FRAME_PROBE=1", "QIVLET_KEYBOARD=simulator",
        "QIVLET_AGENT_SOCKET=" + (home / "agent.sock").string(), "QT_QPA_PLATFORM=xcb", "LIBGL_ALWAYS_SOFTWARE=1"});
    int errorFd = -1;
    const pid_t pid = BenchProcess::spawnReadingErrors({QIVLET_BENCH_APP}, std::move(env), &errorFd);
    if (pid < 0)
        return -1;
    std::string seen;
    const std::string marker = "qivlet: first frame";
    while (seen.find(marker) == std::string::npos) {
        pollfd p{errorFd, POLLIN, 0};
        if (::poll(&p, 1, 30000) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(errorFd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, std::size_t(n));
    }
    const bool drew = seen.find(marker) != std::string::npos;
    // Keep draining standard error so that the application never blocks on it.
    std::thread([fd = errorFd] {
        char buffer[4096];
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
        ::close(fd);
    }).detach();
    if (!drew) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// The agent daemon on `home`'s socket with a simulated keyboard of its own, as scripts/run
// starts it; once its socket is there, its pid, else -1 (killed).
pid_t startDaemon(const fs::path& home)
{
    const fs::path socket = home / "agent.sock";
    std::vector<std::string> env = BenchProcess::environmentWith({
        "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
        "XDG_DATA_HOME=" + (home / ".local/share").string(), "XDG_STATE_HOME=" + (home / ".local/state").string(),
        "XDG_RUNTIME_DIR=" + home.string(), "QIVLET_KEYBOARD=simulator"});
    const pid_t pid = BenchProcess::spawn({QIVLET_BENCH_AGENT, "--socket", socket.string()}, std::move(env));
    if (pid < 0)
        return -1;
    for (int i = 0; i < 200 && !fs::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!fs::exists(socket)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// The processor time of each process over `seconds`, as % of a core; -1 for one that is gone.
std::vector<double> cpuShares(const std::vector<pid_t>& pids, int seconds)
{
    std::vector<double> before;
    for (const pid_t pid : pids)
        before.push_back(processCpuSeconds(pid));
    const auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    std::vector<double> shares;
    for (std::size_t i = 0; i < pids.size(); ++i) {
        const double after = processCpuSeconds(pids[i]);
        shares.push_back(before[i] < 0 || after < 0 ? -1 : 100 * (after - before[i]) / wall);
    }
    return shares;
}

void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        std::printf("%s: no X display (DISPLAY); nothing measured\n", kName);
        return 0;
    }
    QCoreApplication application(argc, argv);
    const int settle = argc > 1 ? std::max(21, std::atoi(argv[1])) : 150;
    const int measured = argc > 2 ? std::max(1, std::atoi(argv[2])) : 6;
    char pattern[] = "/tmp/qivlet-app-rest-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    const fs::path root = pattern;

    // The two starts run side by side; each is measured on its own.
    const fs::path firstHome = root / "first";
    fs::create_directories(firstHome);
    const fs::path studioHome = root / "studio";
    const fs::path config = studioHome / ".config/lab.morvu";
    fs::create_directories(config);
    {
        std::unique_ptr<UserDefaults> defaults(
            UserDefaults::atPath(QString::fromStdString((config / "lab.morvu.qivletconfig.json").string())));
        defaults->setBool(QLatin1String(UnifiedOnboardingStorage::completedKey), true);
    }
    const fs::path daemonHome = root / "daemon";
    fs::create_directories(daemonHome / ".config/lab.morvu");
    fs::copy_file(config / "lab.morvu.qivletconfig.json", daemonHome / ".config/lab.morvu/lab.morvu.qivletconfig.json");
    const pid_t daemon = startDaemon(daemonHome);
    const std::vector<pid_t> pids{start(firstHome), start(studioHome), daemon > 0 ? start(daemonHome) : -1};
    const bool started = std::all_of(pids.begin(), pids.end(), [](pid_t pid) { return pid > 0; });
    std::vector<double> early{-1, -1, -1};
    std::vector<double> rest{-1, -1, -1};
    if (started) {
        // Past the window's rest time; the first start still writes its default animations to the
        // blank simulated keyboard then (about two minutes), which shows its progress.
        const int earlyAt = 21;
        std::this_thread::sleep_for(std::chrono::seconds(earlyAt));
        early = cpuShares(pids, measured);
        std::this_thread::sleep_for(std::chrono::seconds(std::max(0, settle - earlyAt - measured)));
        rest = cpuShares(pids, measured);
    }
    for (const pid_t pid : pids)
        stop(pid);
    stop(daemon);
    std::error_code ignored;
    fs::remove_all(root, ignored);
    if (!started || std::any_of(rest.begin(), rest.end(), [](double v) { return v < 0; })) {
        std::fprintf(stderr, "%s: the application never showed its first frame, or ended%s\n", kName,
                     daemon > 0 ? "" : " (the daemon did not start)");
        return 1;
    }
    std::printf("%s: over %d s, 21 s after start (uploading the default animations): first start (onboarding) "
                "%.2f %%, studio %.2f %%, studio with the daemon %.2f %% CPU; %d s after start (at rest): first start "
                "%.2f %%, studio %.2f %%, studio with the daemon %.2f %% CPU\n",
                kName, measured, early[0], early[1], early[2], settle, rest[0], rest[1], rest[2]);
    BenchReport::figure(kName, "21 s after start, uploading the default animations, onboarding: CPU of a core",
                        early[0], "%");
    BenchReport::figure(kName, "21 s after start, uploading the default animations, studio: CPU of a core", early[1],
                        "%");
    BenchReport::figure(kName, "at rest, first start (onboarding), island compact: CPU of a core", rest[0], "%",
                        "<= 1");
    BenchReport::figure(kName, "at rest, main window on the studio, island compact: CPU of a core", rest[1], "%",
                        "<= 1");
    BenchReport::figure(kName,
                        "at rest, main window on the studio, the daemon running and no tool at work, island compact: "
                        "CPU of a core",
                        rest[2], "%", "<= 1");
    return 0;
}
