#include "RoadPlaces.h"

#include "RoadAgentPlaces.h"
#include "RoadDiagnostics.h"
#include "RoadHelpTopics.h"
#include "RoadInput.h"
#include "RoadIslandExpanded.h"
#include "RoadIsland.h"
#include "RoadIslandGeneral.h"
#include "RoadKeyboardWalk.h"
#include "RoadMessageBoxLog.h"
#include "RoadScene.h"
#include "RoadTrayMenu.h"
#include "RoadWalker.h"

#include "app/island/NimboBarIslandSoundSettings.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarController.h"
#include "island/NimboBarFocusTimerStore.h"
#include "navigation/NavigationNotifications.h"
#include "navigation/StudioNavigationRouter.h"
#include "navigation/UnifiedOnboardingStorage.h"
#include "notch/Corvane.h"
#include "plugins/PluginManager.h"
#include "plugins/PluginRuntime.h"
#include "studio/QivletStudioViewModel.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

using namespace std::chrono_literals;

// The clicks to a sidebar tab and on from there. A tab already selected keeps a page
// laid over it (my devices, the plug-in market): the route comes from another tab.
QStringList viaTab(const char* tab, QStringList rest = {})
{
    const QString name = QStringLiteral("tabRow_") + QLatin1String(tab);
    const QString other = name == QLatin1String("tabRow_hardware") ? QStringLiteral("tabRow_agent") : QStringLiteral("tabRow_hardware");
    return QStringList{other, name} + rest;
}

// The part tabs shown now, in their order.
QStringList partTabs(RoadWalker& road)
{
    QStringList names;
    QQuickItem* bar = road.scene().find(QStringLiteral("partTabBar"));
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (item->isVisible() && item->objectName().startsWith(QLatin1String("partTab_")))
            names.append(item->objectName());
        for (QQuickItem* child : item->childItems())
            collect(child);
    };
    if (bar)
        collect(bar);
    return names;
}

// A cyclic order of 0..k-1 in which every ordered pair (i, j), i == j too, follows
// once: a de Bruijn sequence of order 2.
QList<int> everyPairOnce(int k)
{
    QList<int> sequence;
    QList<int> a(2 * k + 1, 0);
    const std::function<void(int, int)> build = [&](int t, int p) {
        if (t > 2) {
            if (2 % p == 0)
                for (int i = 1; i <= p; ++i)
                    sequence.append(a[i]);
            return;
        }
        a[t] = a[t - p];
        build(t + 1, p);
        for (int j = a[t - p] + 1; j < k; ++j) {
            a[t] = j;
            build(t + 1, t);
        }
    };
    build(1, 1);
    return sequence;
}

// Every transition from one part tab to another (and to itself), each selecting its part.
void everyPartTransition(RoadWalker& road)
{
    const QStringList tabs = partTabs(road);
    if (tabs.isEmpty()) {
        road.fail(QStringLiteral("no part tabs"));
        return;
    }
    QList<int> order = everyPairOnce(int(tabs.size()));
    order.append(order.first());
    for (const int index : order) {
        const QString& tab = tabs[index];
        if (!road.clickNamed(tab))
            return;
        const auto selected = [&] {
            QQuickItem* item = road.scene().find(tab);
            return item && item->property("isSelected").toBool();
        };
        // An alert that opened by itself just then (the end of a write) took the click.
        if (!selected() && !road.scene().openPopups().isEmpty() && !road.clickNamed(tab))
            return;
        if (!selected())
            road.fail(tab + QStringLiteral(" is not selected after its click"));
    }
}

// Each mode (the embedded studio's mode segments), and in each every part.
void everyMode(RoadWalker& road)
{
    for (const int mode : {0, 1, 2, 3, 0}) {
        if (!road.clickNamed(QStringLiteral("modeSegment_%1").arg(mode)))
            return;
        for (const QString& part : partTabs(road))
            road.clickNamed(part);
    }
}

// Why the studio's controls that need the keyboard (the write bar, the light preview)
// cannot be judged yet: once it has the keyboard it shows them enabled for a moment,
// until it has read the keyboard and started what it writes by itself (the default
// animations), which then holds them disabled. Empty once it has read the keyboard.
QString studioKeyboardUnsettled(RoadWalker& road)
{
    QObject* studio = road.scene().window().property("studio").value<QObject*>();
    if (!studio)
        return QStringLiteral("the window has no studio");
    const QString line = QStringLiteral(" (its status line: %1)").arg(studio->property("syncStatusMessage").toString());
    if (!studio->property("isLinkConnected").toBool())
        return QStringLiteral("the studio does not have the keyboard") + line;
    if (!studio->property("oledAutoSyncDoneForConnection").toBool())
        return QStringLiteral("the studio has not read the keyboard's pictures") + line;
    return {};
}

// A studio inspector's place, reached by `route`: its sweep waits for the studio to have read
// the keyboard; the part tabs lead to the other inspectors, each a place of its own.
RoadPlace studioInspector(const QString& name, QStringList route)
{
    RoadPlace place{name, std::move(route), QStringLiteral("studioInspectorPane"), {QStringLiteral("partTabBar")}, {}};
    place.notReady = studioKeyboardUnsettled;
    return place;
}

// The first generation's studio (a developer setting; no control leads there):
// its own light-bar and lever inspectors, and its part transitions.
void firstGeneration(RoadWalker& road)
{
    UserDefaults& defaults = UserDefaults::standard();
    const QString key = QString::fromLatin1(QivletStudioViewModel::kPreviewGenerationKey);
    defaults.setString(key, QStringLiteral("zv1"));
    if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("partTab_toggleSwitch")) != nullptr; })) {
        road.fail(QStringLiteral("the first generation's lever tab does not show"));
    } else {
        everyPartTransition(road);
        for (const char* part : {"lightBar", "toggleSwitch"}) {
            const RoadPlace inspector = studioInspector(QStringLiteral("first generation: %1").arg(QLatin1String(part)),
                                                        viaTab("hardware", {QStringLiteral("partTab_") + QLatin1String(part)}));
            road.go(inspector);
            road.sweep(inspector);
        }
    }
    defaults.remove(key);
    RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("partTab_magneticPort")) != nullptr; });
}

