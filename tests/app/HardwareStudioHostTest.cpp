/*
 * Tests the hardware tab of the settings window on a simulated keyboard, mostly by laying out the
 * real QML and clicking it. The fixture connects the keyboard, builds a studio on it and loads the
 * settings root around that studio. A test then changes something, settles the scene so that
 * layout and bindings catch up, and reads item positions, the studio's state or the calls recorded
 * by the agent. Apart from that, the studio's QML files are loaded in search of warnings, and the
 * help button's closing is timed on a manual clock.
 */
#include "../studio/DefaultConfigurationFrames.h"
#include "../studio/StudioFixture.h"

#include "app/studio/InspectorHelpButtonModel.h"
#include "foundation/ManualScheduler.h"
#include "support/CoachTipsUnlocked.h"
#include "support/QmlLoadCheck.h"

#include "RecordingAgentLinkControl.h"
#include "foundation/UserDefaults.h"
#include "navigation/FeatureCoachTipController.h"
#include "support/WaitUntil.h"
#include "SettingsRootScene.h"

#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace {

using namespace std::chrono_literals;

// The settings window's root on a real studio of the simulated keyboard, laid out in
// a window of the main window's minimum size.
class HardwareStudioHostTest : public StudioFixture {
protected:
    void SetUp() override
    {
        setGeneration(QStringLiteral("zv1"));
        storeConfiguration(defaultConfiguration());
        sim.connected();
        // The studio is built only once the link has the states of four keyboard pictures. If they
        // do not come, SetUp ends here and TearDown runs on empty pointers.
        ASSERT_TRUE(runUntil([this] { return sim.link->keyboardPictureStates().size() == 4; }));
        makeStudio(QivletStudioPresentation::embeddedClient, {}, false);
        // Drops the frames received so far, so that the write test can compare all that is
        // received with the expected frames.
        sim.keyboard.clearReceived();
        scene.load(QSize(1180, 680), {{"studio", QVariant::fromValue<QObject*>(studio.get())}});
    }
    void TearDown() override
    {
        // The scene's bindings read the studio, so the scene goes first and none of them is left
        // to run against a destroyed studio.
        scene.root.reset();
        studio.reset();
    }
    void settle() { scene.settle(); }
    QQuickItem* item(const QString& name) { return scene.item(name); }
    void click(QQuickItem* i) { scene.click(i); }

    SettingsRootScene scene;
};

}  // namespace

TEST_F(HardwareStudioHostTest, EveryShowingOfTheHardwareTabShowsTheStudio)
{
    // Each showing claims the keyboard for editing.
    EXPECT_EQ(agent.calls.count(QStringLiteral("ownerStudio")), 1);
    QObject* model = scene.model();
    // The model is at hand only as a QObject, so the tab is chosen by method name. On the same
    // thread the call runs at once.
    QMetaObject::invokeMethod(model, "selectTab", Q_ARG(QString, QStringLiteral("agent")));
    settle();
    EXPECT_EQ(agent.calls.count(QStringLiteral("ownerStudio")), 1);
    QMetaObject::invokeMethod(model, "selectTab", Q_ARG(QString, QStringLiteral("hardware")));
    settle();
    EXPECT_EQ(agent.calls.count(QStringLiteral("ownerStudio")), 2);
    // Claiming is repeated and launching is not: two showings give two ownerStudio calls but one
    // launchOwner.
    EXPECT_EQ(agent.calls.count(QStringLiteral("launchOwner")), 1);
}

// The write tip stands in room of its own between the scrolled inspector and the write
// bar it points to: the inspector's controls (the light bar's presets, the magnetic
// port's modules) are never under it, and the room goes with the tip.
TEST_F(HardwareStudioHostTest, TheWriteTipStandsAboveTheWriteBarAndCoversNoneOfTheInspector)
{
    const CoachTipsUnlocked tips;
    // The scene was loaded in SetUp, before the tips were unlocked, so they are asked to look
    // again.
    FeatureCoachTipController::shared().refreshInterested();
    QQuickItem* tip = item(QStringLiteral("bindWriteTip"));
    ASSERT_TRUE(tip);
    // Waits for the full 1 and settles in every round, as positions read while the tip is still
    // appearing would not be final.
    ASSERT_TRUE(waitForEvents([&] { settle(); return tip->property("shown").toDouble() == 1; }, 10s));
    settle();
    const auto rect = [this](const char* name) { return SettingsRootScene::sceneRect(item(QString::fromLatin1(name))); };
    const QRectF bubble = rect("featureCoachTipBubble");
    // Scene y grows downwards, so these two bounds place the bubble below the scroll area and
    // above the write button.
    EXPECT_GE(bubble.top(), rect("inspectorScroll").bottom());
    EXPECT_LE(bubble.bottom(), rect("writeButton").top());

    const qreal scrollHeight = rect("inspectorScroll").height();
    click(item(QStringLiteral("dismissButton")));
    // Waits for the height, not just for the tip to vanish: the scroll area grows only as that
    // room closes.
    ASSERT_TRUE(waitForEvents([&] { settle(); return tip->height() == 0; }, 10s));
    EXPECT_GT(rect("inspectorScroll").height(), scrollHeight) << "the inspector has its room back";
}

