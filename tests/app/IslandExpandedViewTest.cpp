/*
 * Loads the island's QML into a real scene and checks what it draws and how it answers clicks,
 * pointer moves and time. IslandScene holds a state and a timer that QML reaches through context
 * properties, so a test changes them in C++ and reads the result back from named items. Layout
 * tests grab the window before they read positions or click. The last test leaves that fixture
 * out: it gives a controller a pointer source and a manual clock, and follows one expansion from
 * the builder to the view and its model.
 */
#include "InstalledSystemSound.h"

#include "app/island/NimboBarHardwareChassisModel.h"
#include "app/island/NimboBarIslandExpandedViewBuilder.h"
#include "app/island/NimboBarIslandExpandedViewModel.h"
#include "app/island/NimboBarIslandSoundSettings.h"
#include "foundation/ManualScheduler.h"
#include "island/FakeNimboBarPointerSource.h"
#include "island/NimboBarController.h"
#include "island/NimboBarFocusTimerStore.h"
#include "island/NimboBarState.h"
#include "notch/Corvane.h"
#include "notch/RecordingCorvanePanelHost.h"
#include "platform/FakeScreenLayout.h"
#include "support/ManualStandardScheduler.h"
#include "support/QuickScene.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>

#include <gtest/gtest.h>

// The keyboard miniature and the expanded island as views: the module rows and the
// chrome row's padding, the focus chip, each showing's steps, hover, the controls
// reaching the model, and the controller's builder.

