// Round trips of a small call to an echo plug-in child: the path of every
// host-to-plug-in call. Against the floor of the same line exchange over plain
// blocking pipes. The program is its own echo child ("--echo-child").
#include "BenchReport.h"

#include "foundation/QtScheduler.h"
#include "plugins/PluginClient.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// Answers each input line with one line that carries the same id and returns the params as the
// result. It ends when the parent closes the pipe, which makes getline fail.
int runEchoChild()
{
    // Lets cin buffer its input apart from C stdio. Replies go out through stdout alone, so no
    // output order depends on the two being in step.
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        // A line that is not a JSON object gives an empty object here; its undefined id and params
        // are then left out of the reply.
        const QJsonObject request = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        const QJsonObject reply{{"jsonrpc", "2.0"}, {"id", request.value("id")}, {"result", request.value("params")}};
        // Compact JSON holds no raw line feed, so the one added here marks the end of the message.
        const QByteArray out = QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n';
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        // Stdout is fully buffered on a pipe; without the flush the reply would stay in the child
        // while the parent waits for it.
        std::fflush(stdout);
    }
    return 0;
}

const QJsonObject kParams{{"token", "abc"}, {"hotkey", "⌘⇧K"}};

// The floor: one request line out and one reply line back over blocking pipes.
void RawPipeRoundTrip(benchmark::State& state)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--echo-child")});
    child.waitForStarted();
    qint64 id = 0;
    for (auto _ : state) {
        QJsonObject request{{"jsonrpc", "2.0"}, {"method", "bench/echo"}, {"params", kParams}, {"id", ++id}};
        child.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        // A wake-up may bring only part of a line, hence the loop. The wait has no time limit, and
        // it also sends the buffered request, so no event loop is needed.
        while (!child.canReadLine())
            child.waitForReadyRead(-1);
        benchmark::DoNotOptimize(QJsonDocument::fromJson(child.readLine()));
    }
    // End of file on its input is what makes the child leave its loop and exit.
    child.closeWriteChannel();
    child.waitForFinished();
    state.SetItemsProcessed(state.iterations());
}
// Much of a round trip is spent waiting on another process, which this process's CPU time would
// miss, so rates use wall-clock time.
BENCHMARK(RawPipeRoundTrip)->UseRealTime();

void ClientRoundTrip(benchmark::State& state)
{
    QtScheduler scheduler;
    PluginClient client(QCoreApplication::applicationFilePath(), {QStringLiteral("--echo-child")}, std::nullopt,
                        std::nullopt, scheduler);
    if (!client.start()) {
        state.SkipWithError("the echo child did not start");
        return;
    }
    const JSONValue params = JSONValue::fromQJson(kParams).value();
    // Kept outside the loop so that one failed call among many still marks the run as failed.
    bool failed = false;
    for (auto _ : state) {
        bool done = false;
        client.call(QStringLiteral("bench/echo"), params, std::nullopt, [&](PluginCallResult result) {
            failed = failed || !result.ok();
            done = true;
        });
        // The next call starts only after this one's callback, so one call is in flight at a time
        // and the captured locals are still alive when it runs.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (failed)
        state.SkipWithError("a call failed");
    bool stopped = false;
    // Stopping reports back through the event loop; waiting here keeps the client, the scheduler
    // and the captured flag alive until then.
    client.stop(2.0, [&] { stopped = true; });
    while (!stopped)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    state.SetItemsProcessed(state.iterations());
    // The goal is 5,000 round trips per second; above 1 meets it.
    state.counters["of_goal"] = benchmark::Counter(double(state.iterations()) / 5000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(ClientRoundTrip)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // Checked before Qt and the benchmark library start, so the child's stdout carries nothing but
    // replies.
    if (argc > 1 && std::strcmp(argv[1], "--echo-child") == 0)
        return runEchoChild();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchReport::Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double client = reporter.counter("ClientRoundTrip", "items_per_second");
    const double raw = reporter.counter("RawPipeRoundTrip", "items_per_second");
    BenchReport::figure("plugin_round_trip", "JSON-RPC round trips per second", client, "/s", ">= 5000");
    // Below 1 the client is slower than the pipes: 8,000 against 16,000 per second gives 0.5.
    if (raw > 0)
        BenchReport::figure("plugin_round_trip", "round trips vs plain pipes", client / raw, "x");
    return 0;
}
