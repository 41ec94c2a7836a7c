// Round trip of `qivletconfig-agent hook Stop`, with a running daemon and with none,
// and of `hook CodexSessionStart`, which reads Codex's config.toml: with its policy
// line in place (read by its lines only, the common case) and with a policy to mend
// (read whole as TOML, then written), as a ratio to starting /bin/true in the same run,
// and the hook's peak resident memory. Runs are interleaved so that the machine's load
// hits them all alike.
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

// The defaults describe a run that never started: 0 ms, no memory, and status -1, which the
// callers count as a failure because it is not 0.
struct Sample {
    double ms = 0;
    long maxRssKb = 0;
    int status = -1;
};

// The clock starts before the spawn and stops once the child has been reaped, so process creation
// and exit are part of the time. The /bin/true runs go through here too, which puts the same
// overhead on both sides of each ratio.
Sample timedRun(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    Sample sample;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = BenchProcess::spawn(argv, env);
    if (pid < 0)
        return sample;
    int status = 0;
    rusage usage{};
    // wait4 rather than waitpid, because it also returns the resource usage of this one child;
    // getrusage would give a maximum over all children reaped so far. On Linux ru_maxrss is in
    // KiB.
    wait4(pid, &status, 0, &usage);
    sample.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sample.maxRssKb = usage.ru_maxrss;
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal becomes
    // -1 and counts as failed.
    sample.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return sample;
}

