/*
 * Walks two settings places of the notch island through clicks on named items, then reads the
 * outcome from the "model" objects their panes expose. Both walks sweep the controls first, which
 * leaves switches, delay and module order disturbed, then restore them and check the result. The
 * section walk starts and, when nothing fails, ends on the tab's root route; the library walk
 * needs the library page already showing and ends by going back to root. Faults go to the walker,
 * and a step whose successors depend on it returns early.
 */
#include "RoadIslandExpanded.h"

#include "RoadPlace.h"
#include "RoadScene.h"
#include "RoadWalker.h"

#include "island/NimboBarExpandedModule.h"
#include "island/NimboBarIslandAppearanceSettings.h"

#include <QQuickItem>

namespace {

using namespace std::chrono_literals;

// Gives an empty string while the pane is not found, so a wait comparing it with a route just
// keeps polling.
QString routeNow(RoadWalker& road)
{
    QQuickItem* pane = road.scene().find(QStringLiteral("islandSettingsPane"));
    return pane ? pane->property("route").toString() : QString();
}

// Clicks `control` and waits for the island tab's route to become `route`.
bool leadsTo(RoadWalker& road, const QString& control, const QString& route)
{
    if (!road.clickNamed(control))
        return false;
    if (RoadScene::waitFor([&] { return routeNow(road) == route; }))
        return true;
    road.fail(control + QStringLiteral(" does not lead to the island's ") + route);
    return false;
}

// Null both when the pane is not found and when its "model" holds no object, so callers need a
// single check.
QObject* modelOf(RoadWalker& road, const char* page)
{
    QQuickItem* item = road.scene().find(QLatin1String(page));
    return item ? item->property("model").value<QObject*>() : nullptr;
}

// Reads the list afresh on each call and keeps its row order, so an index in the result is the
// module's present place.
QStringList enabledModules(QObject* library)
{
    QStringList modules;
    for (const QVariant& row : library->property("enabledModules").toList())
        modules << row.toMap().value(QStringLiteral("module")).toString();
    return modules;
}

}  // namespace

namespace RoadIslandExpanded {

void behaviourSection(RoadWalker& road)
{
    const QString name = QStringLiteral("island: expanded island");
    // Taken before the sweep, whose click on the slider changes it.
    const qint64 delay = NimboBarIslandAppearanceSettings::hoverExpandDelayMs();
    road.sweep({name, {}, QStringLiteral("islandSectionLoader"),
                {QStringLiteral("componentLibraryRow"), QStringLiteral("displayLinkRow")}, {}});
    QObject* rules = modelOf(road, "islandBehaviorConfigPane");
    if (!rules) {
        road.fail(QStringLiteral("the expanded-island section is gone after its controls"));
        return;
    }
    // The sweep may have left the group open or closed, so the header is clicked only when the
    // model says closed.
    if (!rules->property("showMoreInteraction").toBool() && !road.clickNamed(QStringLiteral("disclosureHeader")))
        return;
    if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("displayLinkRow")) != nullptr; })) {
        road.fail(QStringLiteral("\"交互与更多\" does not open"));
        return;
    }
    for (const char* row : {"hoverExpandSwitchRow", "autoCollapseSwitchRow", "hapticFeedbackSwitchRow"}) {
        QQuickItem* item = road.scene().find(QLatin1String(row));
        // Looked for inside its row, because the rows share the name "rowSwitch".
        QQuickItem* toggle = item ? road.scene().find(QStringLiteral("rowSwitch"), item) : nullptr;
        if (!toggle) {
            road.fail(QStringLiteral("the expanded-island section has no switch in ") + QLatin1String(row));
            return;
        }
        if (!toggle->property("checked").toBool())
            road.tryControl(toggle);
    }
    // The delay the slider's click left, back as it was.
    rules->setProperty("hoverExpandDelayMs", double(delay));
    // The delay is read from the settings, not from the model just written, so a write that never
    // reaches them shows up.
    const bool back = rules->property("hoverExpandEnabled").toBool() && rules->property("autoCollapseOnLeave").toBool()
                      && rules->property("hapticFeedbackEnabled").toBool()
                      && NimboBarIslandAppearanceSettings::hoverExpandDelayMs() == delay;
    if (!back)
        road.fail(QStringLiteral("the expanded-island section does not turn back its switches and delay"));

    const QString root = QStringLiteral("root");
    const QString backButton = QStringLiteral("scaffoldBack");
    // The order matters: the back button is tried only once the display page has opened, and the
    // next link needs the root route again.
    if (!leadsTo(road, QStringLiteral("displayLinkRow"), QStringLiteral("display")) || !leadsTo(road, backButton, root))
        return;
    if (leadsTo(road, QStringLiteral("componentLibraryRow"), QStringLiteral("componentLibrary")))
        leadsTo(road, backButton, root);
}