namespace {

using Module = NimboBarExpandedModule;

// A scene with an island state and a focus timer of the test's own as "testState"
// and "testTimer", on a manual clock.
struct IslandScene : InstalledSystemSound {
    // The names are set before load() runs, so bindings in the loaded QML find them at first
    // evaluation. The context doesn't take ownership; both objects stay members of the fixture.
    IslandScene()
    {
        scene.engine().rootContext()->setContextProperty(QStringLiteral("testState"), &state);
        scene.engine().rootContext()->setContextProperty(QStringLiteral("testTimer"), &timer);
    }
    // Puts three import lines before the body, so a line number in a QML error is three higher
    // than in the body. A failed load is reported here but doesn't end the test, so callers assert
    // on the returned root before they use it.
    QQuickItem* load(const QByteArray& body, QSize size)
    {
        QString error;
        QQuickItem* root = scene.load("import QtQuick\nimport QivletConfig\nimport NimboBar\n" + body, size, &error);
        EXPECT_TRUE(root) << qPrintable(error);
        return root;
    }
    // Takes a position in window coordinates. sendEvent delivers at once, so hover callbacks have
    // run by the time this returns.
    void moveTo(const QPointF& at)
    {
        QMouseEvent move(QEvent::MouseMove, at, scene.window().mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(&scene.window(), &move);
    }

    // Member order matters: the manual clock exists before the timer is built, and the scene,
    // declared last, is destroyed first, while the state and timer its bindings read are still
    // alive.
    ManualStandardScheduler manual;
    NimboBarFocusTimerStore timer{nullptr, nullptr};
    NimboBarState state;
    QuickScene scene;
};

// Rows that aren't found are left out. Sorting by y gives the order on screen, not the module
// number. A row of no height may share its y with a neighbour; their order is then open, which
// does no harm as the caller skips such rows.
QList<QQuickItem*> moduleRows(QuickScene& scene)
{
    QList<QQuickItem*> rows;
    for (int module = 0; module < 5; ++module)
        if (QQuickItem* row = scene.findItem("chassisModule_" + QString::number(module)))
            rows << row;
    std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    return rows;
}

}  // namespace

TEST(IslandHardwareChassisModel, TheEffectiveModulesAndTheChromeRowPadding)
{
    struct Case {
        QList<Module> enabled;
        QList<Module> effective;
        double padding;
    };
    const QList<Module> all = NimboBarExpandedModules::defaultEnabledOrder();
    // An empty list stands for the default order, not for no modules. The one case with neither
    // focus chip nor light strip expects 10; the other three expect 6.
    const Case cases[] = {
        {{}, all, 6},
        {{Module::oledPet, Module::keyPad}, {Module::oledPet, Module::keyPad}, 10},
        {{Module::keyPad, Module::focusChip}, {Module::keyPad, Module::focusChip}, 6},
        {{Module::magneticBase, Module::lightStrip}, {Module::magneticBase, Module::lightStrip}, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NimboBarHardwareChassisModel::effectiveModules(c.enabled), c.effective);
        // Takes the expected list, not the computed one, so a wrong result from effectiveModules()
        // doesn't also upset the padding check.
        EXPECT_EQ(NimboBarHardwareChassisModel::chromeBottomPadding(c.effective), c.padding);
    }
    EXPECT_EQ(NimboBarHardwareChassisModel::focusChip(true),
              (NimboBarHardwareChassisModel::FocusChip{"pause.fill", QColor::fromRgbF(1, 0.78f, 0.28f), 0.12, "暂停专注"}));
    EXPECT_EQ(NimboBarHardwareChassisModel::focusChip(false),
              (NimboBarHardwareChassisModel::FocusChip{"play.fill", QColor::fromRgbF(1, 1, 1, 0.7f), 0.06, "开始专注"}));
}

// Runs several module lists through one loaded chassis, so it also checks that existing rows
// reorder, appear and vanish when the state changes.
TEST(IslandHardwareChassis, StacksTheEnabledModulesInTheirOrderUnderTheChromeRow)
{
    IslandScene f;
    ASSERT_TRUE(f.load("NimboBarHardwareChassis { width: 450; islandState: testState; focusTimer: testTimer }",
                       QSize(450, 400)));
    QQuickItem* chrome = f.scene.findItem("chassisChromeRow");
    ASSERT_TRUE(chrome);

    struct Case {
        QList<Module> enabled;
        QStringList rows;  // the view of each row drawing something, top to bottom
        bool chip;
    };
    // The focus chip adds no name to the rows, as it sits apart from them: the last case enables
    // two modules but expects the single row "base" and a visible chip. The empty list gives four
    // rows and the chip.
    const Case cases[] = {
        {{}, {"strip", "pet", "keys", "base"}, true},
        {{Module::oledPet, Module::keyPad}, {"pet", "keys"}, false},
        {{Module::keyPad, Module::oledPet, Module::lightStrip}, {"keys", "pet", "strip"}, false},
        {{Module::focusChip, Module::magneticBase}, {"base"}, true},
    };
    double chromeWithStrip = 0;
    for (const Case& c : cases) {
        f.state.setEnabledExpandedModules(c.enabled);
        // Rendering a frame makes the pending layout happen; without it, y and height could still
        // be those of the case before.
        f.scene.window().grabWindow();
        QStringList drawn;
        // Running expectation for the next row's top. With a chrome row 40 high and a first row of
        // 30, the rows would be expected at 40 and 70.
        double y = chrome->height();
        for (QQuickItem* row : moduleRows(f.scene)) {
            if (row->height() == 0)
                continue;  // the focus chip's row, which the column leaves out
            EXPECT_DOUBLE_EQ(row->y(), y) << "rows follow one another without gaps";
            y += row->height();
            QQuickItem* content = row->childItems().value(0);
            if (!content)
                continue;
            const QQuickItem* view = content->childItems().value(0);
            const QString type = QString::fromLatin1(view->metaObject()->className());
            // A row is recognised by an item found inside it, the key pad by its type. QML adds a
            // suffix to generated class names, hence startsWith. An unknown view puts its class
            // name in the list, so the failed comparison shows what was drawn.
            drawn << (QuickScene::findItemIn(content, "agentLightStripLeds") ? "strip"
                      : QuickScene::findItemIn(content, "petScreen")         ? "pet"
                      : QuickScene::findItemIn(content, "linkText")          ? "base"
                      : type.startsWith("NimboBarCommandKeyPad")             ? "keys"
                                                                             : type);
            // An inset of 12 on both sides leaves 426 of the 450.
            EXPECT_DOUBLE_EQ(view->x(), 12);
            EXPECT_DOUBLE_EQ(view->width(), 450 - 24);
        }
        EXPECT_EQ(drawn, c.rows);
        EXPECT_EQ(f.scene.findItem("chassisFocusChip")->isVisible(), c.chip);
        // The empty case has to come first, since it records the height the pet and keys case is
        // measured against. Padding goes from 6 to 10, hence the 4. The chip is hidden there too,
        // so this also requires that hiding it leaves the rest of the height alone.
        if (c.enabled.isEmpty()) {
            chromeWithStrip = chrome->height();
        } else if (c.rows == QStringList{"pet", "keys"}) {
            EXPECT_DOUBLE_EQ(chrome->height(), chromeWithStrip + 4) << "10 below the chrome row, not 6";
        }
    }
}

TEST(IslandHardwareChassis, TheFocusChipTogglesTheTimer)
{
    IslandScene f;
    ASSERT_TRUE(f.load("NimboBarHardwareChassis { width: 450; islandState: testState; focusTimer: testTimer }",
                       QSize(450, 400)));
    QQuickItem* chip = f.scene.findItem("chassisFocusChip");
    QQuickItem* symbol = f.scene.findItem("chassisFocusChipSymbol");
    QQuickItem* text = f.scene.findItem("chassisFocusChipText");
    ASSERT_TRUE(chip && symbol && text);
    EXPECT_EQ(symbol->property("name").toString(), "play.fill");
    EXPECT_EQ(text->property("text").toString(), "25:00");
    f.scene.click(chip);
    EXPECT_TRUE(f.timer.isRunning());
    EXPECT_EQ(symbol->property("name").toString(), "pause.fill");
    // Compared as 8-bit channels, so tiny rounding differences between the two colours don't
    // count.
    EXPECT_EQ(text->property("color").value<QColor>().rgba(), QColor::fromRgbF(1, 0.78f, 0.28f).rgba());
    // The tolerance is tight: an alpha rounded to 8 bits, 31/255 or about 0.1216, would already
    // fail.
    EXPECT_NEAR(f.scene.findItem("chassisFocusChipCapsule")->property("color").value<QColor>().alphaF(), 0.12, 0.001);
    // 25:00 is 1500 seconds; less 61 that leaves 1439, which is 23:59.
    f.manual.scheduler.advance(std::chrono::seconds(61));
    EXPECT_EQ(text->property("text").toString(), "23:59");
    f.scene.click(chip);
    EXPECT_FALSE(f.timer.isRunning());
    EXPECT_EQ(symbol->property("name").toString(), "play.fill");
}

// The callbacks write to one list, so the checks cover their order as well as their number. The
// list is cleared between steps.
TEST(IslandExpandedView, EachShowingAppearsAndTheControlsReachTheIsland)
{
    IslandScene f;
    QStringList events;
    f.state.onIslandAppear = [&] { events << "appear"; };
    // arg() formats the bool as a number, so entering reads "hover 1" and leaving "hover 0".
    f.state.onIslandHoverChanged = [&](bool hovering) { events << QStringLiteral("hover %1").arg(hovering); };
    f.state.onOpenMainWindow = [&] { events << "main window"; };
    f.state.onIslandCompact = [&] { events << "compact"; };
    f.state.setIslandWidth(400);
    // The outer Item leaves window space around the view, which the pointer needs in order to
    // leave it later.
    QQuickItem* host = f.load(R"qml(
Item {
    NimboBarIslandExpandedView { objectName: "view"; x: 20; y: 30; islandState: testState }
}
)qml",
                              QSize(600, 600));
    ASSERT_TRUE(host);
    auto* view = f.scene.find<QQuickItem>("view");
    QQuickItem* chassis = f.scene.findItem("islandChassis");
    ASSERT_TRUE(view && chassis);
    EXPECT_EQ(view->width(), 400);
    EXPECT_EQ(view->height(), chassis->height() + 10) << "the notch lane's padding, the chassis drawn up into it";
    EXPECT_EQ(chassis->y(), 0);

