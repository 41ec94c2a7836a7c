#include "RoadIslandGeneral.h"

#include "RoadScene.h"
#include "RoadWalker.h"

#include "foundation/UserDefaults.h"
#include "island/NimboBarIslandAppearanceSettings.h"

#include <QPointer>
#include <QQuickItem>

#include <functional>
#include <utility>

namespace {

namespace S = NimboBarIslandAppearanceSettings;

const QString kPlace = QStringLiteral("island: general");

// The general pane's model, while the pane shows.
QObject* paneModel(RoadWalker& road)
{
    QQuickItem* pane = road.scene().find(QStringLiteral("islandGeneralPane"));
    return pane ? pane->property("model").value<QObject*>() : nullptr;
}

QObject* islandRules(RoadWalker& road)
{
    QQuickItem* pane = road.scene().find(QStringLiteral("islandSettingsPane"));
    return pane ? pane->property("model").value<QObject*>() : nullptr;
}

QString generalRouteNow(RoadWalker& road)
{
    QObject* rules = islandRules(road);
    return rules ? rules->property("route").toString() : QString();
}

// Opens the group "更多通用" unless it is open; false (a fault reported) if it does not.
// Its rows are clicked once it has opened all the way: until then the group cuts off
// the rows below its growing edge, and a row's place is not yet where it will stay.
bool openGroup(RoadWalker& road)
{
    QObject* model = paneModel(road);
    if (model && !model->property("showMoreGeneral").toBool() && !road.clickNamed(QStringLiteral("disclosureHeader")))
        return false;
    const bool opened = RoadScene::waitFor([&] {
        QQuickItem* group = road.scene().find(QStringLiteral("moreGeneralSection"));
        return group && group->property("openness").toDouble() == 1;
    });
    if (!opened) {
        road.fail(QStringLiteral("\"更多通用\" does not open"));
        return false;
    }
    return true;
}

// Chooses the entry titled `title` of the menu of the row named `row`; false (a
// fault reported) if that is not shown after.
bool choose(RoadWalker& road, const char* row, const QString& title)
{
    QQuickItem* menuRow = road.scene().find(QLatin1String(row));
    QQuickItem* button = menuRow ? road.scene().find(QStringLiteral("menuButton"), menuRow) : nullptr;
    if (!button) {
        road.fail(QStringLiteral("no menu button in ") + QLatin1String(row));
        return false;
    }
    const QList<QObject*> before = road.scene().openPopups();
    if (!road.clickAt(button)) {
        road.fail(QStringLiteral("a click on the menu of %1 did not reach the window").arg(QLatin1String(row)));
        return false;
    }
    QPointer<QObject> menu;
    RoadScene::waitFor([&] {
        for (QObject* popup : road.scene().openPopups())
            if (!before.contains(popup))
                menu = popup;
        return !menu.isNull();
    });
    // Its entries are laid out once its opening transition has ended.
    RoadScene::waitFor([&] { return menu && menu->property("opened").toBool(); });
    QQuickItem* entry = nullptr;
    const std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
        if (!entry && item->isVisible() && item->inherits("QQuickMenuItem") && item->property("text").toString() == title)
            entry = item;
        for (QQuickItem* child : item->childItems())
            look(child);
    };
    if (QQuickItem* item = RoadScene::popupItem(menu.data()))
        look(item);
    if (!entry || !road.clickAt(entry)) {
        road.fail(QStringLiteral("the menu of %1 has no entry \"%2\" to click").arg(QLatin1String(row), title));
        if (menu)
            QMetaObject::invokeMethod(menu.data(), "close");
        return false;
    }
    RoadScene::waitFor([&] { return !menu || !menu->property("visible").toBool(); });
    road.scene().settle();
    menuRow = road.scene().find(QLatin1String(row));
    if (!menuRow || menuRow->property("selectionTitle").toString() != title) {
        road.fail(QStringLiteral("%1 does not show \"%2\" once chosen").arg(QLatin1String(row), title));
        return false;
    }
    return true;
}

}  // namespace

