#include "RoadKeyboardWalk.h"

#include "RoadInput.h"
#include "RoadScene.h"
#include "RoadWalker.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <algorithm>

#include <X11/keysym.h>

namespace RoadKeyboardWalk {

namespace {

// The window's regions in layout order; a stop belongs to the first that holds it.
const QStringList kRegions{QStringLiteral("studioTopBar"), QStringLiteral("studioCanvasPane"),
                           QStringLiteral("studioInspectorPane"), QStringLiteral("studioStatusBar")};

int regionOf(QQuickItem* item)
{
    for (QQuickItem* up = item; up; up = up->parentItem())
        if (const qsizetype index = kRegions.indexOf(up->objectName()); index >= 0)
            return int(index);
    return -1;
}

// Whether the item, or the control it belongs to, draws its focus ring now: an item
// named "focusRing" shown, of some size and not transparent, among its children.
bool showsRing(QQuickItem* item)
{
    const auto ringIn = [](QQuickItem* control) {
        for (QQuickItem* child : control->childItems())
            if (child->objectName() == QLatin1String("focusRing") && child->isVisible() && child->opacity() > 0.5
                && child->width() > 0 && child->height() > 0)
                return true;
        return false;
    };
    // The focus can sit in an inner item of a control (a text field's editor).
    int depth = 0;
    for (QQuickItem* up = item; up && depth < 3; up = up->parentItem(), ++depth)
        if (ringIn(up))
            return true;
    return false;
}

// Whether the item lies whole inside the window and inside every clipping item above
// it (a scrolled inspector): a ring outside is drawn where nobody sees it.
bool insideView(QQuickItem* item)
{
    const QRectF shown = item->mapRectToScene(item->boundingRect()).adjusted(1, 1, -1, -1);
    if (!item->window() || !QRectF(QPointF(), item->window()->size()).contains(shown))
        return false;
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
        if (up->clip() && !up->mapRectToScene(up->boundingRect()).contains(shown))
            return false;
    return true;
}

}  // namespace

void walk(RoadWalker& road)
{
    RoadScene& scene = road.scene();
    QQuickWindow& window = scene.window();
    if (!scene.activate()) {
        road.fail(QStringLiteral("the window does not take the keyboard's focus"));
        return;
    }
    // The first key's inspector, the richest page, as a user starts.
    if (!road.clickNamed(QStringLiteral("partTab_key1")))
        return;
    // The hands leave the pointer: nothing is hovered while the keys walk.
    road.input().moveTo(scene.restPoint());
    scene.settle();

    // Round from wherever the click left the focus, until it comes back.
    QList<QQuickItem*> stops;
    for (int presses = 0; presses < 80; ++presses) {
        QQuickItem* before = window.activeFocusItem();
        road.input().tapKey(XK_Tab);
        // The key goes through the display server: the focus moves once it arrives.
        RoadScene::waitFor([&] { return window.activeFocusItem() != before; }, std::chrono::seconds(3));
        scene.settle();
        QQuickItem* stop = window.activeFocusItem();
        if (!stop || stop == window.contentItem())
            continue;
        if (!stops.isEmpty() && stop == stops.first())
            break;
        if (stops.contains(stop)) {
            road.fail(QStringLiteral("Tab comes back to %1 before the first stop").arg(RoadScene::nameOf(stop)));
            break;
        }
        stops.append(stop);
        if (!showsRing(stop))
            road.fail(QStringLiteral("Tab stop %1 draws no focus ring").arg(RoadScene::nameOf(stop)));
        else if (!insideView(stop))
            road.fail(QStringLiteral("Tab stop %1 lies outside the view, its ring unseen").arg(RoadScene::nameOf(stop)));
    }
    // The round read from the window's first stop, the top bar's first, follows the layout.
    const auto first = std::find_if(stops.begin(), stops.end(), [&](QQuickItem* stop) { return regionOf(stop) == 0; });
    if (first == stops.end()) {
        road.fail(QStringLiteral("no Tab stop in the top bar"));
    } else {
        std::rotate(stops.begin(), first, stops.end());
        int lastRegion = 0;
        for (QQuickItem* stop : std::as_const(stops)) {
            const int region = regionOf(stop);
            if (region < 0)
                continue;
            if (region < lastRegion)
                road.fail(QStringLiteral("Tab stop %1 in the %2 comes after the %3")
                              .arg(RoadScene::nameOf(stop), kRegions[region], kRegions[lastRegion]));
            lastRegion = std::max(lastRegion, region);
        }
    }
    if (stops.size() < 4)
        road.fail(QStringLiteral("only %1 Tab stops").arg(stops.size()));
    QStringList names;
    for (QQuickItem* stop : std::as_const(stops))
        names << RoadScene::nameOf(stop);
    RoadWalker::note(QStringLiteral("keyboard walk: %1 Tab stops: %2").arg(stops.size()).arg(names.join(QStringLiteral(", "))));
    // Shift+Tab walks back to the stop before.
    if (stops.size() >= 2) {
        QQuickItem* here = window.activeFocusItem();
        const qsizetype at = stops.indexOf(here);
        road.input().tapKey(XK_Tab, {XK_Shift_L});
        RoadScene::waitFor([&] { return window.activeFocusItem() != here; }, std::chrono::seconds(3));
        scene.settle();
        if (at >= 0 && window.activeFocusItem() != stops[(at + stops.size() - 1) % stops.size()])
            road.fail(QStringLiteral("Shift+Tab from %1 does not go back one stop").arg(RoadScene::nameOf(here)));
    }
    window.contentItem()->forceActiveFocus();
    scene.settle();
}

}  // namespace RoadKeyboardWalk
