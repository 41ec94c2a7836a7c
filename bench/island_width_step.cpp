// One step of the island width slider against a 16 ms frame: the resting-island
// page over the application's island bridge takes a new width, which stores it,
// posts the appearance change (the page reloads from storage on it) and the apply
// request, sets the live island's width, and lets the bridge run the re-syncs the
// two notifications queued. The widths sweep 200...450 and back in steps of 10, as
// a drag does; the user defaults are a file in a scratch home, as in the program.
#include "BenchReport.h"

#include "app/island/NimboBarBridge.h"
#include "app/island/QivletIslandStatusConfigPaneModel.h"
#include "foundation/Paths.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarState.h"
#include "keyboard/QivletBLEManager.h"
#include "platform/SimulatedBleTransport.h"
#include "studio/FakeStudioVoice.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const char* const kName = "island_width_step";
constexpr double kFrameMs = 16;

// The application's side: an island bridge attached to a link that leaves the
// keyboard to the daemon and to voice services that never listen or record, and
// the page shown over the bridge's state.
struct Island {
    explicit Island(const QString& home)
    {
        defaults.reset(UserDefaults::atPath(home + QStringLiteral("/link-defaults.json")));
        defaults->setString(QString::fromLatin1(QivletBLEManager::bluetoothOwnerKey), QStringLiteral("agentDaemon"));
        QivletBLEManager::Options options;
        options.defaults = defaults.get();
        options.logFilePath = home + QStringLiteral("/ble-comm.log");
        link = std::make_unique<QivletBLEManager>(transport, options);
        bridge = std::make_unique<NimboBarBridge>();
        bridge->attach(*link, relay, speech, [] {});
        QCoreApplication::sendPostedEvents();
        page.setIslandState(&bridge->state());
        page.appear();
        QCoreApplication::sendPostedEvents();
        QObject::connect(&bridge->state(), &NimboBarState::islandWidthChanged, [this] { ++widthWrites; });
    }

    std::unique_ptr<UserDefaults> defaults;
    SimulatedBleTransport transport{Scheduler::standard()};
    std::unique_ptr<QivletBLEManager> link;
    VoiceLog voice;
    FakeRelay relay{voice};
    FakeSpeech speech{voice};
    std::unique_ptr<NimboBarBridge> bridge;
    QivletIslandStatusConfigPaneModel page;
    long widthWrites = 0;
};

Island* island = nullptr;

void WidthStep(benchmark::State& state)
{
    double width = island->page.islandWidth();
    double step = -10;
    long steps = 0;
    const long writesBefore = island->widthWrites;
    for (auto _ : state) {
        if (width + step < 200 || width + step > 450)
            step = -step;
        width += step;
        island->page.setIslandWidth(width);
        QCoreApplication::sendPostedEvents();  // the bridge's queued re-syncs
        ++steps;
    }
    if (island->bridge->state().islandWidth() != width)
        state.SkipWithError("the island does not have the width of the last step");
    state.counters["island width writes per step"] = double(island->widthWrites - writesBefore) / double(steps);
}
BENCHMARK(WidthStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    ::setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()).constData(), 1);
    ::setenv("QIVLET_KEYBOARD", "simulator", 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    UserDefaults::setStandardDomain(QString::fromLatin1(Paths::kApplicationDomain));
    Island scene(home.path());
    island = &scene;

    benchmark::Initialize(&argc, argv);
    BenchReport::Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto* result = reporter.find("WidthStep");
    if (!result)
        return 1;
    const double stepMs = result->realTime / 1000;
    const double writes = reporter.counter("WidthStep", "island width writes per step");
    std::printf("%s: one width step %.3f ms, %.1f %% of a %.0f ms frame (%.1f width writes of the island per step)\n",
                kName, stepMs, stepMs / kFrameMs * 100, kFrameMs, writes);
    BenchReport::figure(kName, "one width step (store, notifications, re-sync) vs 16 ms frame", stepMs / kFrameMs * 100,
                        "%", "<= 25");
    return 0;
}
