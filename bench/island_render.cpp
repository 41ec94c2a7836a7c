// The running island's rendering cost on the X display (scripts/bench gives it an
// Xvfb screen, the xcb platform and Mesa's software GL): the controller started as the
// application starts it, its panel window's frames (frameSwapped) and the process's
// processor time per wall second, each over 5 s:
//   - at rest in its default state (the light strip on, no agent session: idle),
//   - at rest with the light strip off (nothing should draw),
//   - with the light strip animating "thinking" (its wave drawn every third tick
//     of the 34 ms ticker, about 10 frames a second),
//   - expanding and compacting (the X pointer moved in and out of the hot zone, as a
//     user moves it: the panel's own hover follows the same pointer; only the frames of
//     the 0.4 s transitions count).
// Without a display it says so and reports nothing.
#include "BenchFrameLog.h"
#include "BenchReport.h"
#include "BenchScratchHome.h"

#include "foundation/Scheduler.h"
#include "island/NimboBarController.h"
#include "island/NimboBarPointerSource.h"
#include "island/NimboBarState.h"
#include "notch/Corvane.h"
#include "notch/CorvanePanel.h"
#include "notch/CorvaneWindowHost.h"
#include "platform/ScreenLayout.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(NimboBarPlugin)
Q_IMPORT_QML_PLUGIN(CorvaneKitPlugin)
Q_IMPORT_QML_PLUGIN(QivletConfigUIPlugin)

namespace {

constexpr qint64 kPhaseMs = 5000;
const char* const kName = "island_render";

}  // namespace

using namespace BenchFrameLog;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("%s: no X display (DISPLAY); nothing measured\n", kName);
        return 0;
    }
    // The settings of a scratch home: the defaults.
    const BenchScratchHome home("qivlet-island-render");
    if (!home.made())
        return 1;
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        QGuiApplication application(argc, argv);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        NimboBarState state;
        ScreenLayout& screens = ScreenLayout::standard();
        QScreen* primary = QGuiApplication::primaryScreen();
        if (!primary || !screens.mainScreen()) {
            std::fprintf(stderr, "%s: the display has no screen\n", kName);
            return 1;
        }
        // In the X display's own (top-left) coordinates: the top row's middle, and a
        // point far from the island.
        const QRect desktop = primary->geometry();
        const QPoint away(desktop.left() + 20, desktop.bottom() - 20);
        const QPoint hot(desktop.center().x(), desktop.top() + 4);
        QCursor::setPos(primary, away);

        NimboBarController controller({Scheduler::standard(), screens, NimboBarPointerSource::standard(),
                                       [](QQmlEngine& e) { return std::make_unique<CorvaneWindowHost>(e); }});
        controller.start(state, engine);
        CorvanePanel* panel = nullptr;
        const bool shown = runUntil([&] {
            for (QWindow* window : QGuiApplication::topLevelWindows())
                if (auto* found = qobject_cast<CorvanePanel*>(window); found && found->isExposed())
                    panel = found;
            return panel != nullptr;
        }, 10000);
        if (!shown) {
            std::fprintf(stderr, "%s: the island's panel never showed\n", kName);
            return 1;
        }
        std::printf("%s: renderer %s\n", kName,
                    panel->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL ? "OpenGL" : "other");
        FrameLog frames(*panel);
        runFor(1500);  // the first showing settles

        const Measure idle = measure(frames, kPhaseMs);
        state.setCompactLightStripEnabled(false);
        state.setAgentStatus(NimboBarAgentStatus::thinking);
        runFor(500);
        const Measure rest = measure(frames, kPhaseMs);
        state.setCompactLightStripEnabled(true);
        runFor(500);
        const Measure strip = measure(frames, kPhaseMs);
        state.setCompactLightStripEnabled(false);
        runFor(500);

        // Expand and compact in turn; count the frames of each 0.4 s transition.
        Corvane& notch = *controller.notch();
        qint64 transitionFrames = 0;
        qint64 transitionMs = 0;
        const double cpuBefore = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        while (wall.elapsed() < kPhaseMs) {
            for (const CorvaneState::Value target : {CorvaneState::Expanded, CorvaneState::Compact}) {
                QCursor::setPos(primary, target == CorvaneState::Expanded ? hot : away);
                if (!runUntil([&] { return notch.state() == target; }, 3000)) {
                    std::fprintf(stderr, "%s: the island did not turn %s\n", kName,
                                 target == CorvaneState::Expanded ? "expanded" : "compact");
                    return 1;
                }
                const qint64 from = frames.now();
                runFor(400);
                transitionFrames += frames.count(from, frames.now());
                transitionMs += frames.now() - from;
            }
        }
        const double transitionCpu = 100 * (processCpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000);
        const double transitionFps = transitionMs > 0 ? 1000.0 * double(transitionFrames) / double(transitionMs) : 0;
        controller.stop();

        std::printf("%s: at rest in the default state %.2f frames/s, %.2f %% CPU; strip off %.2f frames/s, "
                    "%.2f %% CPU; strip %.1f frames/s (busiest second %.0f), %.1f %% CPU; "
                    "transitions %.1f frames/s, %.1f %% CPU\n",
                    kName, idle.framesPerSecond, idle.cpuPercent, rest.framesPerSecond, rest.cpuPercent,
                    strip.framesPerSecond, strip.busiestSecond,
                    strip.cpuPercent, transitionFps, transitionCpu);
        BenchReport::figure(kName, "at rest, default state: frames per second", idle.framesPerSecond, "/s", "<= 0.2");
        BenchReport::figure(kName, "at rest, default state: CPU of a core", idle.cpuPercent, "%", "<= 1");
        BenchReport::figure(kName, "at rest, strip off: frames per second", rest.framesPerSecond, "/s", "<= 0.2");
        BenchReport::figure(kName, "at rest, strip off: CPU of a core", rest.cpuPercent, "%", "<= 1");
        BenchReport::figure(kName, "strip animating (thinking): frames per second", strip.framesPerSecond, "/s",
                            "9-10");
        BenchReport::figure(kName, "strip animating (thinking): frames in the busiest second", strip.busiestSecond,
                            "", "<= 10");
        BenchReport::figure(kName, "strip animating (thinking): CPU of a core", strip.cpuPercent, "%", "<= 10");
        BenchReport::figure(kName, "expanding and compacting: frames per second", transitionFps, "/s", ">= 50");
        BenchReport::figure(kName, "expanding and compacting: CPU of a core", transitionCpu, "%", "");
    }
    return status;
}
