// The daemon at the socket's floor: a fast C client making sequential
// {"cmd":"state","value":2} requests against the daemon and against a bare
// single-threaded server that only answers {"ok":true}, in interleaved rounds
// (which of the two goes first alternates), once with no keyboard and once with
// the simulated keyboard connected (every light state then reaches the keyboard
// and the live-state file). The figure is the median of the per-round ratios
// daemon / bare server, printed with the load average of the machine.
//
//   daemon_socket_floor [rounds] [seconds per run]     (default 9 rounds of 0.5 s)
//
// QIVLET_FLOOR_AGENT_PATH runs another build of qivletconfig-agent instead.
#include "BenchProcess.h"
#include "BenchReport.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Used both by the readiness checks in main and as arguments to the client program. The reply is
// kept without its line end, which ask() leaves on, so main compares with kReply plus a newline.
const std::string kRequest = R"({"cmd":"state","value":2})";
const std::string kReply = R"({"ok":true})";

using BenchProcess::environmentWith;
using BenchProcess::spawn;

// A daemon still working through a backlog gets 10 s before it is killed.
void stop(pid_t pid)
{
    // Process ids of -1 arrive here when a process was never started. Passed on to kill, -1 would
    // signal every process this user may signal, and 0 the whole process group.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 1000; ++i) {
        // With WNOHANG the call gives 0 while the child still runs. Once it gives the pid the
        // child is reaped, and the number must not be signalled or waited for again.
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::fprintf(stderr, "daemon_socket_floor: process %d did not stop within 10 s\n", pid);
    // SIGKILL cannot be caught, so the wait that follows may block without a limit of its own.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// One request, the whole answer (empty when nobody answers).
std::string ask(const std::string& socketPath, const std::string& request)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The address was zeroed and at most one byte less than its size is copied, so the path stays
    // terminated; a longer path would be cut short.
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    std::string answer;
    // MSG_NOSIGNAL turns a peer that has already hung up into a failed send; the default SIGPIPE
    // would end the benchmark. A partial send also counts as no answer.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[256];
        ssize_t n;
        // Reads until the server closes the connection. A server that held it open would block
        // here, and the deadline in waitFor could not interrupt it.
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            answer.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return answer;
}

// Polls every 10 ms for up to 20 s. The deadline is checked between calls only, so a slow
// condition can overrun it.
bool waitFor(const std::function<bool()>& ready)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// One run of the client program against one server.
struct ClientRun {
    double perSecond = 0;
    long missed = 0;  // not connected or not answered exactly
};

// Runs the client as a process of its own and reads its one line of results through a pipe.
ClientRun runClient(const std::string& client, const std::string& socketPath, double seconds)
{
    int pipeFds[2];
    // Close-on-exec keeps stray copies of the pipe out of other children; a leftover write end
    // would keep the read loop below from ending.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = spawn({client, socketPath, kRequest, kReply, std::to_string(seconds)}, environmentWith({}), pipeFds[1]);
    ::close(pipeFds[1]);
    std::string output;
    char buffer[256];
    ssize_t n;
    // Ends when the last write end is closed, which is why the parent closes its own copy first.
    // Reading comes before waitpid, so the client cannot get stuck on a full pipe.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    long answers = 0, notConnected = 0, wrong = 0;
    double elapsed = 0;
    // "5000 0.5 0 0" gives 10000 per second and nothing missed. Output that does not parse, or no
    // elapsed time, counts as one missed request, so a client that failed to run still fails the
    // benchmark.
    if (std::sscanf(output.c_str(), "%ld %lf %ld %ld", &answers, &elapsed, &notConnected, &wrong) != 4 || elapsed <= 0)
        return {0, 1};
    return {static_cast<double>(answers) / elapsed, notConnected + wrong};
}

double loadAverage()
{
    std::ifstream file("/proc/loadavg");
    double oneMinute = 0;
    file >> oneMinute;
    return oneMinute;
}

// Takes a copy, so the caller's values keep their round order. An even count averages the middle
// two: 3, 1, 2, 10 gives 2.5.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The vectors run in parallel, one entry per round. The ratio is taken within a round, where both
// runs met much the same machine load, and can differ from the ratio of the medians: bare 100,
// 200, 300 with daemon 90, 100, 240 gives ratios 0.9, 0.5, 0.8 and a median of 0.8, while the
// medians alone give 0.5.
struct Comparison {
    std::vector<double> bare, daemon, ratio, load;
    long missed = 0;
};

// Interleaved rounds of the client against the bare server and the daemon.
Comparison compare(const std::string& client, const std::string& bareSocket, const std::string& daemonSocket, int rounds,
                   double seconds)
{
    Comparison result;
    for (int round = 0; round < rounds; ++round) {
        ClientRun bare, daemon;
        if (round % 2 == 0) {
            bare = runClient(client, bareSocket, seconds);
            daemon = runClient(client, daemonSocket, seconds);
        } else {
            daemon = runClient(client, daemonSocket, seconds);
            bare = runClient(client, bareSocket, seconds);
        }
        const double load = loadAverage();
        result.bare.push_back(bare.perSecond);
        result.daemon.push_back(daemon.perSecond);
        // A bare server without a rate gives 0 instead of a division by zero, which pulls the
        // median down.
        result.ratio.push_back(bare.perSecond > 0 ? daemon.perSecond / bare.perSecond : 0);
        result.load.push_back(load);
        result.missed += bare.missed + daemon.missed;
        std::printf("  round %2d: bare %8.0f/s  daemon %8.0f/s  ratio %.2f  load %.1f\n", round + 1, bare.perSecond,
                    daemon.perSecond, result.ratio.back(), load);
        // Shows each round as it finishes, even when the output goes to a file or a pipe.
        std::fflush(stdout);
    }
    return result;
}

