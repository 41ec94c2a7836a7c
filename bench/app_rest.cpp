// The whole application at rest on the X display (scripts/bench gives it an Xvfb
// screen; it draws with Mesa's software GL): `QivletConfig` started as a user starts
// it, with a fresh home, the default settings, the simulated keyboard and no agent
// session, its main window open and the island compact. Nobody touches it; after a
// settle period the process's processor time (user and system, all its threads, from
// /proc) is taken over a window of several seconds, as a share of one core.
//   - first start: the onboarding over the main window;
//   - onboarding completed: the main window on the studio.
// The settle period outlasts the 20 s after which a window's looping previews hold
// their frame. Without a display it says so and reports nothing.
//
//   app_rest [settle seconds] [measured seconds]     (default 25 and 6)
#include "BenchProcess.h"
#include "BenchReport.h"

#include "foundation/UserDefaults.h"
#include "navigation/UnifiedOnboardingStorage.h"

#include <fcntl.h>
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
#include <sstream>
#include <string>
#include <thread>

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
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    // Standard error carries the first-frame probe's line; the rest of it is read and dropped.
    std::vector<std::string> env = BenchProcess::environmentWith({
        "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
        "XDG_DATA_HOME=" + (home / ".local/share").string(), "XDG_STATE_HOME=" + (home / ".local/state").string(),
        "XDG_RUNTIME_DIR=" + home.string(), "QIVLET_FIRST_FRAME_PROBE=1", "QIVLET_KEYBOARD=simulator",
        "QIVLET_AGENT_SOCKET=" + (home / "agent.sock").string(), "QT_QPA_PLATFORM=xcb", "LIBGL_ALWAYS_SOFTWARE=1"});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    std::string program = QIVLET_BENCH_APP;
    std::vector<char*> argv{program.data(), nullptr};
    std::vector<char*> envp;
    for (auto& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return -1;
    }
    std::string seen;
    const std::string marker = "qivlet: first frame";
    while (seen.find(marker) == std::string::npos) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, 30000) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, std::size_t(n));
    }
    const bool drew = seen.find(marker) != std::string::npos;
    // Keep draining standard error so that the application never blocks on it.
    std::thread([fd = pipeFds[0]] {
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

// The application's share of a core at rest, in %, or -1.
double atRest(const fs::path& home, int settleSeconds, int measuredSeconds)
{
    const pid_t pid = start(home);
    if (pid < 0)
        return -1;
    std::this_thread::sleep_for(std::chrono::seconds(settleSeconds));
    const double before = processCpuSeconds(pid);
    const auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(measuredSeconds));
    const double after = processCpuSeconds(pid);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    if (before < 0 || after < 0)
        return -1;
    return 100 * (after - before) / wall;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        std::printf("%s: no X display (DISPLAY); nothing measured\n", kName);
        return 0;
    }
    const int settle = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
    const int measured = argc > 2 ? std::max(1, std::atoi(argv[2])) : 6;
    char pattern[] = "/tmp/qivlet-app-rest-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    const fs::path root = pattern;

    const fs::path firstHome = root / "first";
    fs::create_directories(firstHome);
    const double first = atRest(firstHome, settle, measured);

    const fs::path studioHome = root / "studio";
    const fs::path config = studioHome / ".config/lab.morvu";
    fs::create_directories(config);
    {
        std::unique_ptr<UserDefaults> defaults(
            UserDefaults::atPath(QString::fromStdString((config / "lab.morvu.qivletconfig.json").string())));
        defaults->setBool(QLatin1String(UnifiedOnboardingStorage::completedKey), true);
    }
    const double studio = atRest(studioHome, settle, measured);

    std::error_code ignored;
    fs::remove_all(root, ignored);
    if (first < 0 || studio < 0) {
        std::fprintf(stderr, "%s: the application never showed its first frame\n", kName);
        return 1;
    }
    std::printf("%s: at rest after %d s, over %d s: first start (onboarding) %.2f %% CPU; studio %.2f %% CPU\n",
                kName, settle, measured, first, studio);
    BenchReport::figure(kName, "at rest, first start (onboarding), island compact: CPU of a core", first, "%",
                        "<= 1");
    BenchReport::figure(kName, "at rest, main window on the studio, island compact: CPU of a core", studio, "%",
                        "<= 1");
    return 0;
}
