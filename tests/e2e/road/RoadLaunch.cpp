#include "RoadLaunch.h"

#include "RoadInput.h"
#include "RoadScene.h"

#include "../../support/GraphicsDriversKeptLoaded.h"

#include "app/AppDelegate.h"
#include "app/QivletConfigApp.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

using namespace std::chrono_literals;

QQuickWindow* mainWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->objectName() == QLatin1String("main") && window->isExposed())
            return qobject_cast<QQuickWindow*>(window);
    return nullptr;
}

// The application quitting while it is walked: the walk runs inside one turn of the
// event loop, which would end only after it, so such a quit would pass unseen but for
// the windows closing under the walk. Each is noted as a fault, once.
class QuitWatch final : public QObject {
public:
    QuitWatch(AppDelegate* delegate, RoadLaunch::Note note) : m_note(note)
    {
        QCoreApplication::instance()->installEventFilter(this);
        if (delegate)
            connect(delegate, &AppDelegate::quitConfirmed, this, [this] { quits(QStringLiteral("its two-phase quit ended")); });
    }
    ~QuitWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool quit() const { return m_quit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
            quits(QStringLiteral("a quit reached it"));
        return false;
    }

private:
    void quits(const QString& how)
    {
        if (std::exchange(m_quit, true))
            return;
        m_note(QStringLiteral("FAIL the application quits while it is walked (%1); the log says why").arg(how));
    }
    RoadLaunch::Note m_note;
    bool m_quit = false;
};

}  // namespace

namespace RoadLaunch {

int run(int argc, char* argv[], Note note, const Drive& drive)
{
    // The hands are the X display's.
    qputenv("QT_QPA_PLATFORM", "xcb");
    int faults = 0;
    const int code = QivletConfigApp::run(argc, argv, [&](QivletConfigApp& app) {
        RoadInput input;
        QQuickWindow* window = nullptr;
        if (!input.isOpen()) {
            note(QStringLiteral("FAIL no X display"));
            faults = 1;
        } else if (!RoadScene::waitFor([&] { return (window = mainWindow()) != nullptr; }, 60s)) {
            note(QStringLiteral("FAIL the main window never showed"));
            faults = 1;
        } else {
            // No window manager places the window on the test display: it goes where a
            // desktop's top panel would keep it, below the notch island's hot zone.
            window->setY(std::max(window->y(), 80));
            RoadScene scene(*window);
            scene.activate();
            scene.settle();
            QuitWatch quits(&app.delegate(), note);
            faults = drive(app, scene, input) + (quits.quit() ? 1 : 0);
        }
        keepGraphicsDriversLoaded();
        note(QStringLiteral("done, %1 faults").arg(faults));
        // Quit as the menu does: the plug-in runtime is stopped first.
        if (AppDelegate* delegate = AppDelegate::shared())
            delegate->terminate();
        QTimer::singleShot(60s, [note] {
            note(QStringLiteral("FAIL the application did not quit"));
            QCoreApplication::exit(3);
        });
    });
    return code != 0 ? code : faults != 0 ? 1 : 0;
}

}  // namespace RoadLaunch