    // The notch kit shows the view by making it visible, each time.
    view->setVisible(false);
    // The view was already visible when loaded. Two entries for two showings mean that neither
    // loading nor hiding reports an appearance.
    view->setVisible(true);
    view->setVisible(false);
    view->setVisible(true);
    EXPECT_EQ(events, (QStringList{"appear", "appear"}));
    events.clear();

    // The pointer over any part of it, the padding below the chassis too, and away.
    f.moveTo(QPointF(25, 30 + view->height() - 2));
    // The view spans x 20 to 420, so this point is outside it and ends the hover.
    f.moveTo(QPointF(590, 590));
    EXPECT_EQ(events, (QStringList{"hover 1", "hover 0"}));
    events.clear();

    // The pet steps the preview; the status shows on it and on the light strip.
    f.scene.window().grabWindow();
    f.scene.click(f.scene.findItem("petScreen"));
    EXPECT_EQ(f.scene.findItem("petStatusLabel")->property("text").toString(), "Listening");
    // The submit key steps it too.
    f.scene.click(f.scene.findItem("commandKey_3"));
    // "Thinking" follows "Listening", so the key moves the same status on from where the pet left
    // it.
    EXPECT_EQ(f.scene.findItem("petStatusLabel")->property("text").toString(), "Thinking");
    // One sound for the pet and one for the key. This has to be counted before the switch below
    // mutes the sound.
    EXPECT_EQ(f.sound.calls.count("play Bottle"), 2);