void componentLibrary(RoadWalker& road)
{
    const QString name = QStringLiteral("island: component library");
    QObject* library = modelOf(road, "componentLibraryPane");
    if (!library) {
        road.fail(QStringLiteral("the component library does not show"));
        return;
    }
    // Its tip, when it shows, would lie over the rows.
    QQuickItem* pane = road.scene().find(QStringLiteral("componentLibraryPane"));
    QQuickItem* dismiss = nullptr;
    // The tip may not appear at all; after one second the walk goes on without a fault.
    if (RoadScene::waitFor([&] { return (dismiss = road.scene().find(QStringLiteral("dismissButton"), pane)) != nullptr; }, 1s))
        road.tryControl(dismiss);
    // The module buttons lead to the key pad and pet pages, places of their own.
    road.sweep({name, {}, QStringLiteral("islandPageLoader"),
                {QStringLiteral("scaffoldBack"), QStringLiteral("moduleButton_*"), QStringLiteral("featureCoachTipBubble")}, {}});

    // Fetched again because the sweep may have replaced the pane, leaving the earlier pointer
    // stale.
    library = modelOf(road, "componentLibraryPane");
    if (!library) {
        road.fail(QStringLiteral("the component library is gone after its controls"));
        return;
    }
    // Each module on again, then each moved up to its place.
    for (const QVariant& row : library->property("disabledModules").toList()) {
        const QString module = row.toMap().value(QStringLiteral("module")).toString();
        QQuickItem* entry = road.scene().find(QStringLiteral("disabledModule_") + module);
        QQuickItem* toggle = entry ? road.scene().find(QStringLiteral("moduleSwitch"), entry) : nullptr;
        if (!toggle) {
            road.fail(QStringLiteral("the disabled module ") + module + QStringLiteral(" has no switch"));
            return;
        }
        road.tryControl(toggle);
    }
    QStringList order;
    for (const NimboBarExpandedModule module : NimboBarExpandedModules::defaultEnabledOrder())
        order << RawValues::rawValue(module);
    // Places are settled from the front. With the order A, B, C and C, A, B shown, A moves up once
    // (A, C, B), then B once (A, B, C), and C already sits at 2. Moving a module up to its place
    // passes only later ones, so settled places stay put.
    for (int place = 0; place < order.size(); ++place) {
        // A module missing from the list has index -1, which skips the loop; the comparison of the
        // whole lists below reports it.
        while (enabledModules(library).indexOf(order[place]) > place) {
            QQuickItem* entry = road.scene().find(QStringLiteral("enabledModule_") + order[place]);
            QQuickItem* up = entry ? road.scene().find(QStringLiteral("moveUp"), entry) : nullptr;
            const qsizetype before = enabledModules(library).indexOf(order[place]);
            if (up)
                road.tryControl(up);
            // Requiring a step of exactly one place also guarantees that the loop ends.
            if (!up || enabledModules(library).indexOf(order[place]) != before - 1) {
                road.fail(QStringLiteral("the up arrow of ") + order[place] + QStringLiteral(" does not move it up"));
                return;
            }
        }
    }
    if (enabledModules(library) != order)
        road.fail(QStringLiteral("the component library does not put the modules back: ") + enabledModules(library).join(u','));
    leadsTo(road, QStringLiteral("scaffoldBack"), QStringLiteral("root"));
}

}  // namespace RoadIslandExpanded
