#include "RoadIsland.h"

#include "RoadInput.h"
#include "RoadScene.h"

#include "island/NimboBarController.h"
#include "notch/Corvane.h"
#include "notch/CorvanePanel.h"

#include <QCursor>
#include <QMouseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace {

using namespace std::chrono_literals;

// A press aimed at a control that has moved on since it was aimed at (the panel still
// coming in, the strip laid out anew as a value changed: slow on a loaded machine)
// would land beside it: the window never sees that press, nor its release.
class IslandAimedClicks final : public QObject {
public:
    explicit IslandAimedClicks(QQuickItem* aim) : m_aim(aim) {}
    int releases = 0;
    int missed = 0;
    // The presses that follow go through wherever they land.
    void stopAiming() { m_aim = nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (m_aim && !RoadScene::isUnder(m_aim, static_cast<QMouseEvent*>(event)->position())) {
                ++missed;
                m_holding = true;
            }
            if (m_holding)
                return true;
            break;
        case QEvent::MouseButtonDblClick:
            if (m_holding)
                return true;
            break;
        case QEvent::MouseButtonRelease:
            ++releases;
            if (std::exchange(m_holding, false))
                return true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QQuickItem> m_aim;
    bool m_holding = false;
};

// Until the window has drawn a frame that follows what happened so far.
bool drawIslandFrame(QQuickWindow* window)
{
    const QPointer<QQuickWindow> watched(window);
    const auto frames = std::make_shared<std::atomic<int>>(0);
    const QMetaObject::Connection counting = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; }, Qt::DirectConnection);
    // The frame in flight may predate what just happened: the one after it does not.
    const bool drawn = RoadScene::waitFor([&] {
        if (watched && *frames < 2)
            watched->update();
        return !watched || *frames >= 2;
    });
    QObject::disconnect(counting);
    return drawn && watched;
}

// Where the item shows on the screen and how opaque it is.
struct IslandPose {
    QRectF rect;
    qreal opacity = 1;
    bool operator==(const IslandPose&) const = default;
};

IslandPose islandPoseOf(QQuickItem* item)
{
    IslandPose pose;
    const QRectF inScene = item->mapRectToScene(item->boundingRect());
    pose.rect = QRectF(item->window() ? item->window()->mapToGlobal(inScene.topLeft()) : inScene.topLeft(), inScene.size());
    for (QQuickItem* at = item; at; at = at->parentItem())
        pose.opacity *= at->opacity();
    return pose;
}

// Until the item stays as it is over a frame its window drew (the panel still comes in,
// a layout moves it on); false when it is gone or still moving after 60 frames.
bool restsInItsWindow(QQuickItem* item)
{
    const QPointer<QQuickItem> watched(item);
    for (int frame = 0; frame < 60 && watched && watched->window(); ++frame) {
        const IslandPose before = islandPoseOf(watched);
        if (!drawIslandFrame(watched->window()))
            return false;
        if (watched && islandPoseOf(watched) == before)
            return true;
    }
    return false;
}

QPoint islandCenter(QQuickItem* item)
{
    return item->window()->mapToGlobal(item->mapToScene(item->boundingRect().center())).toPoint();
}

// Whether a press at the item's centre falls on it: inside every clip above it, and
// inside the shape its panel gives the pointer, which grows on a spring of its own
// after the content has come to rest.
bool takesPressAtCenter(QQuickItem* item)
{
    const QPointF center = item->mapToScene(item->boundingRect().center());
    if (!RoadScene::isUnder(item, center))
        return false;
    const auto* panel = qobject_cast<CorvanePanel*>(item->window());
    return !panel || panel->drawnRegion().contains((center * panel->devicePixelRatio()).toPoint());
}

// Presses held back before the last one goes through wherever it lands.
constexpr int kIslandAimsPerClick = 4;

}  // namespace

RoadIsland::RoadIsland(RoadScene& scene, RoadInput& hands) : m_scene(scene), m_hands(hands) {}

Corvane* RoadIsland::notch() { return NimboBarController::shared().notch(); }

QString RoadIsland::restingTexts()
{
    Corvane* island = notch();
    QQuickItem* resting = island ? island->compactLeadingContent() : nullptr;
    QStringList texts;
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        if (const QVariant text = item->property("text"); text.isValid())
            texts << text.toString();
        for (QQuickItem* child : item->childItems())
            collect(child);
    };
    if (resting)
        collect(resting);
    return texts.join(QLatin1Char(' '));
}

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
    // The panel comes in on a spring.
    if (QQuickItem* panel = island->expandedContent(); panel && !restsInItsWindow(panel))
        return QStringLiteral("the expanded island's panel does not come to rest");
    return {};
}

QString RoadIsland::click(const QString& name)
{
    Corvane* island = notch();
    // The panel may rebuild its content while the pointer travels: past this point the
    // control and its window are held weakly.
    // Its panel may still be coming in (or built again) just after it expanded.
    QPointer<QQuickItem> control;
    RoadScene::waitFor([&] {
        control = island ? m_scene.find(name, island->expandedContent()) : nullptr;
        return control && control->isVisible() && control->window();
    }, 5s);
    if (!control || !control->isVisible() || !control->window())
        return QStringLiteral("the island's ") + name + QStringLiteral(" does not show");
    QPointer<QQuickWindow> window = control->window();
    IslandAimedClicks clicks(control);
    window->installEventFilter(&clicks);
    const auto done = [&](QString fault) {
        if (window)
            window->removeEventFilter(&clicks);
        return fault;
    };
    for (int aim = 1;; ++aim) {
        restsInItsWindow(control);
        if (!RoadScene::waitFor([&] { return !control || !window || takesPressAtCenter(control); }))
            return done(QStringLiteral("the island's ") + name + QStringLiteral(" lies outside the island's shape"));
        if (!control || !window)
            return done(QStringLiteral("the island's ") + name + QStringLiteral(" went away before the click"));
        const QPoint at = islandCenter(control);
        m_hands.moveTo(at);
        RoadScene::waitFor([&] { return QCursor::pos() == at; }, 2s);
        // The press goes to the window the server has under the pointer: the island once
        // its new shape has reached the server, and a window the last key raised has given
        // way to it (within a few turns).
        if (!RoadScene::waitFor([&] { return window && m_hands.windowUnderPointer() == window->winId(); }, 2s))
            return done(QStringLiteral("the island's ") + name + QStringLiteral(" does not take the pointer (")
                        + (window && m_hands.isTopmostAt(at, window->winId()) ? QStringLiteral("outside its shape")
                                                                              : QStringLiteral("under another window"))
                        + QLatin1Char(')'));
        if (aim == kIslandAimsPerClick)
            clicks.stopAiming();
        const int releases = clicks.releases;
        const int missed = clicks.missed;
        m_hands.pressLeft();
        m_hands.releaseLeft();
        if (!RoadScene::waitFor([&] { return clicks.releases > releases; }))
            return done(QStringLiteral("a click on the island's ") + name + QStringLiteral(" does not reach it"));
        if (clicks.missed == missed)
            break;
    }
    // What the click changed is laid out and drawn.
    if (window)
        drawIslandFrame(window);
    return done({});
}
