// The application's expanded island drawn offscreen (the software renderer, on the
// GUI thread). First what making it costs, as the island's first expansion makes it:
// the time to build the view in a fresh engine (its types compiled on the way) and to
// its first frame, and to build it again. Then its window's frames (frameSwapped) and
// the GUI thread's processor time per wall second, each over 5 s:
//   - animating: the pet breathing (the default appearance) and the light strip on,
//     both paced by the shared 34 ms ticker, so never above 30 frames a second;
//   - still: the pet's animation style none and the light strip off, which should
//     draw nothing.
#include "BenchFrameLog.h"
#include "BenchReport.h"
#include "BenchScratchHome.h"

#include "island/NimboBarExpandedModule.h"
#include "island/NimboBarPetAppearanceSettings.h"
#include "island/NimboBarState.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(QivletConfigPlugin)
Q_IMPORT_QML_PLUGIN(QivletConfigUIPlugin)
Q_IMPORT_QML_PLUGIN(NimboBarPlugin)

namespace {

constexpr qint64 kPhaseMs = 5000;
const char* const kName = "island_expanded_view";

}  // namespace

using namespace BenchFrameLog;

int main(int argc, char** argv)
{
    // The settings of a scratch home: the defaults.
    const BenchScratchHome home("qivlet-island-expanded");
    if (!home.made())
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    int status = 0;
    {
        QGuiApplication application(argc, argv);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        NimboBarState state;
        state.setLiveIDEStateValue(0);  // thinking: the strip's wave and the pet's breath

        QElapsedTimer clock;
        clock.start();
        const auto make = [&] {
            QQmlComponent component(&engine,
                                    QUrl(QStringLiteral("qrc:/qt/qml/QivletConfig/island/NimboBarIslandExpandedView.qml")));
            auto* made = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
                {{QStringLiteral("islandState"), QVariant::fromValue<QObject*>(&state)}}));
            if (!made)
                std::fprintf(stderr, "%s: the view could not be made: %s\n", kName, qPrintable(component.errorString()));
            return std::unique_ptr<QQuickItem>(made);
        };
        std::unique_ptr<QQuickItem> view = make();
        if (!view)
            return 1;
        const double builtMs = double(clock.nsecsElapsed()) / 1e6;
        QQuickWindow window;
        window.setColor(Qt::black);
        view->setParentItem(window.contentItem());
        window.resize(int(view->implicitWidth()), int(view->implicitHeight()));
        FrameLog frames(window);
        const qint64 shownAt = frames.now();
        window.show();
        runUntil([&] { return frames.count(shownAt, frames.now() + 1) > 0; }, 5000);
        const double firstFrameMs = builtMs + double(frames.now() - shownAt);
        clock.restart();
        const bool again = make() != nullptr;
        const double rebuiltMs = double(clock.nsecsElapsed()) / 1e6;
        if (!again)
            return 1;
        runFor(1000);  // the first frames settle

        const Measure animating = measure(frames, kPhaseMs, threadCpuSeconds);
        NimboBarPetAppearanceSettings::update([](NimboBarPetAppearance& a) { a.animationStyle = NimboBarPetAnimationStyle::none; });
        state.setEnabledExpandedModules({NimboBarExpandedModule::focusChip, NimboBarExpandedModule::oledPet,
                                         NimboBarExpandedModule::keyPad, NimboBarExpandedModule::magneticBase});
        runFor(500);
        const Measure still = measure(frames, kPhaseMs, threadCpuSeconds);
        if (animating.framesPerSecond <= 0) {
            std::fprintf(stderr, "%s: the view drew no frames\n", kName);
            status = 1;
        }

        std::printf("%s: made in %.1f ms, its first frame %.1f ms after the start of making it; made again in %.1f ms\n",
                    kName, builtMs, firstFrameMs, rebuiltMs);
        BenchReport::figure(kName, "made from cold (the first expansion)", builtMs, "ms", "");
        BenchReport::figure(kName, "made from cold to its first frame", firstFrameMs, "ms", "<= 100");
        BenchReport::figure(kName, "made again", rebuiltMs, "ms", "");
        std::printf("%s: animating %.1f frames/s (busiest second %.0f), GUI thread %.1f %% of a core; "
                    "still %.2f frames/s, GUI thread %.2f %% of a core\n",
                    kName, animating.framesPerSecond, animating.busiestSecond, animating.cpuPercent,
                    still.framesPerSecond, still.cpuPercent);
        BenchReport::figure(kName, "pet breathing, strip on: frames per second", animating.framesPerSecond, "/s", "25-30");
        BenchReport::figure(kName, "pet breathing, strip on: frames in the busiest second", animating.busiestSecond, "",
                            "<= 30");
        BenchReport::figure(kName, "pet breathing, strip on: GUI-thread CPU of a core", animating.cpuPercent, "%", "");
        BenchReport::figure(kName, "pet still, strip off: frames per second", still.framesPerSecond, "/s", "<= 0.2");
        BenchReport::figure(kName, "pet still, strip off: GUI-thread CPU of a core", still.cpuPercent, "%", "<= 1");
    }
    return status;
}
