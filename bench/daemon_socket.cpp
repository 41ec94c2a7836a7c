// The daemon's socket under load: sequential "state" requests against a bare
// connect to the same daemon, 200 concurrent clients each answered exactly once,
// and the daemon's resident memory afterwards. Runs the built daemon on a socket
// in a temporary folder with HOME pointed there.
#include "BenchReport.h"

#include "foundation/UnixSocketClient.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Spawns the built daemon as a child, times socket calls against it with Google Benchmark and
// turns the recorded counters into report figures. startDaemon sets the socket path and process id
// that the benchmarks and main share, so it has to succeed before any benchmark runs. Client
// threads only read that path. main looks the counters up by benchmark name once all runs are
// over, reads the daemon's memory while it still lives, then ends and reaps it.
extern char** environ;

namespace {

QString g_socket;
pid_t g_daemon = -1;

// Changes this process's own environment, because the child is handed environ as it stands. True
// means a probe of the socket has succeeded.
bool startDaemon(const QString& home)
{
    g_socket = home + QStringLiteral("/agent.sock");
    ::setenv("HOME", QFile::encodeName(home).constData(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is discarded, which keeps the daemon's output out of the benchmark
    // table; its standard error stays that of this process.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // argv points into this array, so it has to live until posix_spawn has returned.
    const QByteArray socket = QFile::encodeName(g_socket);
    char* argv[] = {const_cast<char*>(QIVLET_BENCH_AGENT), const_cast<char*>("--socket"), const_cast<char*>(socket.constData()),
                    nullptr};
    // Returns an error number instead of setting errno. Zero says that the process was created,
    // not that it listens yet, hence the probes below.
    const int rc = ::posix_spawn(&g_daemon, QIVLET_BENCH_AGENT, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    // 200 tries with 25 ms between them: about 5 s, plus the time of the probes themselves.
    for (int i = 0; i < 200; ++i) {
        if (UnixSocketClient::probe(g_socket).ok())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

// In kB as the kernel prints it, or -1 when the process is gone or its status has no VmRSS line.
long residentKb(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // "VmRSS:    5120 kB" loses its first six characters, is trimmed to "5120 kB" and split at
        // the space, which gives 5120.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void BM_ConnectOnly(benchmark::State& state)
{
    for (auto _ : state) {
        if (!UnixSocketClient::probe(g_socket).ok())
            state.SkipWithError("probe failed");
    }
    state.SetItemsProcessed(state.iterations());
}
// Wall time, since the rate has to include the time spent waiting for the daemon, which uses none
// of this thread's CPU time.
BENCHMARK(BM_ConnectOnly)->UseRealTime();

// One client's requests, one after another.
void oneAfterAnother(benchmark::State& state, const QByteArray& request)
{
    for (auto _ : state) {
        const auto reply = UnixSocketClient::request(g_socket, request);
        // The whole line has to match, so an answer that reports an error counts as a failure too.
        if (!reply.ok() || reply.line != R"({"ok":true})")
            state.SkipWithError("state request failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SequentialState(benchmark::State& state) { oneAfterAnother(state, R"({"cmd":"state","value":3})"); }
BENCHMARK(BM_SequentialState)->UseRealTime();

// As a hook sends it: naming its tool and session, so the daemon looks up the process
// that ran it before it answers.
void BM_SequentialHookState(benchmark::State& state)
{
    oneAfterAnother(state, R"({"cmd":"state","value":3,"tool":"claude","session":"bench","activity":"work"})");
}
BENCHMARK(BM_SequentialHookState)->UseRealTime();

// Each iteration starts one thread per client, each with a single request, and joins them all.
// Creating the threads is therefore part of the measured time.
void BM_ConcurrentClients(benchmark::State& state)
{
    const int clients = static_cast<int>(state.range(0));
    long lost = 0;
    long answered = 0;
    for (auto _ : state) {
        std::atomic<int> ok{0};
        std::vector<std::thread> threads;
        threads.reserve(static_cast<std::size_t>(clients));
        for (int i = 0; i < clients; ++i) {
            // The index is captured by value because the loop goes on changing it; the counter can
            // be captured by reference because every thread is joined before it goes out of scope.
            threads.emplace_back([&ok, i] {
                // Values run from 0 to 8: client 12 sends 3.
                const QByteArray request = QByteArray(R"({"cmd":"state","value":)") + QByteArray::number(i % 9) + "}";
                UnixSocketClient::Options options;
                // Long limits, so that a client queued behind the others is slow rather than lost.
                options.sendTimeout = std::chrono::milliseconds(10000);
                options.receiveTimeout = std::chrono::milliseconds(10000);
                const auto reply = UnixSocketClient::request(g_socket, request, options);
                if (reply.ok() && reply.line == R"({"ok":true})")
                    ok.fetch_add(1);
            });
        }
        for (auto& t : threads)
            t.join();
        answered += ok.load();
        // With 198 good answers from 200 clients this adds 2; the sum runs over all iterations.
        lost += clients - ok.load();
    }
    state.counters["answered"] = benchmark::Counter(static_cast<double>(answered));
    state.counters["lost"] = benchmark::Counter(static_cast<double>(lost));
    state.SetItemsProcessed(state.iterations() * clients);
    if (lost != 0)
        state.SkipWithError("requests were lost");
}
// The argument becomes the "/200" in the name that main looks up.
BENCHMARK(BM_ConcurrentClients)->Arg(200)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    if (!home.isValid() || !startDaemon(home.path())) {
        std::fprintf(stderr, "daemon_socket: the daemon did not start\n");
        return 1;
    }
    const long rssStart = residentKb(g_daemon);

    benchmark::Initialize(&argc, argv);
    BenchReport::Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const long rssEnd = residentKb(g_daemon);
    std::printf("daemon resident memory: %ld kB at start, %ld kB after the runs\n", rssStart, rssEnd);
    const double sequential = reporter.counter("BM_SequentialState", "items_per_second");
    const double connect = reporter.counter("BM_ConnectOnly", "items_per_second");
    BenchReport::figure("daemon_socket", "state requests per second, one client", sequential, "/s", ">= 10000");
    // Each looks up the process behind it: as many reads of /proc as there are
    // processes up to the first that is no shell (this benchmark's own).
    BenchReport::figure("daemon_socket", "a hook's state requests per second (the process behind it looked up), one client",
                        reporter.counter("BM_SequentialHookState", "items_per_second"), "/s");
    // Both are rates, so their quotient is a ratio of times: 40000 connects and 20000 requests per
    // second make a request take 2x as long.
    if (connect > 0)
        BenchReport::figure("daemon_socket", "state request vs bare connect", connect / sequential, "x time");
    BenchReport::figure("daemon_socket", "requests per second, 200 concurrent clients",
                        reporter.counter("BM_ConcurrentClients/200", "items_per_second"), "/s");
    BenchReport::figure("daemon_socket", "concurrent requests lost",
                        reporter.counter("BM_ConcurrentClients/200", "lost"), "", "0");
    BenchReport::figure("daemon_socket", "daemon resident memory after the runs", double(rssEnd) / 1024.0, "MiB");
    ::kill(g_daemon, SIGTERM);
    // Waits for the daemon to end before the temporary home is removed on return.
    int status = 0;
    ::waitpid(g_daemon, &status, 0);
    return 0;
}