// The first-run onboarding, laid over the window of a fresh home until it ends: each
// step by the stepper, by the primary button and by Back, short of its end.
void onboardingSteps(RoadWalker& road)
{
    const QStringList clicks{"onboardingStepTab_3", "onboardingStepTab_2", "onboardingStepTab_1",
                             "onboardingStepTab_0", "onboardingPrimaryButton", "onboardingPrimaryButton",
                             "onboardingPrimaryButton", "onboardingBackButton", "onboardingBackButton",
                             "onboardingBackButton"};
    for (const QString& name : clicks)
        if (!road.clickNamed(name))
            return;
}

// The try-input step's box holds the keyboard focus as soon as the step shows.
void tryInputFocus(RoadWalker& road)
{
    const auto focused = [&] {
        QQuickItem* field = road.scene().find(QStringLiteral("tryInputField"));
        return field && field->hasActiveFocus();
    };
    if (!RoadScene::waitFor(focused)) {
        QQuickItem* holder = road.scene().window().activeFocusItem();
        road.fail(QStringLiteral("the try-input box does not hold the focus (%1 does)")
                      .arg(holder ? RoadScene::nameOf(holder) : QStringLiteral("nothing")));
    }
}

RoadPlace onboardingStep(const char* name, int step, std::function<void(RoadWalker&)> steps = {})
{
    return {QStringLiteral("onboarding: ") + QLatin1String(name), {QStringLiteral("onboardingStepTab_%1").arg(step)},
            QStringLiteral("stepPanelLoader"), {}, std::move(steps)};
}

// Ends the onboarding by `control` from the step it shows, as a user does (the
// primary button on the try-input step, or Skip); the workspace is then the user's.
void endOnboarding(RoadWalker& road, const QString& control)
{
    if (!road.scene().find(QStringLiteral("unifiedOnboardingView"))) {
        road.fail(QStringLiteral("the onboarding does not show"));
        return;
    }
    if (control == QLatin1String("onboardingPrimaryButton") && !road.clickNamed(QStringLiteral("onboardingStepTab_3")))
        return;
    if (!road.clickNamed(control))
        return;
    if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("onboardingOverlay")) == nullptr; }))
        road.fail(QStringLiteral("the onboarding stays over the workspace after ") + control);
}

// The standalone status bar's 新手引导 brings the onboarding back over the studio; Skip ends it.
void standaloneOnboardingReplay(RoadWalker& road)
{
    if (!road.clickNamed(QStringLiteral("statusButton_onboarding")))
        return;
    if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("unifiedOnboardingView")) != nullptr; }))
        road.fail(QStringLiteral("\"新手引导\" does not bring the onboarding back"));
    else
        endOnboarding(road, QStringLiteral("onboardingSkipButton"));
}

void replayAndSkip(RoadWalker& road)
{
    UnifiedOnboardingStorage::resetForReplay();
    if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("unifiedOnboardingView")) != nullptr; }))
        road.fail(QStringLiteral("a replay does not bring the onboarding back"));
    else
        endOnboarding(road, QStringLiteral("onboardingSkipButton"));
}

// The user centre's pages without controls of their own, each from the sidebar's
// user card: each shows its cards.
void userCentrePages(RoadWalker& road)
{
    const std::pair<const char*, const char*> pages[] = {
        {"usageData", "usageQuotaCard"}, {"about", "aboutAppCard"}, {"releaseNotes", "releaseNotesCard"}};
    for (const auto& [section, card] : pages) {
        if (!road.clickRoute({QStringLiteral("userCard"), QStringLiteral("sectionRow_") + QLatin1String(section)}))
            return;
        if (!RoadScene::waitFor([&] { return road.scene().find(QLatin1String(card)) != nullptr; }))
            road.fail(QStringLiteral("the user centre's %1 page does not show").arg(QLatin1String(section)));
    }
}

// The help page: its documents and back, then each onboarding button, which closes
// the user centre and brings the onboarding back over the window; Skip ends it.
void userCentreHelp(RoadWalker& road)
{
    const QStringList open{QStringLiteral("userCard"), QStringLiteral("sectionRow_help")};
    const QStringList routes[] = {
        open + QStringList{QStringLiteral("helpDocsButton"), QStringLiteral("helpDocsBackButton"),
                           QStringLiteral("helpDocsButton"), QStringLiteral("helpOpenOnboardingButton")},
        open + QStringList{QStringLiteral("helpReplayOnboardingButton")},
    };
    for (const QStringList& route : routes) {
        if (!road.clickRoute(route))
            return;
        if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("unifiedOnboardingView")) != nullptr; })) {
            road.fail(route.last() + QStringLiteral(" does not bring the onboarding back"));
            return;
        }
        if (!RoadScene::waitFor([&] { return road.scene().openPopups().isEmpty(); }))
            road.fail(route.last() + QStringLiteral(" leaves the user centre open"));
        endOnboarding(road, QStringLiteral("onboardingSkipButton"));
    }
}

// The standalone top bar's more menu, each entry from its menu (quitting only with a
// change not yet written, whose question is answered "取消");
// hiding to the background is undone from the status menu.
void everyMoreMenuEntry(RoadWalker& road)
{
    for (const char* entry : {"restore", "reconnect", "deviceInfo", "cloudAccount", "refreshQivType"})
        road.tryRoute({QStringLiteral("moreButton"), QStringLiteral("moreMenu_") + QLatin1String(entry)});
    RoadTrayMenu::quitAsksWhileUnwritten(road, QStringLiteral("the more menu's quit"), [&] {
        return road.clickRoute({QStringLiteral("moreButton"), QStringLiteral("moreMenu_quit")});
    });
    if (!road.clickRoute({QStringLiteral("moreButton"), QStringLiteral("moreMenu_hide")}))
        return;
    if (!RoadScene::waitFor([&] { return !road.scene().window().isVisible(); }))
        road.fail(QStringLiteral("\"隐藏到后台\" leaves the window shown"));
    else
        RoadTrayMenu::reopenMainWindow(road);
}

