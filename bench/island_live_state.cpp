// Live state to island: how long after the daemon answers a "state" request the
// island shows it. The built daemon holds its own simulated keyboard
// (QIVLET_KEYBOARD=simulator) with HOME in a temporary folder; here the island
// bridge follows a keyboard link that reads the daemon's live-state file on its
// real-time 0.5 s poll. The requests alternate 3 (the island codes) and 6 (it has
// completed), each after a pause that walks through the poll's phases.
//
//   island_live_state [requests]   (default 40)
#include "BenchReport.h"

#include "app/island/NimboBarBridge.h"
#include "foundation/Paths.h"
#include "foundation/UnixSocketClient.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarState.h"
#include "keyboard/QivletBLEManager.h"
#include "platform/SimulatedBleTransport.h"
#include "studio/FakeStudioVoice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

extern char** environ;

namespace {

using Status = NimboBarAgentStatus;

pid_t startDaemon(const QString& socket)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray path = QFile::encodeName(socket);
    char* argv[] = {const_cast<char*>(QIVLET_BENCH_AGENT), const_cast<char*>("--socket"), const_cast<char*>(path.constData()),
                    nullptr};
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, QIVLET_BENCH_AGENT, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Runs the event loop until `done` holds or `timeoutMs` passed; whether it held.
template <typename Condition>
bool runUntil(Condition done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        ::usleep(500);
    }
    return true;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

QByteArray stateRequest(int value) { return QByteArray(R"({"cmd":"state","value":)") + QByteArray::number(value) + "}"; }

}  // namespace

int main(int argc, char** argv)
{
    const int requests = argc > 1 ? std::max(2, std::atoi(argv[1])) : 40;
    QTemporaryDir home;
    ::setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()).constData(), 1);
    ::setenv("QIVLET_KEYBOARD", "simulator", 1);
    const QString socket = home.filePath(QStringLiteral("agent.sock"));
    ::setenv("QIVLET_AGENT_SOCKET", QFile::encodeName(socket).constData(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    UserDefaults::setStandardDomain(QString::fromLatin1(Paths::kApplicationDomain));

    const pid_t daemon = startDaemon(socket);
    if (daemon < 0) {
        std::fprintf(stderr, "island_live_state: the daemon did not start\n");
        return 1;
    }
    const auto stop = [daemon] {
        ::kill(daemon, SIGTERM);
        int status = 0;
        ::waitpid(daemon, &status, 0);
    };
    // Up once its socket answers; holding the keyboard once a light state reaches the file.
    const bool ready = runUntil([&] { return UnixSocketClient::probe(socket).ok(); }, 10000)
                       && runUntil(
                           [&] {
                               UnixSocketClient::request(socket, stateRequest(3));
                               QFile file(Paths::liveStateFile());
                               return file.open(QIODevice::ReadOnly) && file.readAll().contains("\"stateValue\"");
                           },
                           20000);
    if (!ready) {
        std::fprintf(stderr, "island_live_state: the daemon did not come up with its keyboard\n");
        stop();
        return 1;
    }

    // The application's side: a link that leaves the keyboard to the daemon.
    std::unique_ptr<UserDefaults> defaults(UserDefaults::atPath(home.filePath(QStringLiteral("defaults.json"))));
    defaults->setString(QString::fromLatin1(QivletBLEManager::bluetoothOwnerKey), QStringLiteral("agentDaemon"));
    SimulatedBleTransport transport(Scheduler::standard());
    QivletBLEManager::Options options;
    options.defaults = defaults.get();
    options.logFilePath = home.filePath(QStringLiteral("ble-comm.log"));
    QivletBLEManager link(transport, options);
    VoiceLog voice;
    FakeRelay relay(voice);  // never listening
    FakeSpeech speech(voice);  // never recording
    NimboBarBridge bridge;
    bridge.attach(link, relay, speech, [] {});
    const NimboBarState& island = bridge.state();
    if (!runUntil([&] { return island.agentStatus() == Status::coding; }, 5000)) {
        std::fprintf(stderr, "island_live_state: the island does not follow the daemon\n");
        stop();
        return 1;
    }

    std::vector<double> latencies;
    int missed = 0;
    for (int i = 0; i < requests; ++i) {
        // A pause that lands each request at another phase of the poll.
        const int pauseMs = (i * 137) % 500;
        runUntil([] { return false; }, pauseMs);
        const int value = i % 2 == 0 ? 6 : 3;
        const Status expected = value == 6 ? Status::completed : Status::coding;
        const auto reply = UnixSocketClient::request(socket, stateRequest(value));
        QElapsedTimer sinceReply;
        sinceReply.start();
        if (!reply.ok() || !runUntil([&] { return island.agentStatus() == expected; }, 3000)) {
            ++missed;
            continue;
        }
        latencies.push_back(double(sinceReply.nsecsElapsed()) / 1e6);
    }
    stop();
    if (latencies.empty()) {
        std::fprintf(stderr, "island_live_state: the island showed none of %d changes\n", requests);
        return 1;
    }

    const double median = percentile(latencies, 0.5);
    const double p95 = percentile(latencies, 0.95);
    const double max = *std::max_element(latencies.begin(), latencies.end());
    const double poll = 500;
    std::printf("island_live_state: %d requests, reply to island status: median %.1f ms, p95 %.1f ms, max %.1f ms "
                "(%.2f × the %.0f ms poll), %d missed\n",
                requests, median, p95, max, max / poll, poll, missed);
    BenchReport::figure("island_live_state", "reply to island status, median", median, "ms", "≈ half the 500 ms poll");
    BenchReport::figure("island_live_state", "reply to island status, p95", p95, "ms");
    BenchReport::figure("island_live_state", "reply to island status, max ÷ poll", max / poll, "×", "≤ 1.1");
    BenchReport::figure("island_live_state", "changes the island missed", missed, "", "0");
    return missed == 0 ? 0 : 1;
}