// The modes tip (next after the write tip) stands in room of its own between the drawn
// keyboard and the mode panel whose segments it speaks of: it covers neither the canvas
// nor the inspector, the canvas drawn smaller keeps the lever's caption inside its card,
// and the canvas has its height back once the tip is dismissed.
TEST_F(HardwareStudioHostTest, TheModesTipStandsAboveTheModePanelAndCoversNeitherCanvasNorInspector)
{
    const CoachTipsUnlocked tips;
    FeatureCoachTipController::shared().refreshInterested();
    QQuickItem* writeTip = item(QStringLiteral("bindWriteTip"));
    ASSERT_TRUE(writeTip);
    ASSERT_TRUE(waitForEvents([&] { settle(); return writeTip->property("shown").toDouble() == 1; }, 10s));
    // The modes tip waits for the write tip to be dismissed. The wait below also wants the write
    // tip's height at 0, since a closing room would still move the items measured here.
    click(item(QStringLiteral("dismissButton")));
    QQuickItem* tip = item(QStringLiteral("modeVsAgentTip"));
    ASSERT_TRUE(tip);
    ASSERT_TRUE(waitForEvents([&] { settle(); return writeTip->height() == 0 && tip->property("shown").toDouble() == 1; }, 10s));
    settle();

    const auto rect = [this](const char* name) {
        QQuickItem* found = item(QString::fromLatin1(name));
        // A missing item is reported by name and measured as an empty rectangle, so the test fails
        // without following a null pointer.
        EXPECT_TRUE(found) << name;
        return found ? SettingsRootScene::sceneRect(found) : QRectF();
    };
    // Searched for within this tip, so that the card of another tip cannot be measured by mistake.
    const QRectF bubble = SettingsRootScene::sceneRect(SettingsRootScene::find(tip, QStringLiteral("bubbleCard")));
    // The bubble is held from three sides: below the canvas, above the mode panel and left of the
    // inspector.
    EXPECT_GE(bubble.top(), rect("canvasFrame").bottom());
    EXPECT_LE(bubble.bottom(), rect("modePanelTitle").top());
    EXPECT_LE(bubble.right(), rect("studioInspectorPane").left());
    EXPECT_FALSE(bubble.intersects(rect("studioStatusBar")));
    const QRectF lever = rect("hotspot.toggleSwitch");
    const QRectF caption = SettingsRootScene::sceneRect(SettingsRootScene::find(item(QStringLiteral("hotspot.toggleSwitch")), QStringLiteral("caption")));
    // One pixel of slack on each side allows for fractional positions: a lever from 100 to 200
    // admits a caption from 99 to 201.
    EXPECT_TRUE(lever.adjusted(-1, -1, 1, 1).contains(caption)) << "caption " << caption.top() << "-" << caption.bottom() << " in the lever "
                                                              << lever.top() << "-" << lever.bottom();

    const qreal canvasHeight = rect("canvasFrame").height();
    // Both tips name their button alike; with the write tip gone, this finds the one of the modes
    // tip.
    click(item(QStringLiteral("dismissButton")));
    // The canvas gives its height to the room around the tip, so the height of that room is what
    // has to reach 0.
    ASSERT_TRUE(waitForEvents([&] { settle(); return item(QStringLiteral("modeTipRoom"))->height() == 0; }, 10s));
    EXPECT_GT(rect("canvasFrame").height(), canvasHeight) << "the canvas has its room back";
    EXPECT_TRUE(item(QStringLiteral("hardwareAssemblyPlaceholder")));
}

