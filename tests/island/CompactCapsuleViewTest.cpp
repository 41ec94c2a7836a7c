/*
 * Loads the island's QML views in a real engine and measures what comes out: warnings, widths and
 * heights, visible parts and hover reports. Most tests lay out a small inline scene, find items by
 * objectName and compare their geometry. The live capsule and the focus timer are also driven from
 * C++, to show that changes reach QML through its bindings and that calls from QML reach the C++
 * object.
 */
#include "island/NimboBarAgentLightStripItem.h"
#include "island/NimboBarFocusTimerStore.h"
#include "island/NimboBarState.h"

#include "support/QmlLoadCheck.h"
#include "support/QuickScene.h"
#include "support/SourceTree.h"
#include "support/TempHome.h"
#include "ui/TestAppearance.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads the names from the module's resource directory, so no list of views has to be kept here.
QStringList moduleFiles() { return QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/NimboBar")); }

}  // namespace

TEST(NimboBarViews, EveryViewAndTheGalleryLoadWithoutWarnings)
{
    TempHome home;
    const QStringList files = moduleFiles();
    // Without this floor a wrong resource path would give an empty list, and the loop would pass
    // with nothing loaded. It is a lower bound, so adding views does not break it.
    ASSERT_GE(files.size(), 7);
    for (auto mode : {QivletAppearanceMode::Light, QivletAppearanceMode::Dark}) {
        // Scoped to one pass: it is made before the views load and destroyed before the next
        // mode's turn.
        TestAppearance appearance(mode);
        for (const QString& file : files) {
            const QStringList warnings = QmlLoadCheck::warnings(QmlLoadCheck::moduleFile(QStringLiteral("NimboBar"), file));
            EXPECT_TRUE(warnings.isEmpty()) << qPrintable(file) << ": " << qPrintable(warnings.join('\n'));
        }
        const QUrl gallery = QUrl::fromLocalFile(SourceTree::path(QStringLiteral("tests/island/fixtures/RestingCapsuleGallery.qml")));
        const QStringList warnings = QmlLoadCheck::warnings(gallery);
        EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join('\n'));
    }
}

// Three capsules side by side: one with strip and rim, one plain, and one far too narrow for its
// texts.
TEST(NimboBarViews, PreviewCapsuleKeepsItsWidthAndTheStripAddsNinePoints)
{
    TempHome home;
    QuickScene scene;
    QQuickItem* root = scene.load(R"qml(
import QtQuick
import NimboBar
Column {
    NimboBarCompactNotchPreviewCapsule {
        objectName: "withStrip"; width: 300; model.lightStripEnabled: true; showsOuterCapsule: true
        agentStatus: NimboBarAgentStatuses.NimboBarAgentStatus.error
    }
    NimboBarCompactNotchPreviewCapsule { objectName: "without"; width: 300 }
    NimboBarCompactNotchPreviewCapsule {
        objectName: "narrow"; width: 60
        model.leftSlot: NimboBarLeftSlotDisplays.NimboBarLeftSlotDisplay.statusLine
        model.statusPrimary: "A rather long primary text"
        model.rightSlot: NimboBarRightSlotDisplays.NimboBarRightSlotDisplay.sessionCount
    }
}
)qml",
                                  QSize(400, 200));
    ASSERT_TRUE(root);
    QQuickItem* withStrip = scene.findItem(QStringLiteral("withStrip"));
    QQuickItem* without = scene.findItem(QStringLiteral("without"));
    QQuickItem* narrow = scene.findItem(QStringLiteral("narrow"));
    ASSERT_TRUE(withStrip && without && narrow);
    EXPECT_EQ(withStrip->width(), 300);
    // The first capsule also shows the outer rim, so nine points must be the whole difference; the
    // rim may add no height.
    EXPECT_EQ(withStrip->height() - without->height(), 9);
    QQuickItem* row = QuickScene::findItemIn(without, QStringLiteral("contentRow"));
    ASSERT_TRUE(row);
    // With the strip hidden, the height is the content row plus a fixed 11 points, and nothing is
    // held back for the strip.
    EXPECT_EQ(without->height(), row->height() + 11);
    EXPECT_FALSE(QuickScene::findItemIn(without, QStringLiteral("lightStrip"))->isVisible());
    EXPECT_FALSE(QuickScene::findItemIn(without, QStringLiteral("outerCapsule"))->isVisible());
    // The rim takes the status's colour at 28 %.
    QQuickItem* rim = QuickScene::findItemIn(withStrip, QStringLiteral("outerCapsule"));
    ASSERT_TRUE(rim && rim->isVisible());
    QColor expected = NimboBarAgentStatuses::lightPrimary(NimboBarAgentStatus::error);
    expected.setAlphaF(0.28f);
    // Compared as 8-bit RGBA, where an alpha of 0.28 comes to 71 of 255, so finer rounding
    // differences do not count.
    EXPECT_EQ(QQmlProperty::read(rim, QStringLiteral("border.color")).value<QColor>().rgba(), expected.rgba());
    // Too narrow: the frame stays, the gap keeps its 8 points, the left side gives way.
    EXPECT_EQ(narrow->width(), 60);
    QQuickItem* gap = QuickScene::findItemIn(narrow, QStringLiteral("flexibleGap"));
    ASSERT_TRUE(gap);
    EXPECT_GE(gap->width(), 8);
}

