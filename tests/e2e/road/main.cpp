// The application as it starts from its entry, with the road walking it: every
// place of RoadPlaces, every control there, every popup they open. Prints one line
// per place and "road: FAIL ..." per fault, then quits the application the way its
// menu does; the exit code is 0 only when the road found nothing.
#include "RoadInput.h"
#include "RoadPlaces.h"
#include "RoadScene.h"
#include "RoadWalker.h"

#include "../../support/GraphicsDriversKeptLoaded.h"

#include "app/AppDelegate.h"
#include "app/QivletConfigApp.h"
#include "app/QivletConfigPlugins.h"
#include "studio/QivletStudioPresentation.h"

#include <QApplication>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono_literals;

QQuickWindow* mainWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->objectName() == QLatin1String("main") && window->isExposed())
            return qobject_cast<QQuickWindow*>(window);
    return nullptr;
}

}  // namespace

int main(int argc, char* argv[])
{
    // The road's hands are the X display's.
    qputenv("QT_QPA_PLATFORM", "xcb");
    int faults = 0;
    const int code = QivletConfigApp::run(argc, argv, [&](QivletConfigApp&) {
        // qivlet-road [--verbose] [place ...]: only the places whose names hold one of
        // the words given, each control tried noted with --verbose.
        QStringList words = QCoreApplication::arguments().mid(1);
        const bool verbose = words.removeAll(QStringLiteral("--verbose")) > 0;
        QList<RoadPlace> places;
        const bool standalone = studioPresentationFromEnvironment() == QivletStudioPresentation::standalone;
        for (const RoadPlace& place : standalone ? RoadPlaces::standaloneStudio() : RoadPlaces::all())
            if (words.isEmpty() || std::any_of(words.begin(), words.end(), [&](const QString& word) { return place.name.contains(word); }))
                places.append(place);

        RoadInput input;
        QQuickWindow* window = nullptr;
        if (!input.isOpen()) {
            RoadWalker::note(QStringLiteral("FAIL no X display"));
            faults = 1;
        } else if (!RoadScene::waitFor([&] { return (window = mainWindow()) != nullptr; }, 60s)) {
            RoadWalker::note(QStringLiteral("FAIL the main window never showed"));
            faults = 1;
        } else {
            // No window manager places the window on the test display: it goes where a
            // desktop's top panel would keep it, below the notch island's hot zone.
            window->setY(std::max(window->y(), 80));
            RoadScene scene(*window);
            scene.activate();
            scene.settle();
            RoadWalker walker(scene, input, RoadPlaces::neverClicked());
            walker.setVerbose(verbose);
            faults = walker.walk(places);
        }
        keepGraphicsDriversLoaded();
        RoadWalker::note(QStringLiteral("done, %1 faults").arg(faults));
        // Quit as the menu does: the plug-in runtime is stopped first.
        if (AppDelegate* delegate = AppDelegate::shared())
            delegate->terminate();
        QTimer::singleShot(60s, [] {
            RoadWalker::note(QStringLiteral("FAIL the application did not quit"));
            QCoreApplication::exit(3);
        });
    });
    return code != 0 ? code : faults != 0 ? 1 : 0;
}