// A double click on a mode tab types its name in place; Escape ends the typing.
void renameModeTab(RoadWalker& road)
{
    QQuickItem* tab = road.scene().find(QStringLiteral("modeTab_1"));
    if (!tab || !road.scene().bringIntoView(tab)) {
        road.fail(QStringLiteral("no mode tab to rename"));
        return;
    }
    road.input().moveTo(road.scene().globalCenter(tab));
    RoadScene::waitFor([&] { return road.scene().lastPointer() == road.scene().globalCenter(tab); }, 2s);
    for (int i = 0; i < 2; ++i) {
        road.input().pressLeft();
        road.input().releaseLeft();
    }
    if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("modeNameField")) != nullptr; })) {
        road.fail(QStringLiteral("a double click on a mode tab does not open its name"));
        return;
    }
    road.scene().settle();
    road.input().tapEscape();
    if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("modeNameField")) == nullptr; }))
        road.fail(QStringLiteral("the mode name being typed stays open on Escape"));
    road.scene().settle();
}

// The device list, which the navigation opens (the sidebar's card opens the device
// page itself, whose "返回" leads to the list); its "关闭" leaves it.
void deviceList(RoadWalker& road)
{
    const auto open = [&] {
        StudioNavigationRouter::openDeviceManagement(false);
        return RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("deviceList")) != nullptr; });
    };
    if (!open()) {
        road.fail(QStringLiteral("the device list does not open"));
        return;
    }
    road.clickNamed(QStringLiteral("closeButton"));
    if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("deviceList")) == nullptr; }))
        road.fail(QStringLiteral("\"关闭\" leaves the device list open"));
    if (!open()) {
        road.fail(QStringLiteral("the device list does not open again"));
        return;
    }
}

// Who the application says is connected to the keyboard (KeyboardHolders' text).
QString keyboardHolder(RoadWalker& road)
{
    const QObject* agent = road.scene().window().property("agentLink").value<QObject*>();
    return agent ? agent->property("keyboardHolder").toString() : QString();
}

// Runs a command of the simulated keyboard the session serves (QIVLET_KEYBOARD=simulator:<socket>)
// to its end; false (a fault reported) when it fails.
bool simulatedKeyboard(RoadWalker& road, const QString& command)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qivlet-keyboard-sim"),
                  {QStringLiteral("--socket"), qEnvironmentVariable("QIVLET_KEYBOARD").section(QLatin1Char(':'), 1), command});
    const bool ended = RoadScene::waitFor([&] { return process.state() == QProcess::NotRunning; }, 30s);
    if (ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    road.fail(QStringLiteral("the simulated keyboard's %1 fails: %2").arg(command, QString::fromUtf8(process.readAll()).trimmed()));
    if (!ended)
        process.kill();
    return false;
}

// The keyboard carried off: nobody holds it, so the device list shows its hint and
// 「连接设备」, and what speaks of them (the connect tip) shows in the state it is about;
// the walker reads and sweeps the list so. Its hint's button, while it may connect, shows
// the device page in the list's place: tried here, as the sweep cannot come back to the list.
void keyboardAway(RoadWalker& road)
{
    if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("deviceList")) != nullptr; })) {
        StudioNavigationRouter::openDeviceManagement(false);
        if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("deviceList")) != nullptr; })) {
            road.fail(QStringLiteral("the device list does not open"));
            return;
        }
    }
    if (!simulatedKeyboard(road, QStringLiteral("away")))
        return;
    // The daemon's word that it lost the keyboard comes with its next status.
    if (!RoadScene::waitFor([&] { return keyboardHolder(road) == QLatin1String("nobody") && road.scene().find(QStringLiteral("connectButton")); },
                            30s)) {
        road.fail(QStringLiteral("with the keyboard away the device list does not offer to connect it (the holder reads \"%1\")")
                      .arg(keyboardHolder(road)));
        return;
    }
    road.lookAround();
    QQuickItem* connect = road.scene().find(QStringLiteral("connectButton"));
    if (!connect || !connect->property("actionEnabled").toBool())
        return;
    road.clickNamed(QStringLiteral("connectButton"));
    if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("deviceDetail")) != nullptr; }))
        road.fail(QStringLiteral("connecting from the device list does not show the device page"));
    road.clickNamed(QStringLiteral("backButton"));
    if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("deviceList")) != nullptr; }))
        road.fail(QStringLiteral("\"返回\" on the device page does not show the device list"));
}

// The keyboard back: its owner (the daemon, or the studio while it has it lent) takes it again.
void keyboardBack(RoadWalker& road)
{
    if (!simulatedKeyboard(road, QStringLiteral("back")))
        return;
    if (!RoadScene::waitFor([&] { return keyboardHolder(road) != QLatin1String("nobody"); }, 30s))
        road.fail(QStringLiteral("the keyboard back, nobody connects to it again"));
}

// The plug-in market opened afresh (a change of tab closes it), then `rest`.
QStringList viaMarket(QStringList rest = {})
{
    return viaTab("agent", QStringList{QStringLiteral("pluginMarketEntry")} + rest);
}

const QString kRoadPluginRow = QStringLiteral("libraryRow_dev.qivlet.road.sample");

// A plug-in in the library, found by its refresh button: a shell script that
// answers the start and the stop and announces two methods.
void installRoadPlugin(RoadWalker& road)
{
    const QString folder = PluginRuntime::shared().manager().pluginsRoot() + QStringLiteral("/dev.qivlet.road.sample");
    QDir().mkpath(folder);
    QFile script(folder + QStringLiteral("/run.sh"));
    script.open(QIODevice::WriteOnly | QIODevice::Truncate);
    script.write(R"(#!/bin/sh
while IFS= read -r line; do
  id=$(printf '%s' "$line" | sed -n 's/.*"id":\([0-9][0-9]*\).*/\1/p')
  case "$line" in
    *'"plugin/initialize"'*) printf '{"jsonrpc":"2.0","id":%s,"result":{"methods":["road/ping","road/count"]}}
' "$id" ;;
    *'"plugin/shutdown"'*) printf '{"jsonrpc":"2.0","id":%s,"result":null}