// Takes its own copy, since sorting would otherwise reorder the caller's samples. With an even
// count it returns the upper of the two middle values: 300 runs give index 150, the 151st
// smallest. An empty list gives 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Tests only that something accepts connections on the path; nothing is sent, so the listener sees
// a connection that closes at once.
bool answers(const std::string& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The limit of one byte less than the array, with addr zeroed above, keeps the path
    // terminated. A longer path would be cut short.
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// Starts the daemon (or, when it does not come up, the stand-in) on `socketPath`.
pid_t startDaemon(const fs::path& bin, const std::string& socketPath, const std::vector<std::string>& env,
                  std::string* which)
{
    // In order of preference: the second is tried only when the first is absent or does not
    // answer. The first string of each argument list is also the file whose existence is checked.
    const std::vector<std::pair<std::string, std::vector<std::string>>> candidates{
        {"qivletconfig-agent daemon", {(bin / "qivletconfig-agent").string(), "--socket", socketPath}},
        {"hook-stub-daemon", {(bin / "test-helpers/hook-stub-daemon").string(), socketPath, "-", "reply", R"({"ok":true})"}},
    };
    for (const auto& [name, argv] : candidates) {
        if (!fs::exists(argv[0]))
            continue;
        const pid_t pid = BenchProcess::spawn(argv, env);
        // Polls every 10 ms for up to 500 rounds, so a candidate gets about 5 s to answer. A
        // failed spawn skips the loop and moves on to the next candidate.
        for (int i = 0; i < 500 && pid > 0; ++i) {
            if (answers(socketPath)) {
                *which = name;
                // The child is left running and the caller owns it: it must be signalled and
                // reaped there.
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

// Codex's configuration as the installer leaves it, with the trust records Codex
// adds and projects of the user's: what a session start reads and checks.
std::string codexConfig(const std::string& policy)
{
    // The policy is the only part that varies, so two texts differ in length exactly as their
    // policies do. The check for unmended files in main relies on this.
    std::string text = "model = \"gpt-5\"\napproval_policy = \"" + policy + "\"\n\n[features]\nhooks = true\n\n"
                       "# BEGIN Qivlet Codex Hooks\n";
    for (const std::string event : {"SessionStart", "PreToolUse", "PermissionRequest", "PostToolUse", "UserPromptSubmit", "Stop"}) {
        // The backslashes are escaped twice. Four in this source are two in the TOML text, which
        // its parser reads as one, so the shell sees '\'' and gets a literal quote. Those inner
        // quotes hold together the agent's path, which contains a space.
        text += "\n[[hooks." + event + "]]\nmatcher = \"\"\n\n[[hooks." + event + ".hooks]]\ntype = \"command\"\n"
                "command = \"/bin/zsh -lc ''\\\\''/opt/Qivlet Studio/qivletconfig-agent'\\\\'' hook Codex" + event + "'\"\n"
                "timeout = 10\n\n[hooks.state.\"/home/u/.codex/config.toml:" + event + ":0:0\"]\n"
                "trusted_hash = \"sha256:" + std::string(64, 'a') + "\"\n";
    }
    text += "# END Qivlet Codex Hooks\n";
    for (int i = 0; i < 20; ++i)
        text += "\n[projects.\"/home/u/src/project-" + std::to_string(i) + "\"]\ntrust_level = \"trusted\"\n";
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is not a number, so such an argument, like any count below 10,
    // ends up as 10 runs.
    const int runs = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path().parent_path();  // bin/bench/.. = bin
    const std::string agent = (bin / "qivletconfig-agent").string();

    // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters in
    // place.
    char folderTemplate[] = "/tmp/qivlet-bench-XXXXXX";
    const fs::path folder = mkdtemp(folderTemplate);
    const std::string socketPath = (folder / "agent.sock").string();
    // With HOME inside the scratch folder, the hook reads and rewrites the config.toml made here
    // and not the user's own.
    const std::string home = "HOME=" + (folder / "home").string();
    fs::create_directories(folder / "home/.codex");
    const fs::path configPath = folder / "home/.codex/config.toml";
    // Opening with "w" empties the file first, so nothing of an earlier run remains, and closing
    // it flushes the text before the hook is started.
    const auto writeConfig = [&configPath](const std::string& text) {
        std::FILE* config = std::fopen(configPath.c_str(), "w");
        std::fwrite(text.data(), 1, text.size(), config);
        std::fclose(config);
    };
    const std::string inLine = codexConfig("on-request");
    const std::string toMend = codexConfig("never");

    // Daemon and hook get the same environment, so both use the same socket path.
    const auto daemonEnv = BenchProcess::environmentWith({home, "QIVLET_AGENT_SOCKET=" + socketPath, "QIVLET_KEYBOARD=simulator:" + (folder / "no-keyboard.sock").string()});
    // Nothing here creates absent.sock, so these runs find no listener even while the daemon is up
    // on the other socket.
    const auto noDaemonEnv = BenchProcess::environmentWith({home, "QIVLET_AGENT_SOCKET=" + (folder / "absent.sock").string()});

    std::string which = "none";
    const pid_t daemon = startDaemon(bin, socketPath, daemonEnv, &which);
    if (daemon < 0)
        std::fprintf(stderr, "no daemon could be started; the daemon figures are missing\n");

    const std::vector<std::string> trueArgv{"/bin/true"};
    const std::vector<std::string> hookArgv{agent, "hook", "Stop"};
    const std::vector<std::string> codexArgv{agent, "hook", "CodexSessionStart"};
    std::vector<double> trueMs, daemonMs, noDaemonMs, codexMs, mendMs;
    long peakKb = 0;
    int failures = 0;
    int unmended = 0;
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
        // Written outside the timed run, so that preparing the file does not count towards the
        // hook's time.
        writeConfig(inLine);
        const Sample codex = timedRun(codexArgv, noDaemonEnv);
        failures += codex.status != 0;
        peakKb = std::max(peakKb, codex.maxRssKb);
        codexMs.push_back(codex.ms);
        // Needed before every mended run: the hook rewrites the file, and a second run on the
        // result would measure the in-line case instead.
        writeConfig(toMend);
        const Sample mend = timedRun(codexArgv, noDaemonEnv);
        failures += mend.status != 0;
        peakKb = std::max(peakKb, mend.maxRssKb);
        mendMs.push_back(mend.ms);
        // Compares sizes only. "never" is 5 characters and "on-request" 10, so a file left alone
        // is 5 bytes shorter than inLine and is counted.
        unmended += fs::file_size(configPath) != inLine.size();  // the policy line was not put in place
    }
    // Stopped and reaped before the folder goes, since its socket and home lie inside it.
    if (daemon > 0) {
        kill(daemon, SIGTERM);
        waitpid(daemon, nullptr, 0);
    }
    fs::remove_all(folder);

    const double base = median(trueMs);
    std::printf("hook Stop round trip, %d runs each, medians (daemon: %s)\n", runs, which.c_str());
    std::printf("  /bin/true                 %8.3f ms\n", base);
    // Empty when no daemon came up; the line is then left out rather than shown as 0 ms.
    if (!daemonMs.empty())
        std::printf("  hook Stop, daemon running %8.3f ms   ratio %.2f (target <= 1.5)\n", median(daemonMs), median(daemonMs) / base);
    std::printf("  hook Stop, no daemon      %8.3f ms   ratio %.2f (target <= 1.5)\n", median(noDaemonMs), median(noDaemonMs) / base);
    std::printf("  CodexSessionStart, in line %7.3f ms   ratio %.2f (target <= 1.5; %zu-byte config.toml)\n",
                median(codexMs), median(codexMs) / base, inLine.size());
    std::printf("  CodexSessionStart, mended %8.3f ms   ratio %.2f (read whole as TOML, then written)\n",
                median(mendMs), median(mendMs) / base);
    std::printf("  hook peak resident memory %8ld KiB\n", peakKb);
    if (failures)
        std::printf("  %d hook runs did not exit with status 0\n", failures);
    if (unmended)
        std::printf("  %d CodexSessionStart runs left the policy to mend as it was\n", unmended);

    if (!daemonMs.empty())
        BenchReport::figure("hook_roundtrip", "hook Stop, daemon running, to /bin/true", median(daemonMs) / base, "x", "<= 1.5");
    BenchReport::figure("hook_roundtrip", "hook Stop, no daemon, to /bin/true", median(noDaemonMs) / base, "x", "<= 1.5");
    BenchReport::figure("hook_roundtrip", "hook CodexSessionStart, policy line in place, no daemon, to /bin/true",
                        median(codexMs) / base, "x", "<= 1.5");
    BenchReport::figure("hook_roundtrip", "hook CodexSessionStart, policy mended (TOML read, file written), to /bin/true",
                        median(mendMs) / base, "x", "");
    BenchReport::figure("hook_roundtrip", "hook peak resident memory", static_cast<double>(peakKb) / 1024.0, "MiB");
    // Only failed or unmended runs make the exit status 1. A ratio above its target or a missing
    // daemon shows in the output but does not change it.
    return failures || unmended ? 1 : 0;
}
