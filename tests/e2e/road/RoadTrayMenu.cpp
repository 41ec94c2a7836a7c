#include "RoadTrayMenu.h"

#include "RoadInput.h"
#include "RoadScene.h"
#include "RoadWalker.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWindow>

namespace {

QMenu* trayMenu()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->title() == QLatin1String("Qivlet"))
            return menu;
    return nullptr;
}

bool popUp(RoadWalker& road, QMenu& menu)
{
    menu.popup(road.scene().window().mapToGlobal(QPoint(80, 80)));
    if (RoadScene::waitFor([&] { return menu.isVisible() && menu.windowHandle() && menu.windowHandle()->isExposed(); }))
        return true;
    road.fail(QStringLiteral("the status menu does not show"));
    return false;
}

bool closed(QMenu& menu)
{
    return RoadScene::waitFor([&] { return !menu.isVisible(); });
}

// Clicks the entry through the display: the pointer moves onto it, then presses.
bool choose(RoadWalker& road, QMenu& menu, QAction* action)
{
    road.input().moveTo(menu.mapToGlobal(menu.actionGeometry(action).center()));
    if (!RoadScene::waitFor([&] { return menu.activeAction() == action; })) {
        road.fail(QStringLiteral("the status menu's \"%1\" is not reached by the pointer").arg(action->text()));
        return false;
    }
    road.input().pressLeft();
    road.input().releaseLeft();
    if (closed(menu))
        return true;
    road.fail(QStringLiteral("the status menu stays open after \"%1\"").arg(action->text()));
    menu.close();
    return false;
}

bool isShown(RoadWalker& road)
{
    QQuickWindow& window = road.scene().window();
    return window.isVisible() && window.isExposed();
}

}  // namespace

namespace RoadTrayMenu {

bool reopenMainWindow(RoadWalker& road)
{
    QMenu* menu = trayMenu();
    QAction* reopen = nullptr;
    for (QAction* action : menu ? menu->actions() : QList<QAction*>())
        if (action->text() == QStringLiteral("打开主窗口"))
            reopen = action;
    if (!reopen)
        road.fail(QStringLiteral("the status menu has no \"打开主窗口\""));
    if (reopen && popUp(road, *menu) && choose(road, *menu, reopen) && RoadScene::waitFor([&] { return isShown(road); })) {
        road.scene().activate();
        road.scene().settle();
        return true;
    }
    road.fail(QStringLiteral("\"打开主窗口\" leaves the main window hidden"));
    // The rest of the road needs the window.
    road.scene().window().show();
    RoadScene::waitFor([&] { return isShown(road); });
    road.scene().activate();
    return false;
}

void walk(RoadWalker& road)
{
    QMenu* menu = trayMenu();
    if (!menu) {
        road.fail(QStringLiteral("no status menu"));
        return;
    }
    if (!popUp(road, *menu))
        return;
    road.input().tapEscape();
    if (!closed(*menu)) {
        road.fail(QStringLiteral("the status menu stays open on Escape"));
        menu->close();
    }
    // The window closed as its title bar closes it: the program stays, with its menu.
    road.scene().window().close();
    if (!RoadScene::waitFor([&] { return !road.scene().window().isVisible(); }))
        road.fail(QStringLiteral("the main window does not close"));
    reopenMainWindow(road);
}

}  // namespace RoadTrayMenu