' "$id" ;;
    *'"plugin/exit"'*) exit 0 ;;
  esac
done
)");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QJsonObject manifest{{"id", "dev.qivlet.road.sample"}, {"name", "Road Sample"}, {"version", "1.0.0"},
                               {"entrypoint", QJsonObject{{"command", script.fileName()}, {"args", QJsonArray()}}},
                               {"permissions", QJsonArray{"host/getInfo", "host/log"}}};
    QFile file(folder + QStringLiteral("/plugin.json"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QJsonDocument(manifest).toJson());
    file.close();
    if (!road.clickNamed(QStringLiteral("libraryRefreshButton")))
        return;
    if (!RoadScene::waitFor([&] { return road.scene().find(kRoadPluginRow) != nullptr; }))
        road.fail(QStringLiteral("a plug-in placed in the plug-in folder does not show after a refresh"));
}

// The installed page's operations, each awaited to its end: the sweep would try the
// next button while one still works, and the reload button goes with the plug-in's stop.
void installedOperations(RoadWalker& road)
{
    const auto reloadShown = [&] { return road.scene().find(QStringLiteral("installedReloadButton")) != nullptr; };
    const auto operate = [&](const QString& button, bool reloadAfter) {
        if (!road.clickNamed(button))
            return false;
        if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("installedProgress")) == nullptr && reloadShown() == reloadAfter; },
                                30s)) {
            road.fail(button + QStringLiteral(" on the installed page does not end as it should"));
            return false;
        }
        return true;
    };
    const QString toggle = QStringLiteral("installedToggleButton");
    if (!reloadShown() && !operate(toggle, true))
        return;
    if (operate(QStringLiteral("installedReloadButton"), true) && operate(toggle, false))
        operate(toggle, true);
}

void pageLeftForTheList(RoadWalker& road)
{
    if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("emptyLibraryTile")) != nullptr; }))
        road.fail(QStringLiteral("the plug-in's page stays after its move to the Trash"));
}

