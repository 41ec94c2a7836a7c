#include "RoadIsland.h"

#include "RoadInput.h"
#include "RoadScene.h"

#include "island/NimboBarController.h"
#include "notch/Corvane.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

namespace {

using namespace std::chrono_literals;

class ReleaseCount final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

RoadIsland::RoadIsland(RoadScene& scene, RoadInput& hands) : m_scene(scene), m_hands(hands) {}

Corvane* RoadIsland::notch() { return NimboBarController::shared().notch(); }

QString RoadIsland::expand(QPoint rest)
{
    Corvane* island = notch();
    if (!island)
        return QStringLiteral("the island is not running");
    NimboBarController& controller = NimboBarController::shared();
    m_hands.moveTo(rest);
    RoadScene::waitFor([&] { return !controller.isExpandHoverActive(); }, 2s);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    m_hands.moveTo(QPoint(screen.center().x(), screen.top() + 4));
    if (!RoadScene::waitFor([&] { return island->state() == CorvaneState::Expanded; }))
        return QStringLiteral("the pointer at the top centre does not expand the island");
    RoadScene::waitFor([] { return false; }, 800ms);  // the panel's transition
    return {};
}

QString RoadIsland::click(const QString& name)
{
    Corvane* island = notch();
    // The panel may rebuild its content while the pointer travels: past this point only
    // its window, held weakly, and the point are used.
    QPointer<QQuickItem> control = island ? m_scene.find(name, island->expandedContent()) : nullptr;
    if (!control || !control->isVisible() || !control->window())
        return QStringLiteral("the island's ") + name + QStringLiteral(" does not show");
    QPointer<QQuickWindow> window = control->window();
    ReleaseCount releases;
    window->installEventFilter(&releases);
    const QPoint at = window->mapToGlobal(control->mapToScene(control->boundingRect().center())).toPoint();
    m_hands.moveTo(at);
    RoadScene::waitFor([&] { return QCursor::pos() == at; }, 2s);
    // A window the last key raised gives way to the island within a few turns.
    if (!RoadScene::waitFor([&] { return window && m_hands.isTopmostAt(at, window->winId()); }, 2s))
        return QStringLiteral("the island's ") + name + QStringLiteral(" is under another window");
    m_hands.pressLeft();
    m_hands.releaseLeft();
    if (!RoadScene::waitFor([&] { return releases.count > 0; }))
        return QStringLiteral("a click on the island's ") + name + QStringLiteral(" does not reach it");
    RoadScene::waitFor([] { return false; }, 100ms);
    if (window)
        window->removeEventFilter(&releases);
    return {};
}