TEST(NimboBarViews, HiddenSlotsLeaveTheClusterAndTheMicrophoneAlone)
{
    TempHome home;
    QuickScene scene;
    QQuickItem* root = scene.load(R"qml(
import QtQuick
import NimboBar
Row {
    NimboBarCompactLeadingNotchContent {
        objectName: "leading"
        model.restingStateKind: NimboBarRestingStateKinds.NimboBarRestingStateKind.running
        model.leftSlot: NimboBarLeftSlotDisplays.NimboBarLeftSlotDisplay.hidden
    }
    NimboBarCompactTrailingNotchContent {
        objectName: "trailing"
        model.rightSlot: NimboBarRightSlotDisplays.NimboBarRightSlotDisplay.hidden
    }
}
)qml",
                                  QSize(300, 60));
    ASSERT_TRUE(root);
    QQuickItem* leading = scene.findItem(QStringLiteral("leading"));
    QQuickItem* trailing = scene.findItem(QStringLiteral("trailing"));
    ASSERT_TRUE(leading && trailing);
    QQuickItem* cluster = QuickScene::findItemIn(leading, QStringLiteral("restingCluster"));
    ASSERT_TRUE(cluster);
    // A hidden left slot must give up its spacing too, or the view would be wider than its
    // cluster.
    EXPECT_EQ(leading->width(), cluster->width());
    // The app square, 5 points, then the pause glyph (running shows it always).
    EXPECT_TRUE(QuickScene::findItemIn(leading, QStringLiteral("pauseGlyph"))->isVisible());
    // The square and its gap come to 17 points, so a greater width shows that the pause glyph
    // takes up room.
    EXPECT_GT(cluster->width(), 12 + 5);
    // With the right slot hidden, the microphone's 14 points are all that is left.
    EXPECT_EQ(trailing->width(), 14);
}