// The notch island, outside the window: the pointer resting at the top centre of the
// screen expands it into the application's keyboard miniature, whose every control is
// clicked there: the focus chip and the sound switch (each twice, so they end as
// they began), the pet and the submit key (stepping the preview), the voice key
// (twice), the approve and reject keys (each opens the main window at approval,
// under the island), the base strip's focus button (twice) and quit, whose question
// is answered "取消". Last the gear opens the main window, which compacts the island
// and selects the hardware tab; the pointer going back to the window leaves it idle.
// The daemon runs beside the application and no AI tool works: the resting island
// reads as at rest (no "editing", no pause mark) and the pet shows no live status.
void notchIsland(RoadWalker& road)
{
    NimboBarController& island = NimboBarController::shared();
    Corvane* notch = island.notch();
    if (!notch) {
        road.fail(QStringLiteral("the island is not running"));
        return;
    }
    if (QQuickItem* resting = notch->compactLeadingContent()) {
        const QString texts = RoadIsland::restingTexts();
        if (texts.contains(QLatin1String("editing")))
            road.fail(QStringLiteral("with the daemon alone the resting island reads \"") + texts
                      + QStringLiteral("\": work that nobody does"));
        const QQuickItem* pause = road.scene().find(QStringLiteral("pauseGlyph"), resting);
        if (pause && pause->isVisible())
            road.fail(QStringLiteral("with the daemon alone the resting island shows the pause mark"));
    }
    RoadInput hands;
    RoadIsland islandHands(road.scene(), hands);
    const auto expand = [&] {
        const QString fault = islandHands.expand(road.scene().restPoint());
        if (!fault.isEmpty())
            road.fail(fault);
        return fault.isEmpty();
    };
    if (!expand())
        return;
    // Made when the island first expands.
    if (!notch->expandedContent() || notch->expandedContent()->objectName() != QLatin1String("islandExpandedView")) {
        road.fail(QStringLiteral("the island does not show the application's expanded island"));
        return;
    }
    const auto click = [&](const QString& name) {
        const QString fault = islandHands.click(name);
        if (!fault.isEmpty())
            road.fail(fault);
        return fault.isEmpty();
    };
    // What a click does shows once the application has handled it: waited for, as a
    // loaded machine may take its time.
    const auto clickTwice = [&](const QString& name, const std::function<bool()>& changed, const QString& what) {
        const bool first = click(name) && RoadScene::waitFor(changed, 5s);
        if (!first)
            road.fail(QStringLiteral("the island's ") + name + QStringLiteral(" does not ") + what);
        if (click(name) && first && !RoadScene::waitFor([&] { return !changed(); }, 5s))
            road.fail(QStringLiteral("the island's ") + name + QStringLiteral(" clicked again does not ") + what + QStringLiteral(" back"));
        return first;
    };
    QStringList sections;
    QStringList tabs;
    QObject listening;
    QObject::connect(&StudioNavigationRouter::center(), &NotificationCenter::posted, &listening,
                     [&](const QString& name, const QVariantMap& info) {
                         if (name == QLatin1String(NavigationNotifications::studioNavigate))
                             sections << info.value(QStringLiteral("section")).toString();
                         if (name == QLatin1String(NavigationNotifications::settingsSelectTab))
                             tabs << info.value(QStringLiteral("tab")).toString();
                     });

    NimboBarFocusTimerStore& timer = NimboBarFocusTimerStore::shared();
    const bool timing = timer.isRunning();
    clickTwice(QStringLiteral("chassisFocusChip"), [&] { return timer.isRunning() != timing; },
               QStringLiteral("toggle the focus timer"));
    const bool muted = NimboBarIslandSoundSettings::isSoundMuted();
    clickTwice(QStringLiteral("islandMenuButton_0"), [&] { return NimboBarIslandSoundSettings::isSoundMuted() != muted; },
               QStringLiteral("switch the sound"));
    const auto shownStatus = [&] {
        const QQuickItem* label = road.scene().find(QStringLiteral("petStatusLabel"), notch->expandedContent());
        return label ? label->property("text").toString() : QString();
    };
    // The preview steps, and with no tool at work the pet shows it.
    const auto preview = [&] {
        QQuickItem* view = road.scene().find(QStringLiteral("islandExpandedView"), notch->expandedContent());
        QObject* rules = view ? view->findChild<QObject*>(QStringLiteral("islandExpandedViewModel")) : nullptr;
        return rules ? std::pair(rules->property("previewStatusIndex").toInt(), rules->property("displayStatus").toInt())
                     : std::pair(-1, -1);
    };
    for (const char* stepper : {"petScreen", "commandKey_3"}) {
        const QString before = shownStatus();
        const auto [step, shown] = preview();
        if (click(QLatin1String(stepper))
            && !RoadScene::waitFor([&] { return preview().first != step && preview().second != shown && shownStatus() != before; }, 5s))
            road.fail(QStringLiteral("the island's ") + QLatin1String(stepper) + QStringLiteral(" does not step the preview"));
    }
    click(QStringLiteral("commandKey_0"));
    click(QStringLiteral("commandKey_0"));
    for (const char* key : {"commandKey_1", "commandKey_2"}) {
        sections.clear();
        if (click(QLatin1String(key)) && (!RoadScene::waitFor([&] { return !sections.isEmpty(); }, 5s)
                                          || sections != QStringList{QStringLiteral("approve")}))
            road.fail(QStringLiteral("the island's ") + QLatin1String(key) + QStringLiteral(" does not lead to approval"));
    }
    clickTwice(QStringLiteral("focusButton"), [&] { return timer.isRunning() != timing; },
               QStringLiteral("toggle the focus timer"));

    // Quit asks first; the walker answers its alert with "取消", and nothing quits.
    RoadMessageBoxLog boxes;
    QCoreApplication::instance()->installEventFilter(&boxes);
    if (click(QStringLiteral("islandMenuButton_2"))
        && !RoadScene::waitFor([&] { return boxes.shown.contains(QStringLiteral("退出 Qivlet Studio？")); }, 5s))
        road.fail(QStringLiteral("the island's quit asks nothing"));
    QCoreApplication::instance()->removeEventFilter(&boxes);

    // The main window closed with its ×: the program runs on in the island. The gear opens
    // the window again, compacts the island and selects the hardware tab; the road walks on.
    QQuickWindow& window = road.scene().window();
    const QPoint rest = road.scene().restPoint();
    hands.closeWindow(window.winId());
    if (!RoadScene::waitFor([&] { return !window.isVisible(); }))
        road.fail(QStringLiteral("the main window stays open on its ×"));
    const QString fault = islandHands.expand(rest);
    if (!fault.isEmpty()) {
        road.fail(fault);
        return;
    }
    tabs.clear();
    // Compacted once is what the gear does: the pointer left on it may expand it again.
    bool compacted = false;
    QObject watching;
    QObject::connect(notch, &Corvane::stateChanged, &watching, [&] { compacted |= notch->state() == CorvaneState::Compact; });
    if (!click(QStringLiteral("islandMenuButton_1"))) {
        RoadTrayMenu::reopenMainWindow(road);  // the rest of the road needs the window
        return;
    }
    if (!RoadScene::waitFor([&] { return window.isVisible() && window.isExposed(); })) {
        road.fail(QStringLiteral("the island's gear does not open the closed main window again"));
        return;
    }
    window.setY(std::max(window.y(), 80));
    if (!RoadScene::waitFor([&] { return hands.isTopmostAt(road.scene().restPoint(), window.winId()); }, 5s))
        road.fail(QStringLiteral("the main window opened again lies under another window"));
    road.scene().activate();
    if (!RoadScene::waitFor([&] { return compacted || notch->state() == CorvaneState::Compact; }))
        road.fail(QStringLiteral("the island's gear does not compact it"));
    if (!RoadScene::waitFor([&] { return tabs.contains(QStringLiteral("hardware")); }, 2s))
        road.fail(QStringLiteral("the island's gear does not select the hardware tab"));
    hands.moveTo(road.scene().restPoint());
    if (!RoadScene::waitFor([&] { return !island.isExpandHoverActive(); }))
        road.fail(QStringLiteral("the island stays armed with the pointer away"));
}

// The user centre's settings page, from the sidebar's user card; its groups past the
// first are opened by their headers, as a new page has them closed.
RoadPlace settingsGroup(const char* name, const char* group, const char* content)
{
    QStringList route{QStringLiteral("userCard"), QStringLiteral("sectionRow_settings")};
    if (group)
        route << QStringLiteral("settingsGroupHeader_") + QLatin1String(group);
    RoadPlace place{QStringLiteral("user centre: settings") + QLatin1String(name), route, QLatin1String(content), {}, {}};
    place.routeInsideSheet = true;
    return place;
}

// A new user's history is empty, and its tip slides in once the history has read its
// file: the tip's buttons are tried with the page's.
void emptyHistoryTip(RoadWalker& road)
{
    RoadScene::waitFor([&] {
        const QQuickItem* bubble = road.scene().find(QStringLiteral("featureCoachTipBubble"));
        return bubble && bubble->opacity() >= 1;
    });
}

// The voice tab's way to the user centre opens it on its settings page, whose controls
// are the places above; the sweep leaves it alone, as from there the account page's
// links leave the voice tab for the plug-in market.
void userCenterSettingsFromVoice(RoadWalker& road)
{
    if (!road.clickNamed(QStringLiteral("userCenterRow")))
        return;
    const auto shown = [&] { return road.scene().find(QStringLiteral("settingsGroup_appearanceLanguage")) != nullptr; };
    if (!RoadScene::waitFor(shown)) {
        road.fail(QStringLiteral("\"打开用户中心 · 设置\" does not show the user centre's settings"));
        return;
    }
    road.scene().activate();
    road.input().tapEscape();
    if (!RoadScene::waitFor([&] { return !shown(); }))
        road.fail(QStringLiteral("the user centre opened from the voice tab stays open on Escape"));
}