    // The menu bar: the sound switch is stored, the gear opens the main window.
    f.scene.click(f.scene.findItem("islandMenuButton_0"));
    EXPECT_TRUE(NimboBarIslandSoundSettings::isSoundMuted());
    EXPECT_EQ(f.scene.findItem("islandMenuButton_0")->property("systemName").toString(), "speaker.slash.fill");
    f.scene.click(f.scene.findItem("islandMenuButton_1"));
    // The window opens before the island compacts. The list was last cleared before the pet was
    // clicked, so this also shows that the earlier clicks set off none of the callbacks.
    EXPECT_EQ(events, (QStringList{"main window", "compact"}));
}

TEST(IslandExpandedView, TheControllerMakesTheViewOnceOverTwoShowings)
{
    InstalledSystemSound home;
    ManualStandardScheduler manual;
    ManualScheduler& scheduler = manual.scheduler;
    FakeScreenLayout screens;
    // With a bottom-left origin, the second rectangle stops 28 short of the top; the pointer's
    // later y of 1060 lies in that strip, between 1052 and 1080.
    screens.list = {ScreenFrame{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1052), QStringLiteral("A")}};
    screens.axis = 1080;
    FakeNimboBarPointerSource pointer;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    NimboBarState state;
    // Declared after the engine, state, pointer and screens it's given, so it is destroyed before
    // them.
    NimboBarController controller(
        {scheduler, screens, pointer, [](QQmlEngine&) { return std::make_unique<RecordingCorvanePanelHost>(); }});

    int made = 0;
    QStringList asked;
    const auto showing = [&] {
        NimboBarController::Builder build = nimboBarIslandExpandedViewBuilder(
            engine, nullptr, state, {[&](const QString& message, const QString&, const QStringList&) {
                                         asked << message;
                                         return 1;
                                     },
                                     {}});
        // build is copied into the lambda because it is a local of showing(), which has returned
        // long before the island expands and calls it. The counter can be held by reference, as it
        // belongs to the test.
        controller.start(state, engine, [&, build] {
            ++made;
            return build();
        });
    };
    showing();
    showing();
    EXPECT_EQ(made, 0) << "nothing made before the island first expands";
    // The pointer in the hot zone at the top centre (bottom-left origin) expands it.
    pointer.at = QPointF(960, 1060);
    scheduler.advance(1s);
    ASSERT_TRUE(controller.isExpanded());
    // Two starts handed over two builders, yet one view is made.
    EXPECT_EQ(made, 1);
    QQuickItem* view = controller.notch()->expandedContent();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->objectName(), "islandExpandedView");
    EXPECT_EQ(view->property("islandState").value<NimboBarState*>(), &state);
    // findChild searches all descendants, so the model may sit at any depth under the view.
    auto* model = view->findChild<NimboBarIslandExpandedViewModel*>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->state(), &state);
    // Its quit asks with the presenter the builder was given.
    model->requestQuit();
    // Runs what is due now, so a question posted to the scheduler has been put before the list is
    // read.
    scheduler.runDue();
    EXPECT_EQ(asked, QStringList{"退出 Qivlet Studio？"});
    controller.stop();
}