TEST_F(HardwareStudioHostTest, WritingFromTheTabReachesTheKeyboardAndFinishingHandsItBack)
{
    // With the studio's own link up, the write tip is wanted and the connect tip is not.
    EXPECT_TRUE(item(QStringLiteral("bindWriteTip"))->property("isActive").toBool());
    EXPECT_FALSE(item(QStringLiteral("deviceConnectTip"))->property("isActive").toBool());
    // Its bubble stands above the write button it points to, never on it.
    EXPECT_LE(SettingsRootScene::sceneRect(item(QStringLiteral("bindWriteTip"))).bottom(),
              SettingsRootScene::sceneRect(item(QStringLiteral("writeButton"))).top());

    // The tabs of the first generation; choosing one selects its inspector.
    ASSERT_TRUE(item(QStringLiteral("partTab_toggleSwitch")));
    EXPECT_FALSE(item(QStringLiteral("partTab_magneticPort")));
    click(item(QStringLiteral("partTab_oledDisplay")));
    EXPECT_EQ(studio->selectedPart(), QivletStudioPart::oledDisplay);
    EXPECT_EQ(item(QStringLiteral("inspectorPartName"))->property("text").toString(), QStringLiteral("LCD 屏幕"));

    QQuickItem* write = item(QStringLiteral("writeButton"));
    ASSERT_TRUE(write);
    EXPECT_TRUE(write->isEnabled());
    // The click only starts the write: the studio is syncing right after it, and settleWrite()
    // carries the write to its end before the frames are compared.
    click(write);
    EXPECT_TRUE(studio->isSyncing());
    ASSERT_TRUE(settleWrite());
    settle();
    // Choosing a part edits nothing, so the keyboard receives exactly the default configuration
    // stored in SetUp.
    EXPECT_EQ(sim.keyboard.receivedFrames(), DefaultConfigurationFrames::defaultConfigurationFrames());

    QQuickItem* message = item(QStringLiteral("alertMessage"));
    ASSERT_TRUE(message) << "the write-result alert is not shown";
    EXPECT_EQ(item(QStringLiteral("alertTitle"))->property("text").toString(), QStringLiteral("写入结果"));
    EXPECT_EQ(message->property("text").toString(), QStringLiteral("配置已成功写入键盘，并收到固件确认。"));
    // No tip draws over the alert: they wait while it shows.
    EXPECT_FALSE(item(QStringLiteral("bindWriteTip"))->property("isActive").toBool());
    // Forgets the claims made so far, so that the check below sees only the calls made by
    // finishing.
    agent.calls.clear();
    agent.installed = true;
    click(item(QStringLiteral("alertButton_完成编辑")));
    EXPECT_FALSE(studio->showsWriteResultAlert());
    EXPECT_FALSE(item(QStringLiteral("alertMessage")));
    // Compares the whole list: finishing hands the keyboard to the daemon with this one call and
    // makes no other.
    EXPECT_EQ(agent.calls, QStringList{QStringLiteral("ownerDaemon")});
    EXPECT_TRUE(studio->isTransitioningToKeyboardControl());
}

// The connect tip is wanted only while nobody holds the keyboard: the daemon's hold,
// as the agent link says it, counts as connected.
TEST_F(HardwareStudioHostTest, TheConnectTipIsWantedOnlyWhileNobodyHoldsTheKeyboard)
{
    RecordingAgentLinkControl agentLink;
    agentLink.keyboard = KeyboardHolder::agentDaemon;
    scene.root->setProperty("agentLink", QVariant::fromValue<QObject*>(&agentLink));
    // Set before the disconnect, or the link could come back by itself and the tip would rightly
    // stay away.
    sim.link->setSuppressAutomaticConnection(true);
    sim.link->disconnect();
    sim.settle();
    settle();
    ASSERT_FALSE(sim.link->isConnected());
    ASSERT_TRUE(item(QStringLiteral("deviceConnectTip")));
    EXPECT_FALSE(item(QStringLiteral("deviceConnectTip"))->property("isActive").toBool()) << "the daemon holds the keyboard";
    // Changing the field alone tells nobody; publish() makes the scene read the holder again.
    agentLink.keyboard = KeyboardHolder::nobody;
    agentLink.publish();
    settle();
    EXPECT_TRUE(item(QStringLiteral("deviceConnectTip"))->property("isActive").toBool());
    // The agent link is a local of this test while the scene lives on until TearDown, so the root
    // has to let go of it here.
    scene.root->setProperty("agentLink", QVariant::fromValue<QObject*>(nullptr));
}