// Opens an island sub-page as the tab notification's route opens it; false (a fault
// reported) if it does not show.
bool openIslandPage(RoadWalker& road, const QString& route)
{
    NotificationCenter::defaultCenter().post(QString::fromLatin1(NavigationNotifications::settingsSelectTab),
                                             {{QStringLiteral("tab"), QStringLiteral("dynamicIsland")},
                                              {QStringLiteral("dynamicIslandRoute"), route}});
    const bool shown = RoadScene::waitFor([&] {
        QQuickItem* pane = road.scene().find(QStringLiteral("islandSettingsPane"));
        return pane && pane->property("route").toString() == route;
    });
    if (!shown)
        road.fail(QStringLiteral("the island tab does not open its page ") + route);
    return shown;
}

// The switches of the OLED pet page that the sweep turned off are turned on again
// (their stored defaults); its link row, left out of the sweep as it leaves the
// island tab, is tried last and shows the agent tab's general section.
void oledPetPageRest(RoadWalker& road)
{
    for (const char* row : {"oledPetStatusLabelRow", "oledPetTaskTitleRow", "oledPetProgressRow"}) {
        QQuickItem* item = road.scene().find(QLatin1String(row));
        QQuickItem* toggle = item ? road.scene().find(QStringLiteral("rowSwitch"), item) : nullptr;
        if (!toggle) {
            road.fail(QStringLiteral("the OLED pet page has no switch in ") + QLatin1String(row));
            return;
        }
        if (!toggle->property("checked").toBool())
            road.tryControl(toggle);
    }
    if (!road.clickNamed(QStringLiteral("oledPetAgentLink")))
        return;
    const bool general = RoadScene::waitFor([&] {
        QQuickItem* picker = road.scene().find(QStringLiteral("agentSectionPicker"));
        return picker && picker->property("selection").toString() == QLatin1String("general");
    });
    if (!general)
        road.fail(QStringLiteral("the OLED pet page's link does not lead to the agent tab's general section"));
}

// A sub-page of the island tab, reached by the clicks `via` on the island tab's root
// page, or without them as the tab notification's route opens it; the page's controls
// but `skip` are tried, then `rest` (the page's own steps, which end on the page) and
// its back button, which leads through `backs` (routes' raw values) to the root page.
RoadPlace islandPage(const char* page, QStringList backs, QStringList skip = {},
                     std::function<void(RoadWalker&)> rest = nullptr, QStringList via = {})
{
    const QString route = QLatin1String(page);
    const QString name = QStringLiteral("island: ") + route;
    skip << QStringLiteral("scaffoldBack");
    return {name, viaTab("dynamicIsland", via), {}, {}, [route, name, backs, skip, rest, via](RoadWalker& road) {
                const auto routeNow = [&] {
                    QQuickItem* pane = road.scene().find(QStringLiteral("islandSettingsPane"));
                    return pane ? pane->property("route").toString() : QString();
                };
                // Clicked to, the page shows; and again when the island tab comes back, which
                // keeps the route it was left on.
                const auto open = [&] {
                    if (via.isEmpty())
                        return openIslandPage(road, route);
                    if (RoadScene::waitFor([&] { return routeNow() == route; }))
                        return true;
                    road.fail(via.last() + QStringLiteral(" does not lead to the island's ") + route);
                    return false;
                };
                if (!open())
                    return;
                road.sweep({name, {}, QStringLiteral("islandPageLoader"), skip, {}});
                if (rest) {
                    // Its steps may leave the page: it is opened again for the way back.
                    rest(road);
                    if (!via.isEmpty() && !road.go({name, viaTab("dynamicIsland"), {}, {}, {}}))
                        return;
                    if (!open())
                        return;
                } else if (road.scene().find(QStringLiteral("rowSwitch")) && !road.clickNamed(QStringLiteral("rowSwitch"))) {
                    // A switch tried is turned back: the notch island's place wants it opening on hover.
                    return;
                }
                for (const QString& back : backs) {
                    const QString from = routeNow();
                    if (!road.clickNamed(QStringLiteral("scaffoldBack")))
                        return;
                    if (!RoadScene::waitFor([&] { return routeNow() == back; })) {
                        road.fail(QStringLiteral("back from the island's ") + from + QStringLiteral(" does not lead to ") + back);
                        return;
                    }
                }
            }};
}

// The resting-island page, the island tab's first section: its kind picker, slot
// cards, "更多外观" and what that holds are tried; then what was switched is turned
// back (the kind, the light strip, the width), as the notch island's place wants the
// island as it was, and the agent sessions row leads to its page and back.
void restingIslandPage(RoadWalker& road)
{
    const QString name = QStringLiteral("island: resting island");
    road.sweep({name, {}, QStringLiteral("islandSectionLoader"), {QStringLiteral("agentSessionsRow")}, {}});
    QQuickItem* page = road.scene().find(QStringLiteral("islandStatusConfigPane"));
    QObject* rules = page ? page->property("model").value<QObject*>() : nullptr;
    if (!rules) {
        road.fail(QStringLiteral("the resting-island page is gone after its controls"));
        return;
    }
    if (!road.clickNamed(QStringLiteral("stateKind_auto")))
        return;
    if (!rules->property("showMoreAppearance").toBool() && !road.clickNamed(QStringLiteral("disclosureHeader")))
        return;
    if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("agentSessionsRow")) != nullptr; })) {
        road.fail(QStringLiteral("\"更多外观\" does not open"));
        return;
    }
    if (!rules->property("lightStripEnabled").toBool() && !road.clickNamed(QStringLiteral("rowSwitch")))
        return;
    // The slider's full width, as a drag to its end would leave it.
    rules->setProperty("islandWidth", 450);
    if (rules->property("stateKind").toString() != QLatin1String("auto") || !rules->property("lightStripEnabled").toBool())
        road.fail(QStringLiteral("the resting-island page does not turn back to auto with the light strip on"));

    const auto routeNow = [&] {
        QQuickItem* pane = road.scene().find(QStringLiteral("islandSettingsPane"));
        return pane ? pane->property("route").toString() : QString();
    };
    if (!road.clickNamed(QStringLiteral("agentSessionsRow")))
        return;
    if (!RoadScene::waitFor([&] { return routeNow() == QLatin1String("agentSessions"); })) {
        road.fail(QStringLiteral("the agent sessions row does not lead to its page"));
        return;
    }
    if (road.clickNamed(QStringLiteral("scaffoldBack")) && !RoadScene::waitFor([&] { return routeNow() == QLatin1String("root"); }))
        road.fail(QStringLiteral("back from the agent sessions does not lead to the root page"));
}