// Changes the state after loading and watches the item follow, then sends pointer moves and reads
// the hover reports as a string of 1 (in) and 0 (out).
TEST(NimboBarViews, LiveCapsuleFollowsTheStateAndHoversOnlyInsideThePill)
{
    TempHome home;
    // Declared before the scene, so it is destroyed after the engine whose bindings refer to it.
    NimboBarState state;
    state.setCompactLightStripEnabled(false);
    QuickScene scene;
    // Must come before load(), because the QML below looks up liveState while it is being created.
    scene.engine().rootContext()->setContextProperty(QStringLiteral("liveState"), &state);
    QQuickItem* root = scene.load(R"qml(
import QtQuick
import NimboBar
Item {
    property string hovers
    NimboBarCompactStatusItem {
        objectName: "item"
        islandState: liveState
        hoverAction: inside => parent.hovers += inside ? "1" : "0"
    }
}
)qml",
                                  QSize(500, 100));
    ASSERT_TRUE(root);
    QQuickItem* item = scene.findItem(QStringLiteral("item"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->width(), 450);
    EXPECT_FALSE(QuickScene::findItemIn(item, QStringLiteral("outerCapsule"))->isVisible());
    state.setIslandWidth(320);
    EXPECT_EQ(item->width(), 320);
    state.setIslandWidth(120);  // no clamp here
    EXPECT_EQ(item->width(), 120);
    state.setIslandWidth(400);
    state.setCompactLightStripEnabled(true);
    EXPECT_TRUE(QuickScene::findItemIn(item, QStringLiteral("lightStrip"))->isVisible());
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();  // the layouts settle

    QQuickItem* hoverArea = QuickScene::findItemIn(item, QStringLiteral("hoverArea"));
    ASSERT_TRUE(hoverArea);
    // Read only after the events above have run: the strip has just been switched on, and an old
    // height would put every point based on h in the wrong place.
    const double h = hoverArea->height();
    EXPECT_TRUE(hoverArea->contains(QPointF(200, h / 2)));
    // The centre of the left end's arc, whose radius is h / 2. The corner points tested next lie
    // in the item's rectangle but outside that arc or its twin on the right.
    EXPECT_TRUE(hoverArea->contains(QPointF(h / 2, h / 2)));
    EXPECT_FALSE(hoverArea->contains(QPointF(1, 1)));
    EXPECT_FALSE(hoverArea->contains(QPointF(399, h - 1)));

    // The pointer in a corner outside the pill tells nothing; inside, then out. The
    // window's first pointer event enters at a stale point, so it goes off the capsule.
    const auto moveTo = [&](QPointF local) {
        // Callers give points in the hover area's own coordinates. sendEvent delivers at once, so
        // the hover string can be read straight after a move.
        const QPointF scenePoint = hoverArea->mapToScene(local);
        QMouseEvent move(QEvent::MouseMove, scenePoint, scenePoint, scene.window().mapToGlobal(scenePoint), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&scene.window(), &move);
    };
    moveTo(QPointF(450, 80));  // onto the window, off the capsule
    // Drops whatever the entering move reported, so the string starts empty.
    root->setProperty("hovers", QString());
    moveTo(QPointF(1, 1));
    moveTo(QPointF(4, 4));
    moveTo(QPointF(h / 2, 0));  // the pill's top edge counts
    moveTo(QPointF(4, 4));
    // The moves to (1, 1) and (4, 4) report nothing, the top edge gives 1, and going back to (4,
    // 4) gives 0.
    EXPECT_EQ(root->property("hovers").toString(), QStringLiteral("10"));
    moveTo(QPointF(200, h / 2));
    moveTo(QPointF(2, 2));
    // The middle adds 1 and the corner adds 0, although the pointer never left the item's
    // rectangle.
    EXPECT_EQ(root->property("hovers").toString(), QStringLiteral("1010"));
    moveTo(QPointF(399, h / 2));
    moveTo(QPointF(450, h / 2));  // off the capsule
    // At mid-height x = 399 is still inside the right-hand arc and adds 1; leaving the capsule
    // altogether adds the last 0.
    EXPECT_EQ(root->property("hovers").toString(), QStringLiteral("101010"));
}

// The QML singleton and shared() must be one object: a toggle made in QML shows in C++, and a
// reset made in C++ shows in QML.
TEST(NimboBarViews, TheSharedFocusTimerReachesQml)
{
    TempHome home;
    NimboBarFocusTimerStore& timer = NimboBarFocusTimerStore::shared();
    home.write("view/Timer.qml", R"qml(
import QtQml
import NimboBar
QtObject {
    property string text: NimboBarFocusTimerStore.displayText
    property bool running: NimboBarFocusTimerStore.isRunning
    function toggle() { NimboBarFocusTimerStore.toggle() }
}
)qml");
    // Outlives the object created from it, since locals are destroyed in reverse order.
    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl::fromLocalFile(home.file("view/Timer.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << qPrintable(component.errorString());
    EXPECT_EQ(object->property("text").toString(), timer.displayText());
    QMetaObject::invokeMethod(object.get(), "toggle");
    // Holds only if the timer stood still before the toggle, so a test that leaves the shared
    // timer running would upset this one.
    EXPECT_TRUE(object->property("running").toBool());
    EXPECT_TRUE(timer.isRunning());
    // Also leaves the process-wide timer stopped for tests that run later.
    timer.reset();
    EXPECT_FALSE(object->property("running").toBool());
    EXPECT_EQ(object->property("text").toString(), QStringLiteral("25:00"));
}