// The setting is appended to every figure's name, which keeps the results of the two comparisons
// apart.
void report(const char* setting, const Comparison& c)
{
    std::printf("%s: medians bare %.0f/s, daemon %.0f/s, ratio %.2f (load average %.1f)\n", setting, median(c.bare),
                median(c.daemon), median(c.ratio), median(c.load));
    const std::string name = std::string(" (") + setting + ")";
    BenchReport::figure("daemon_socket_floor", "state answers per second, C client, bare server" + name, median(c.bare), "/s");
    BenchReport::figure("daemon_socket_floor", "state answers per second, C client, daemon" + name, median(c.daemon), "/s");
    BenchReport::figure("daemon_socket_floor", "daemon to bare server, median of interleaved rounds" + name, median(c.ratio), "x",
                        ">= 0.7");
    BenchReport::figure("daemon_socket_floor", "load average during the rounds" + name, median(c.load), "");
    BenchReport::figure("daemon_socket_floor", "requests not answered exactly" + name, static_cast<double>(c.missed), "", "0");
}

}  // namespace

int main(int argc, char** argv)
{
    // Text that is no number reads as 0 and is raised to one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const double seconds = argc > 2 ? std::max(0.05, std::atof(argv[2])) : 0.5;

    // mkdtemp writes the final name into this array, so it has to be writable.
    char folderTemplate[] = "/tmp/qivlet-floor-XXXXXX";
    const fs::path folder = mkdtemp(folderTemplate);
    // A home for each daemon, so that the two do not share files kept under it.
    fs::create_directories(folder / "home");
    fs::create_directories(folder / "home-kb");
    const std::string bareSocket = (folder / "bare.sock").string();
    const std::string daemonSocket = (folder / "agent.sock").string();
    const std::string keyboardDaemonSocket = (folder / "agent-kb.sock").string();
    const std::string keyboardSocket = (folder / "kb.sock").string();

    const char* otherAgent = std::getenv("QIVLET_FLOOR_AGENT_PATH");
    const std::string agent = otherAgent && *otherAgent ? otherAgent : QIVLET_FLOOR_AGENT;

    const pid_t bare = spawn({QIVLET_FLOOR_BARE_SERVER, bareSocket}, environmentWith({}));
    // No keyboard: the simulator's socket is never served.
    const pid_t daemon = spawn({agent, "--socket", daemonSocket},
                               environmentWith({"HOME=" + (folder / "home").string(), "XDG_CONFIG_HOME=",
                                                "QIVLET_KEYBOARD=simulator:" + (folder / "none.sock").string()}));
    const pid_t simulator = spawn({QIVLET_FLOOR_KEYBOARD_SIM, "--socket", keyboardSocket}, environmentWith({}));
    // The daemon is started only once the simulator's socket file exists, so that it has something
    // to connect to from the start.
    const bool simulatorUp = waitFor([&] { return fs::exists(keyboardSocket); });
    const pid_t keyboardDaemon =
        simulatorUp ? spawn({agent, "--socket", keyboardDaemonSocket},
                            environmentWith({"HOME=" + (folder / "home-kb").string(), "XDG_CONFIG_HOME=",
                                             "QIVLET_KEYBOARD=simulator:" + keyboardSocket}))
                    : -1;

    int status = 0;
    // The daemon is asked only after the bare server has answered, and each has its own 20 s.
    const bool up = waitFor([&] { return ask(bareSocket, kRequest) == kReply + "\n"; }) &&
                    waitFor([&] { return ask(daemonSocket, kRequest) == kReply + "\n"; });
    if (!up) {
        std::fprintf(stderr, "daemon_socket_floor: the bare server or the daemon did not answer\n");
        status = 1;
    } else {
        std::printf("C client, %d interleaved rounds of %.2f s; load average %.1f at the start\n", rounds, seconds, loadAverage());
        std::printf("no keyboard:\n");
        const Comparison plain = compare(QIVLET_FLOOR_CLIENT, bareSocket, daemonSocket, rounds, seconds);
        report("no keyboard", plain);
        status |= plain.missed != 0;

        // Connected once its status carries the keyboard's lever.
        const bool connected = keyboardDaemon > 0 && waitFor([&] {
            // This local string hides the exit status of the same name inside the lambda.
            const std::string status = ask(keyboardDaemonSocket, R"({"cmd":"status"})");
            // An empty answer has to be ruled out first: it lacks the null lever as well and would
            // pass for a connected keyboard.
            return !status.empty() && status.find(R"("switchState":null)") == std::string::npos;
        });
        if (connected) {
            std::printf("simulated keyboard connected:\n");
            const Comparison keyboard = compare(QIVLET_FLOOR_CLIENT, bareSocket, keyboardDaemonSocket, rounds, seconds);
            report("simulated keyboard", keyboard);
            status |= keyboard.missed != 0;
        } else {
            std::fprintf(stderr, "daemon_socket_floor: the daemon did not connect the simulated keyboard; that comparison is missing\n");
            // The figures without a keyboard are already reported, but a missing comparison still
            // fails the run.
            status = 1;
        }
    }

    // The daemon goes before the simulator it is connected to, and all of them before the folder
    // that holds their sockets and homes is removed.
    stop(keyboardDaemon);
    stop(simulator);
    stop(daemon);
    stop(bare);
    fs::remove_all(folder);
    // Zero only if both comparisons ran and no request was missed; the measured ratio does not
    // change it.
    return status;
}