RoadPlace inspectorOf(const char* part)
{
    return studioInspector(QStringLiteral("hardware studio: %1 inspector").arg(QLatin1String(part)),
                           viaTab("hardware", {QStringLiteral("partTab_") + QLatin1String(part)}));
}

}  // namespace

namespace RoadPlaces {

// Every view a user can reach has a place here: a change that adds a view (a pane,
// a sheet, a tab) adds its entry, the route of clicks from the sidebar or the top
// bar that leads there and the item whose controls are then all tried, so that
// the road walks it too. Sheets and menus need no entry: each control that opens
// one has it checked where the control is tried.
QList<RoadPlace> all()
{
    const QStringList hardware = viaTab("hardware");
    // From the island tab's root page to its component library.
    const QStringList toLibrary{QStringLiteral("islandSegment_islandConfig"), QStringLiteral("componentLibraryRow")};
    return {
        // The onboarding first: until it ends it lies over everything else.
        {QStringLiteral("onboarding"), {}, QStringLiteral("unifiedOnboardingView"),
         {QStringLiteral("onboardingSkipButton"), QStringLiteral("onboardingPrimaryButton")}, onboardingSteps},
        onboardingStep("dialog permissions", 1),
        onboardingStep("settings permissions", 2),
        onboardingStep("try input", 3, tryInputFocus),
        {QStringLiteral("onboarding: finished"), {}, {}, {},
         [](RoadWalker& road) { endOnboarding(road, QStringLiteral("onboardingPrimaryButton")); }},
        // The sidebar's cards (the tabs are the places below): the user centre sheet, on its
        // account section signed out (the road never signs in): the community, sign-in and clean-up
        // cards (a community link opens the plug-in market, which closes the sheet).
        {QStringLiteral("sidebar"), {}, QStringLiteral("sidebarColumn"),
         {QStringLiteral("tabRow_*"), QStringLiteral("deviceCard")}, {}},
        // The sheet's walk above leaves each page by the next section's row: the pages have
        // their own places (the help page's onboarding buttons bring the onboarding back).
        {QStringLiteral("user centre: usage data, about and release notes"), {}, {}, {}, userCentrePages},
        {QStringLiteral("user centre: help"), {}, {}, {}, userCentreHelp},
        // Its settings page: the headers, the first group and the permissions tip first
        // (a tip shown over a header is done with there), then each other group.
        settingsGroup("", nullptr, "userCenterPage"),
        settingsGroup(": permissions", "permissions", "permissionsContent"),
        settingsGroup(": services", "services", "servicesContent"),
        settingsGroup(": device linkage", "deviceLinkage", "bluetoothOwnerCard"),
        {QStringLiteral("hardware studio: part tabs"), hardware, {}, {}, everyPartTransition},
        {QStringLiteral("hardware studio: modes"), hardware, {}, {}, everyMode},
        {QStringLiteral("hardware studio: canvas"), hardware, QStringLiteral("studioCanvasPane"), {}, {}},
        inspectorOf("lightBar"),
        inspectorOf("oledDisplay"),
        inspectorOf("key1"),
        inspectorOf("key2"),
        inspectorOf("key3"),
        inspectorOf("key4"),
        inspectorOf("magneticPort"),
        {QStringLiteral("hardware studio: status bar"), hardware, QStringLiteral("studioStatusBar"), {}, {}},
        {QStringLiteral("hardware studio: first generation"), hardware, {}, {}, firstGeneration},
        {QStringLiteral("voice input: history"), viaTab("voiceInput", {QStringLiteral("voiceSegment_history")}),
         QStringLiteral("voiceSectionLoader"), {}, emptyHistoryTip},
        {QStringLiteral("voice input: dictionary"), viaTab("voiceInput", {QStringLiteral("voiceSegment_dictionary")}),
         QStringLiteral("voiceSectionLoader"), {}, {}},
        {QStringLiteral("voice input: general"), viaTab("voiceInput", {QStringLiteral("voiceSegment_general")}),
         QStringLiteral("voiceSectionLoader"), {QStringLiteral("userCenterRow")}, userCenterSettingsFromVoice},
        RoadAgentPlaces::assistant(viaTab("agent", {QStringLiteral("agentSegment_assistant")})),
        RoadAgentPlaces::status(viaTab("agent", {QStringLiteral("agentSegment_status")})),
        RoadAgentPlaces::general(viaTab("agent", {QStringLiteral("agentSegment_general")})),
        // The island tab: its section picker and first section, then the other sections and the sub-pages.
        {QStringLiteral("island"), viaTab("dynamicIsland"), QStringLiteral("detailLoader"), {QStringLiteral("islandSectionLoader")}, {}},
        {QStringLiteral("island: resting island"), viaTab("dynamicIsland", {QStringLiteral("islandSegment_notchConfig")}), {}, {},
         restingIslandPage},
        {QStringLiteral("island: expanded island"), viaTab("dynamicIsland", {QStringLiteral("islandSegment_islandConfig")}), {}, {},
         RoadIslandExpanded::behaviourSection},
        {QStringLiteral("island: general"), viaTab("dynamicIsland", {QStringLiteral("islandSegment_general")}), {}, {},
         RoadIslandGeneral::walk},
        {QStringLiteral("island: component library"), viaTab("dynamicIsland", toLibrary), {}, {},
         RoadIslandExpanded::componentLibrary},
        // Its keys' switches, pickers, fields and swatches tried, the default keys are put back.
        islandPage("keyPadSettings", {QStringLiteral("componentLibrary"), QStringLiteral("root")}, {},
                   [](RoadWalker& road) { road.clickNamed(QStringLiteral("keyPadResetButton")); },
                   toLibrary + QStringList{QStringLiteral("moduleButton_keyPad")}),
        islandPage("oledPetSettings", {QStringLiteral("componentLibrary"), QStringLiteral("root")},
                   {QStringLiteral("oledPetAgentLink")}, oledPetPageRest, toLibrary + QStringList{QStringLiteral("moduleButton_oledPet")}),
        islandPage("agentSessions", {QStringLiteral("root")}),
        islandPage("display", {QStringLiteral("root")}),
        islandPage("sound", {QStringLiteral("root")}),
        {QStringLiteral("plug-in market"), {QStringLiteral("pluginMarketEntry")}, QStringLiteral("detailLoader"), {}, {}},
        // Its other pages; the back button, tried above, would leave them.
        {QStringLiteral("plug-in market: store"), viaMarket({QStringLiteral("marketStoreButton")}), QStringLiteral("detailLoader"),
         {QStringLiteral("marketBackButton"), QStringLiteral("shelfTile_*"), QStringLiteral("storeFeaturedCard")}, {}},
        {QStringLiteral("plug-in market: shelf page"),
         viaMarket({QStringLiteral("marketStoreButton"), QStringLiteral("shelfTile_dev.qivlet.example.lever-counter")}),
         QStringLiteral("detailLoader"), {QStringLiteral("marketBackButton")}, {}},
        // The featured one's, with the most permissions.
        {QStringLiteral("plug-in market: featured shelf page"),
         viaMarket({QStringLiteral("marketStoreButton"), QStringLiteral("storeFeaturedCard")}), QStringLiteral("detailLoader"),
         {QStringLiteral("marketBackButton")}, {}},
        {QStringLiteral("plug-in market: a plug-in installed"), viaMarket(), {}, {}, installRoadPlugin},
        {QStringLiteral("plug-in market: installed page"), viaMarket({kRoadPluginRow}), QStringLiteral("detailLoader"),
         {QStringLiteral("marketBackButton"), QStringLiteral("installedToggleButton"), QStringLiteral("installedReloadButton"),
          QStringLiteral("installedTrashButton")},
         installedOperations},
        {QStringLiteral("plug-in market: moved to the Trash"), viaMarket({kRoadPluginRow, QStringLiteral("installedTrashButton")}),
         {}, {}, pageLeftForTheList},
        // The device page in its card layout, and the device list behind it.
        {QStringLiteral("my devices"), {QStringLiteral("deviceCard")}, QStringLiteral("detailLoader"), {}, {}},
        {QStringLiteral("notch island"), {}, {}, {}, notchIsland},
        // A replay brings the onboarding back over the workspace; Skip ends it again.
        {QStringLiteral("onboarding: replayed and skipped"), {}, {}, {}, replayAndSkip},
        {QStringLiteral("my devices: list"), {}, QStringLiteral("deviceList"),
         {QStringLiteral("deviceCard"), QStringLiteral("closeButton"), QStringLiteral("connectButton")}, deviceList},
        {QStringLiteral("my devices: the keyboard away"), {}, QStringLiteral("deviceList"),
         {QStringLiteral("deviceCard"), QStringLiteral("closeButton"), QStringLiteral("connectButton")}, keyboardAway},
        {QStringLiteral("my devices: the keyboard back"), {}, {}, {}, keyboardBack},
        {QStringLiteral("status menu"), {}, {}, {}, RoadTrayMenu::walk},
    };
}

QList<RoadPlace> standaloneStudio()
{
    const auto inspector = [](const char* part) {
        return studioInspector(QStringLiteral("standalone studio: %1 inspector").arg(QLatin1String(part)),
                               {QStringLiteral("partTab_") + QLatin1String(part)});
    };
    return {
        // The first run's onboarding lies over the studio too: Skip ends it.
        {QStringLiteral("standalone studio: onboarding"), {}, {}, {},
         [](RoadWalker& road) { endOnboarding(road, QStringLiteral("onboardingSkipButton")); }},
        {QStringLiteral("standalone studio: top bar"), {}, QStringLiteral("studioTopBar"), {}, {}},
        {QStringLiteral("standalone studio: more menu"), {}, {}, {}, everyMoreMenuEntry},
        {QStringLiteral("standalone studio: mode tabs"), {}, QStringLiteral("modeTabStrip"), {}, renameModeTab},
        {QStringLiteral("standalone studio: part tabs"), {}, {}, {}, everyPartTransition},
        {QStringLiteral("standalone studio: canvas"), {}, QStringLiteral("studioCanvasPane"), {}, {}},
        inspector("lightBar"),
        inspector("oledDisplay"),
        inspector("key1"),
        inspector("magneticPort"),
        // 新手引导 has a place of its own: the onboarding it brings back lies over the bar.
        {QStringLiteral("standalone studio: status bar"), {}, QStringLiteral("studioStatusBar"),
         {QStringLiteral("statusButton_onboarding")}, {}},
        // The sheet's controls are tried from the status bar; here what 「打开桌面设置」 says.
        {QStringLiteral("standalone studio: diagnostics without a settings program"), {QStringLiteral("statusButton_diagnostics")}, {}, {},
         RoadDiagnostics::settingsWithoutAProgram},
        {QStringLiteral("standalone studio: help topics"), {}, {}, {}, RoadHelpTopics::walk},
        {QStringLiteral("standalone studio: onboarding replayed and skipped"), {}, {}, {}, standaloneOnboardingReplay},
        {QStringLiteral("standalone studio: status menu"), {}, {}, {}, RoadTrayMenu::walk},
        {QStringLiteral("standalone studio: keyboard walk"), {}, {}, {}, RoadKeyboardWalk::walk},
    };
}

QStringList neverClicked()
{
    // Quitting ends the road: the road quits the application itself at its end.
    return {QStringLiteral("退出*")};
}

}  // namespace RoadPlaces
