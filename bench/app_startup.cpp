// Start-up of the application against a bare Qt Quick window of the same size
// started the same way, in interleaved rounds: time from starting the program to
// its window's first frame and its resident memory a moment after; then, in a
// walk of the application (QIVLET_FIRST_FRAME_PROBE=walk), the time from the
// onboarding's "进入工作台" to the first frame that shows the studio, and the
// resident memory once every tab has been shown. Each run gets a fresh home
// folder, so it is a first start, except the returning start's, whose onboarding
// is done, so that the studio shows soon after its first frame (the time to that
// frame is measured too); the keyboard is the
// simulator. The platform is QT_QPA_PLATFORM's (offscreen when unset). A third
// window, one line of Chinese text and one stock button, shows what the toolkit
// alone costs for the least any window of ours draws: the floor the application's
// figures are held to.
//
//   app_startup [rounds]     (default 7)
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
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double firstFrameMs = -1;
    long rssKb = -1;
    // The walk's (from "进入工作台"), or a returning start's (from its start).
    double studioMs = -1;
    long walkedRssKb = -1;
};

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// Standard error of a child, read up to a marker.
class ChildOutput {
public:
    explicit ChildOutput(int fd) : m_fd(fd) {}

    // The text after `marker` up to the end of its line, once it came; false after 30 s or at the end.
    bool waitFor(const std::string& marker, std::string* rest = nullptr)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        std::size_t at;
        while ((at = m_seen.find(marker)) == std::string::npos || m_seen.find('\n', at) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd p{m_fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
                return false;
            char buffer[4096];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            m_seen.append(buffer, std::size_t(n));
        }
        const std::size_t end = m_seen.find('\n', at);
        if (rest)
            *rest = m_seen.substr(at + marker.size(), end - at - marker.size());
        m_seen.erase(0, end + 1);
        return true;
    }

private:
    int m_fd;
    std::string m_seen;
};

enum class Mode { firstFrame, walk, returning };