namespace RoadIslandGeneral {

void walk(RoadWalker& road)
{
    QObject* model = paneModel(road);
    QObject* rules = islandRules(road);
    if (!model || !rules) {
        road.fail(QStringLiteral("the island tab does not show its general section"));
        return;
    }
    // The switches as they were, by row: the model's property, or the tab's for the sound.
    const std::pair<const char*, const char*> switches[] = {
        {"openAtLoginRow", "openAtLogin"},
        {"showInDockRow", "showInDock"},
        {"islandSoundRow", nullptr},
        {"replyInCompletionCardRow", "replyInCompletionCard"},
        {"suppressForegroundNotificationsRow", "suppressForegroundNotifications"},
    };
    const auto isOn = [&](const std::pair<const char*, const char*>& row) {
        QObject* now = paneModel(road);
        QObject* tab = islandRules(road);
        if (!row.second)
            return tab && tab->property("soundOn").toBool();
        return now && now->property(row.second).toBool();
    };
    QList<bool> before;
    for (const auto& row : switches)
        before << isOn(row);
    const QString display = model->property("displayTitle").toString();
    const QString language = model->property("languageTitle").toString();

    // The group opened first, every control but the links (the group's header is the
    // links' way below) is tried.
    if (!openGroup(road))
        return;
    road.sweep({kPlace, {}, QStringLiteral("islandSectionLoader"),
                {QStringLiteral("linkRow_*"), QStringLiteral("disclosureHeader")}, {}});
    if (!paneModel(road)) {
        road.fail(QStringLiteral("the general section is gone after its controls"));
        return;
    }

    // The island's display: the pointer's screen chosen, and stored; then the one it was.
    if (choose(road, "displayRow", QStringLiteral("鼠标所在屏"))
        && UserDefaults::standard().string(QString::fromLatin1(S::preferredDisplayKey)) != QLatin1String("mouse"))
        road.fail(QStringLiteral("\"鼠标所在屏\" is not stored as the island's display"));
    choose(road, "displayRow", display);
    if (!openGroup(road))
        return;
    choose(road, "languageRow", language);
    for (qsizetype i = 0; i < before.size(); ++i) {
        const auto& row = switches[i];
        if (isOn(row) == before[i])
            continue;
        QQuickItem* item = road.scene().find(QLatin1String(row.first));
        QQuickItem* toggle = item ? road.scene().find(QStringLiteral("rowSwitch"), item) : nullptr;
        if (!toggle || !road.clickAt(toggle) || !RoadScene::waitFor([&] { return isOn(row) == before[i]; }))
            road.fail(QStringLiteral("%1 does not turn back").arg(QLatin1String(row.first)));
    }

    // Each link opens its page, whose back button shows the section again, made anew.
    for (const char* page : {"sound", "display", "agentSessions"}) {
        const QString route = QLatin1String(page);
        if (!openGroup(road) || !road.clickNamed(QStringLiteral("linkRow_") + route))
            return;
        if (!RoadScene::waitFor([&] { return generalRouteNow(road) == route; })) {
            road.fail(QStringLiteral("the link to %1 does not open its page").arg(route));
            return;
        }
        if (!road.clickNamed(QStringLiteral("scaffoldBack")))
            return;
        const bool back = RoadScene::waitFor([&] { return generalRouteNow(road) == QLatin1String("root") && paneModel(road); });
        if (!back || islandRules(road)->property("configSection").toString() != QLatin1String("general")) {
            road.fail(QStringLiteral("back from %1 does not show the general section").arg(route));
            return;
        }
        if (paneModel(road)->property("showMoreGeneral").toBool())
            road.fail(QStringLiteral("back from %1, \"更多通用\" is still open").arg(route));
    }
}

}  // namespace RoadIslandGeneral
