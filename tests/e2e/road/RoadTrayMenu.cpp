#include "RoadTrayMenu.h"

#include "RoadInput.h"
#include "RoadMessageBoxLog.h"
#include "RoadScene.h"
#include "RoadWalker.h"

#include "studio/QivletStudioViewModel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QQuickWindow>
#include <QWindow>

#include <algorithm>

using namespace std::chrono_literals;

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

void quitAsksWhileUnwritten(RoadWalker& road, const QString& how, const std::function<bool()>& quit)
{
    auto* studio = qobject_cast<QivletStudioViewModel*>(road.scene().window().property("studio").value<QObject*>());
    if (!studio) {
        road.fail(how + QStringLiteral(": no studio to change"));
        return;
    }
    const QivletStudioDraft before = studio->studioDraft();
    QivletStudioDraft changed = before;
    QivletModeDraft mode = changed.draft(QivletModeSlot::mode3);
    QivletKeyDraft key = mode.key(QivletKeyRole::submit);
    key.description += QStringLiteral("Q");
    mode.updateKey(key);
    changed.updateMode(mode);
    studio->setStudioDraft(changed);
    // The walker answers each message box with its cancel; what they asked is kept here.
    RoadMessageBoxLog boxes;
    QCoreApplication::instance()->installEventFilter(&boxes);
    const auto quitAsked = [&] { return !boxes.asked.filter(QStringLiteral("退出 Qivlet Studio？")).isEmpty(); };
    if (quit() && !RoadScene::waitFor(quitAsked, 5s))
        road.fail(how + QStringLiteral(" with a change not yet written asks nothing"));
    else if (quitAsked() && boxes.asked.filter(QStringLiteral("项更改没有写入键盘（")).isEmpty())
        road.fail(how + QStringLiteral("'s question does not name the changes: ") + boxes.asked.join(QStringLiteral(" / ")));
    QCoreApplication::instance()->removeEventFilter(&boxes);
    RoadScene::waitFor([] {
        const QWidgetList widgets = QApplication::topLevelWidgets();
        return std::none_of(widgets.begin(), widgets.end(),
                            [](QWidget* w) { return qobject_cast<QMessageBox*>(w) && w->isVisible(); });
    });
    studio->setStudioDraft(before);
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
    QAction* quit = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("退出 Qivlet Studio"))
            quit = action;
    if (!quit)
        road.fail(QStringLiteral("the status menu has no \"退出 Qivlet Studio\""));
    else
        quitAsksWhileUnwritten(road, QStringLiteral("the status menu's quit"),
                               [&] { return popUp(road, *menu) && choose(road, *menu, quit); });
    // The window closed as its title bar closes it: the program stays, with its menu.
    road.scene().window().close();
    if (!RoadScene::waitFor([&] { return !road.scene().window().isVisible(); }))
        road.fail(QStringLiteral("the main window does not close"));
    reopenMainWindow(road);
}

}  // namespace RoadTrayMenu