Sample run(const std::vector<std::string>& command, const fs::path& home, Mode mode)
{
    fs::create_directories(home);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("HOME=", 0) != 0 && entry.rfind("QIVLET_", 0) != 0 && entry.rfind("XDG_", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_RUNTIME_DIR=" + home.string());
    env.push_back(mode == Mode::firstFrame ? "QIVLET_FIRST_FRAME_PROBE=1" : "QIVLET_FIRST_FRAME_PROBE=walk");
    env.push_back("QIVLET_KEYBOARD=simulator");
    env.push_back("QIVLET_AGENT_SOCKET=" + (home / "agent.sock").string());
    if (!std::getenv("QT_QPA_PLATFORM"))
        env.push_back("QT_QPA_PLATFORM=offscreen");

    const auto start = Clock::now();
    int errorFd = -1;
    const pid_t pid = BenchProcess::spawnReadingErrors(command, std::move(env), &errorFd);
    const bool spawned = pid >= 0;
    Sample sample;
    if (spawned) {
        ChildOutput output(errorFd);
        if (output.waitFor("qivlet: first frame")) {
            sample.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (mode == Mode::firstFrame) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                sample.rssKb = residentKb(pid);
            } else if (mode == Mode::returning) {
                if (output.waitFor("qivlet: studio shown"))
                    sample.studioMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            } else {
                std::string studio;
                if (output.waitFor("qivlet: studio shown after ", &studio))
                    sample.studioMs = std::atof(studio.c_str());
                if (output.waitFor("qivlet: every tab shown")) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    sample.walkedRssKb = residentKb(pid);
                }
            }
        }
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    if (spawned)
        ::close(errorFd);
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Series {
    std::vector<double> firstFrameMs, rssKb, studioMs, walkedRssKb;

    void add(const Sample& s)
    {
        if (s.firstFrameMs >= 0)
            firstFrameMs.push_back(s.firstFrameMs);
        if (s.rssKb >= 0)
            rssKb.push_back(double(s.rssKb));
        if (s.studioMs >= 0)
            studioMs.push_back(s.studioMs);
        if (s.walkedRssKb >= 0)
            walkedRssKb.push_back(double(s.walkedRssKb));
    }
};

// A home whose onboarding is done, as a returning user's.
fs::path returningHome(const fs::path& home)
{
    const fs::path config = home / ".config/lab.morvu";
    fs::create_directories(config);
    std::unique_ptr<UserDefaults> defaults(
        UserDefaults::atPath(QString::fromStdString((config / "lab.morvu.qivletconfig.json").string())));
    defaults->setBool(QLatin1String(UnifiedOnboardingStorage::completedKey), true);
    return home;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const char* platformVariable = std::getenv("QT_QPA_PLATFORM");
    const std::string platform = platformVariable && *platformVariable ? platformVariable : "offscreen";
    char pattern[] = "/tmp/qivlet-app-startup-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    const fs::path root = pattern;

    // Interleaved: each round starts the application and the two reference windows (in turns
    // first and last), then walks the application.
    const std::vector<std::string> program{QIVLET_BENCH_APP}, bareWindow{QIVLET_BENCH_BARE_WINDOW},
        floorWindow{QIVLET_BENCH_BARE_WINDOW, "--text-and-button"};
    Series app, bare, floor, walk, returning;
    for (int i = 0; i < rounds; ++i) {
        const fs::path round = root / std::to_string(i);
        if (i % 2 == 0) {
            app.add(run(program, round / "app", Mode::firstFrame));
            bare.add(run(bareWindow, round / "bare", Mode::firstFrame));
            floor.add(run(floorWindow, round / "floor", Mode::firstFrame));
        } else {
            floor.add(run(floorWindow, round / "floor", Mode::firstFrame));
            bare.add(run(bareWindow, round / "bare", Mode::firstFrame));
            app.add(run(program, round / "app", Mode::firstFrame));
        }
        walk.add(run(program, round / "walk", Mode::walk));
        returning.add(run(program, returningHome(round / "returning"), Mode::returning));
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    if (app.firstFrameMs.empty() || bare.firstFrameMs.empty() || bare.rssKb.empty() || floor.firstFrameMs.empty()
        || floor.rssKb.empty()) {
        std::fprintf(stderr, "app_startup: the application or a reference window never showed its first frame\n");
        return 1;
    }
    const double appMs = median(app.firstFrameMs), bareMs = median(bare.firstFrameMs);
    const double appMiB = median(app.rssKb) / 1024.0, bareMiB = median(bare.rssKb) / 1024.0;
    const double floorMs = median(floor.firstFrameMs), floorMiB = median(floor.rssKb) / 1024.0;
    const double walkedMiB = median(walk.walkedRssKb) / 1024.0, studioMs = median(walk.studioMs);
    std::printf("application start-up on %s, %d interleaved rounds, medians\n", platform.c_str(), rounds);
    std::printf("  to the first frame                 %8.1f ms   (bare window %6.1f ms, %.2fx)\n", appMs, bareMs,
                appMs / bareMs);
    std::printf("  resident memory after it           %8.1f MiB  (bare window %6.1f MiB, %.2fx)\n", appMiB, bareMiB,
                appMiB / bareMiB);
    const double returningMs = median(returning.firstFrameMs);
    const double returningStudioMs = median(returning.studioMs);
    std::printf("  returning start to the first frame %8.1f ms   (%.2fx the bare window)\n", returningMs,
                returningMs / bareMs);
    std::printf("  returning start to the studio      %8.1f ms\n", returningStudioMs);
    std::printf("  after every tab                    %8.1f MiB  (%.2fx the bare window)\n", walkedMiB,
                walkedMiB / bareMiB);
    std::printf("  进入工作台 to the studio's first frame %6.1f ms\n", studioMs);
    std::printf("  a window with a line of Chinese text and a stock button (the toolkit's floor):\n"
                "    to the first frame %8.1f ms (%.2fx the bare window), resident memory %6.1f MiB (%.2fx)\n",
                floorMs, floorMs / bareMs, floorMiB, floorMiB / bareMiB);
    std::printf("  to the floor: first frame %.2fx, returning start's %.2fx, memory after start %.2fx, after every tab %.2fx\n",
                appMs / floorMs, returningMs / floorMs, appMiB / floorMiB, walkedMiB / floorMiB);

    const std::string on = " (" + platform + ")";
    const bool offscreen = platform == "offscreen";
    BenchReport::figure("app_startup", "start-up to the first frame" + on, appMs, "ms", offscreen ? "<= 400" : "");
    BenchReport::figure("app_startup", "start-up to the first frame, to a bare Qt Quick window" + on, appMs / bareMs,
                        "x", "<= 1.3");
    BenchReport::figure("app_startup", "returning start (onboarding done) to the first frame, to a bare Qt Quick window" + on,
                        returningMs / bareMs, "x", "<= 1.3");
    BenchReport::figure("app_startup", "returning start to the studio's first frame" + on, returningStudioMs, "ms");
    BenchReport::figure("app_startup", "resident memory after start" + on, appMiB, "MiB");
    BenchReport::figure("app_startup", "resident memory after every tab, to a bare Qt Quick window" + on,
                        walkedMiB / bareMiB, "x", "<= 1.5");
    BenchReport::figure("app_startup", "进入工作台 to the studio's first frame" + on, studioMs, "ms", "<= 300");
    // What the application costs beyond the least any window of ours draws.
    BenchReport::figure("app_startup", "start-up to the first frame, to the floor window" + on, appMs / floorMs, "x", "<= 1.5");
    BenchReport::figure("app_startup", "returning start to the first frame, to the floor window" + on, returningMs / floorMs,
                        "x");
    BenchReport::figure("app_startup", "resident memory after start, to the floor window's" + on, appMiB / floorMiB, "x",
                        "<= 1.5");
    BenchReport::figure("app_startup", "resident memory after every tab, to the floor window's" + on, walkedMiB / floorMiB,
                        "x", "<= 2");
    BenchReport::figure("app_startup", "a window with a line of Chinese text and a stock button to the first frame, to a bare Qt Quick window" + on,
                        floorMs / bareMs, "x");
    BenchReport::figure("app_startup", "that window's resident memory, to a bare Qt Quick window" + on, floorMiB / bareMiB, "x");
    const auto complete = [rounds](const std::vector<double>& v) { return int(v.size()) == rounds; };
    return complete(app.firstFrameMs) && complete(bare.firstFrameMs) && complete(floor.firstFrameMs)
                   && complete(returning.firstFrameMs)
                   && complete(returning.studioMs) && complete(walk.studioMs) && complete(walk.walkedRssKb)
               ? 0
               : 1;
}
