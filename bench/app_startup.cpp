// Start-up of the application: time from starting `QivletConfig` to its main
// window's first frame, and its resident memory a moment after. Each run gets a
// fresh home folder, so it is a first start; the keyboard is the simulator.
//
//   app_startup [runs]     (default 10)
#include "BenchReport.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Sample {
    double ms = -1;
    long rssKb = -1;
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

Sample run(const fs::path& home)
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
    env.push_back("QIVLET_FIRST_FRAME_PROBE=1");
    env.push_back("QIVLET_KEYBOARD=simulator");
    env.push_back("QIVLET_AGENT_SOCKET=" + (home / "agent.sock").string());
    if (!std::getenv("QT_QPA_PLATFORM"))
        env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (auto& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    std::string program = QIVLET_BENCH_APP;
    char* argv[] = {program.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    Sample sample;
    if (spawned) {
        // Read standard error until the probe's line, for at most 30 s.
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
        if (seen.find(marker) != std::string::npos) {
            sample.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            sample.rssKb = residentKb(pid);
        }
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(pipeFds[0]);
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    char pattern[] = "/tmp/qivlet-app-startup-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    const fs::path root = pattern;

    std::vector<double> times;
    std::vector<double> memory;
    for (int i = 0; i < runs; ++i) {
        const Sample s = run(root / ("home" + std::to_string(i)));
        if (s.ms >= 0)
            times.push_back(s.ms);
        if (s.rssKb >= 0)
            memory.push_back(double(s.rssKb));
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    if (times.empty()) {
        std::fprintf(stderr, "app_startup: the application never showed its first frame\n");
        return 1;
    }
    std::printf("application start-up, %d runs, medians\n", runs);
    std::printf("  to the first frame        %8.1f ms\n", median(times));
    std::printf("  resident memory after it  %8.0f KiB\n", median(memory));
    BenchReport::figure("app_startup", "start-up to the first frame", median(times), "ms");
    BenchReport::figure("app_startup", "resident memory after start", median(memory) / 1024.0, "MiB");
    return int(times.size()) == runs ? 0 : 1;
}