TEST_F(HardwareStudioHostTest, TheStudiosDevicePageHasTheRootsKeyboardLinkAndAgent)
{
    RecordingAgentLinkControl agentLink;
    // Loads the root anew in place of the one from SetUp, this time with the keyboard link and the
    // agent link as well.
    scene.load(QSize(1180, 680), {{"studio", QVariant::fromValue<QObject*>(studio.get())},
                                  {"bleManager", QVariant::fromValue<QObject*>(sim.link.get())},
                                  {"agentLink", QVariant::fromValue<QObject*>(&agentLink)}});
    studio->setShowsDeviceInfo(true);
    settle();
    QQuickItem* loader = item(QStringLiteral("deviceInfoPage"));
    ASSERT_TRUE(loader) << "the device sheet does not show";
    // The named item only loads the page; the page itself is its item property, which is null
    // while nothing is loaded.
    auto* page = loader->property("item").value<QQuickItem*>();
    ASSERT_TRUE(page);
    // Compared by address: the page has to work on the very objects given to the root, not on
    // others of the same kind.
    EXPECT_EQ(page->property("bleManager").value<QObject*>(), sim.link.get());
    EXPECT_EQ(page->property("agentLink").value<QObject*>(), &agentLink);
    click(item(QStringLiteral("deviceInfoCloseButton")));
    EXPECT_FALSE(studio->showsDeviceInfo());
    // The agent link dies at the end of this body, before TearDown runs, so the scene that refers
    // to it is dropped now.
    scene.root.reset();
}

TEST_F(HardwareStudioHostTest, StudioViewsLoadWithoutWarnings)
{
    const QStringList files = QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/QivletConfig/studio"));
    // Guards the loop below, which would pass without testing anything if the listing were empty.
    ASSERT_TRUE(files.contains(QStringLiteral("QivletStudioView.qml")));
    for (const QString& file : files)
        EXPECT_EQ(QmlLoadCheck::warnings(QmlLoadCheck::moduleFile(QStringLiteral("QivletConfig"), "studio/" + file)),
                  QStringList())
            << qPrintable(file);
    // The studio itself, on the model.
    QQmlComponent component(&scene.engine);
    component.setData("import QtQuick\nimport QivletConfig\nQivletStudioView { width: 1180; height: 680 }\n",
                      QUrl(QStringLiteral("qrc:/studio-view.qml")));
    // Collected from before the view is created, so that warnings from its first bindings count
    // too.
    QStringList warnings;
    QObject::connect(&scene.engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const QQmlError& e : list)
            warnings << e.toString();
    });
    // The studio is given as an initial property, so it is in place before the bindings first run.
    // Set afterwards, they would start without one and could warn.
    std::unique_ptr<QObject> view(component.createWithInitialProperties({{"studio", QVariant::fromValue<QObject*>(studio.get())}}));
    ASSERT_TRUE(view) << qPrintable(component.errorString());
    // Selecting a part changes the inspector shown, so the warnings of these inspectors are
    // gathered as well as those of the first view.
    for (const char* part : {"lightBar", "oledDisplay", "key4", "toggleSwitch", "magneticPort"})
        studio->setSelectedPartText(QString::fromLatin1(part));
    QCoreApplication::processEvents();
    EXPECT_EQ(warnings, QStringList());
}

TEST(InspectorHelpButtonModel, OpensOnEntryAndClosesSixtyMillisecondsAfterTheLastExit)
{
    struct Report {
        // Counted from the report before it, not from the first entry.
        int afterMs;
        bool entered;
    };
    struct Case {
        const char* what;
        std::vector<Report> reports;  // after the first entry
        bool presentedAfter59, presentedAfter60;
    };
    // Each exit starts the 60 ms again. In the last case the exits fall at 0, 20 and 40 ms, so the
    // popover is still open at 99 and closed at 100; a close left over from the first exit would
    // have come at 60. An entry calls the close off, even one at 59 ms.
    const Case cases[] = {
        {"left and nothing entered", {{0, false}}, true, false},
        {"into the popover 30 ms later", {{0, false}, {30, true}}, true, true},
        {"back onto the icon within 60 ms", {{0, false}, {59, true}}, true, true},
        {"several exits leave one close", {{0, false}, {20, false}, {20, false}}, true, false},
    };
    for (const Case& c : cases) {
        // Time moves only through advance(), which makes 59 and 60 ms exact without any sleeping.
        // The scheduler is declared before the model so that it outlives it.
        ManualScheduler scheduler;
        InspectorHelpButtonModel help(nullptr, &scheduler);
        EXPECT_FALSE(help.isPresented());
        help.pointerEntered();
        EXPECT_TRUE(help.isPresented()) << c.what;
        for (const Report& r : c.reports) {
            scheduler.advance(std::chrono::milliseconds(r.afterMs));
            r.entered ? help.pointerEntered() : help.pointerExited();
        }
        // The two checks enclose the deadline: 59 ms after the last report is still too early, and
        // one more reaches 60.
        scheduler.advance(59ms);
        EXPECT_EQ(help.isPresented(), c.presentedAfter59) << c.what;
        scheduler.advance(1ms);
        EXPECT_EQ(help.isPresented(), c.presentedAfter60) << c.what;
    }
}
