/*
 * Tests the QML anchor that shows a coach tip on a page, together with the controller that decides
 * whether the tip is presented. The anchor registers interest while it is active and really
 * visible; once onboarding is completed the controller presents the tip, and the anchor creates
 * its bubble. The controller and the standard defaults are shared by the whole process, so each
 * test sets the onboarding flag before it loads a page, and the fixture checks afterwards that no
 * tip is still presented.
 */
#include "TestAppearance.h"

#include "foundation/UserDefaults.h"
#include "navigation/FeatureCoachTipController.h"
#include "navigation/FeatureCoachTipStore.h"
#include "navigation/UnifiedOnboardingStorage.h"
#include "support/TempHome.h"

#include "support/QuickScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Tip = FeatureCoachTipID;

// Two pages in a StackLayout; the first anchors a tip. Runs on the process's
// controller and the standard defaults of a temporary home.
class FeatureCoachTipAnchorPages : public ::testing::Test {
protected:
    // Clearing the scene destroys the anchor, which has to withdraw its tip; one left in the
    // shared controller would carry over into the next test.
    void TearDown() override
    {
        scene.clear();
        ASSERT_EQ(controller().presented(), std::nullopt) << "an anchor outlived its page";
    }

    static FeatureCoachTipController& controller() { return FeatureCoachTipController::shared(); }
    static UserDefaults& defaults() { return UserDefaults::standard(); }
    static void setOnboardingCompleted(bool completed)
    {
        defaults().setBool(QString::fromLatin1(UnifiedOnboardingStorage::completedKey), completed);
    }

    // The tip's id and the primary action flag are pasted into the QML. An animation duration of 0
    // lets the tests read the bubble's state right after each change.
    void load(const char* tipId, bool enablePrimaryAction = true)
    {
        QString error;
        root = scene.load(QByteArray(R"(
import QtQuick
import QtQuick.Layouts
import QivletConfigUI
StackLayout {
    width: 600
    height: 400
    property bool tipActive: true
    Rectangle {
        objectName: "page0"
        FeatureCoachTipAnchor {
            objectName: "anchor"
            tipId: ")") + tipId + R"("
            isActive: tipActive
            alignment: Qt.AlignTop | Qt.AlignRight
            enablePrimaryAction: )" + (enablePrimaryAction ? "true" : "false") + R"(
            animationDuration: 0
        }
    }
    Item { objectName: "page1" }
}
)",
                          QSize(600, 400), &error);
        ASSERT_TRUE(root) << qPrintable(error);
    }

    QQuickItem* anchor() const { return root->findChild<QQuickItem*>(QStringLiteral("anchor")); }
    // The named item is a holder whose "item" property is the bubble itself, null while none is
    // shown; finding the holder does not yet mean that there is a bubble.
    QQuickItem* bubble() const
    {
        auto* loader = anchor()->findChild<QQuickItem*>(QStringLiteral("featureCoachTipBubble"));
        return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
    }
    bool bubbleShown() const { return anchor()->property("bubbleShown").toBool(); }
    // Needs a bubble on screen, so assert bubble() before asking for a button.
    QQuickItem* button(const char* name) const { return bubble()->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    // Emits the button's signal directly, so the result does not depend on where the button lies
    // or on window focus.
    static void click(QQuickItem* button) { QMetaObject::invokeMethod(button, "clicked"); }

    // Members are made in this order and destroyed in reverse: the temporary home is in place
    // before the appearance and the scene exist, and goes after them.
    TempHome home;
    TestAppearance appearance;
    QuickScene scene;
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(FeatureCoachTipAnchorPages, FollowsRealVisibilityOfItsPageAndWindow)
{
    setOnboardingCompleted(true);
    load("tip.device.connect");
    struct Step {
        const char* what;
        std::function<void()> act;
        bool shown;
    };
    // After the first step they come in pairs, one that hides the tip and one that undoes it, so
    // each way of hiding starts from a shown tip.
    const Step steps[] = {
        {"appears", [] {}, true},
        {"page switched away", [this] { root->setProperty("currentIndex", 1); }, false},
        {"page switched back", [this] { root->setProperty("currentIndex", 0); }, true},
        {"window hidden", [this] { scene.window().hide(); }, false},
        {"window shown", [this] { scene.window().show(); }, true},
        {"inactive", [this] { root->setProperty("tipActive", false); }, false},
        {"active again", [this] { root->setProperty("tipActive", true); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // Controller and anchor must agree at each step: a hidden tip leaves neither interest in
        // the controller nor a bubble item in the scene.
        EXPECT_EQ(controller().isShowing(Tip::deviceConnect), step.shown);
        EXPECT_EQ(controller().isInterested(Tip::deviceConnect), step.shown);
        EXPECT_EQ(bubbleShown(), step.shown);
        EXPECT_EQ(bubble() != nullptr, step.shown);
    }

    // Top trailing, 12 from the edges; the page's layout is untouched.
    EXPECT_EQ(anchor()->size(), QSizeF(600, 400));
    // The bubble's top right corner in the root's coordinates: 600 wide less 12 gives 588.
    const QPointF corner = bubble()->mapToItem(root, QPointF(bubble()->width(), 0));
    EXPECT_EQ(corner, QPointF(588, 12));
    EXPECT_EQ(bubble()->width(), 380);

    // Destroyed while shown: the tip goes with it (checked in TearDown).
    delete root->findChild<QQuickItem*>(QStringLiteral("page0"));
    EXPECT_EQ(controller().presented(), std::nullopt);
}

TEST_F(FeatureCoachTipAnchorPages, WaitsForOnboardingAndHidesAgainOnReplay)
{
    setOnboardingCompleted(false);
    load("tip.voice.empty_history");
    // Interest does not wait for onboarding, only the showing does. That is why writing the flag
    // below is enough to bring the tip up, with no reload.
    EXPECT_TRUE(controller().isInterested(Tip::voiceEmptyHistory));
    EXPECT_FALSE(bubbleShown());

    setOnboardingCompleted(true);  // written by whoever finishes the onboarding
    EXPECT_TRUE(controller().isShowing(Tip::voiceEmptyHistory));
    EXPECT_TRUE(bubbleShown());

    UnifiedOnboardingStorage::resetForReplay();
    // Replay takes the presented tip away but leaves the anchor's interest, so completing the
    // onboarding again shows the same tip once more.
    EXPECT_EQ(controller().presented(), std::nullopt);
    EXPECT_FALSE(bubbleShown());
    EXPECT_TRUE(controller().isInterested(Tip::voiceEmptyHistory));

    setOnboardingCompleted(true);
    EXPECT_TRUE(bubbleShown());
}

TEST_F(FeatureCoachTipAnchorPages, ButtonsCompleteTheTip)
{
    // The primary button needs both the anchor's permission and a tip that has a shortcut; the
    // second row lacks the former, the third the latter.
    struct Case {
        const char* tipId;
        bool enablePrimaryAction;
        bool primaryShown;
    };
    const Case cases[] = {
        {"tip.device.connect", true, true},
        {"tip.device.connect", false, false},       // the my-devices page
        {"tip.hardware.bind_write", true, false},  // a tip without a shortcut
    };
    setOnboardingCompleted(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tipId) + (c.enablePrimaryAction ? " enabled" : " disabled"));
        // Either button marks the tip as seen, and the first two rows use the same tip, so without
        // this reset the second row would find it already completed.
        FeatureCoachTipStore::resetAllSeen();
        load(c.tipId, c.enablePrimaryAction);
        ASSERT_TRUE(bubble());
        EXPECT_TRUE(button("dismissButton")->isVisible());
        EXPECT_EQ(button("primaryButton")->isVisible(), c.primaryShown);
        // Uses the primary button where it is shown, else the dismiss button, so the rows cover
        // both ways to complete a tip.
        click(c.primaryShown ? button("primaryButton") : button("dismissButton"));
        EXPECT_TRUE(FeatureCoachTipStore::isSeen(*FeatureCoachTipIDs::fromRawValue(QString::fromLatin1(c.tipId))));
        EXPECT_FALSE(bubbleShown());
        EXPECT_EQ(bubble(), nullptr);
        // Removes this row's anchor before the next row resets the seen tips and loads its own.
        scene.clear();
    }
}

// A tip that names its target stands beside it, on the side asked for where the
// window has room, else on the other, and never over it.
TEST_F(FeatureCoachTipAnchorPages, ATipWithATargetStandsBesideIt)
{
    setOnboardingCompleted(true);
    // The target is 28 high in a window of 640. At 40 it leaves 40 above and 572 below, at 300 it
    // leaves 300 and 312, and at 560 only 52 below, so the first and third rows get the side they
    // ask for and the others must switch.
    struct Case {
        int targetY;
        const char* alignment;
        bool below;
    };
    const Case cases[] = {
        {300, "Qt.AlignTop", false},    // room above: above, as asked
        {40, "Qt.AlignTop", true},      // no room above: below
        {40, "Qt.AlignBottom", true},   // below, as asked
        {560, "Qt.AlignBottom", false}, // no room below: above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.targetY) + " " + c.alignment);
        QString error;
        // The first placeholder takes the target's y, the second the vertical half of the
        // alignment; the right half is the same for all rows.
        root = scene.load(QStringLiteral(R"(
import QtQuick
import QivletConfigUI
Item {
    width: 600
    height: 640
    Rectangle { id: target; objectName: "target"; x: 20; y: %1; width: 560; height: 28 }
    FeatureCoachTipAnchor {
        objectName: "anchor"
        tipId: "tip.hardware.mode_vs_agent"
        isActive: true
        alignment: %2 | Qt.AlignRight
        target: target
        animationDuration: 0
    }
}
)")
                              .arg(c.targetY)
                              .arg(QLatin1String(c.alignment))
                              .toUtf8(),
                          QSize(600, 640), &error);
        ASSERT_TRUE(root) << qPrintable(error);
        ASSERT_TRUE(bubble());
        // Renders a frame, so that the bubble has been sized and placed before it is measured.
        scene.window().grabWindow();
        auto* target = root->findChild<QQuickItem*>(QStringLiteral("target"));
        // Both rectangles are in the root's coordinates: the bubble is mapped there, and the
        // target is a direct child of the root, so its x and y already are.
        const QRectF placed = bubble()->mapRectToItem(root, QRectF(0, 0, bubble()->width(), bubble()->height()));
        const QRectF aimed(target->x(), target->y(), target->width(), target->height());
        EXPECT_FALSE(placed.intersects(aimed)) << placed.y() << "+" << placed.height();
        // For a target at 40 the bottom edge is 68, so a bubble below it starts at 68 or further
        // down. The target spans 20 to 580 of a width of 600, which leaves no room at its sides: a
        // bubble that neither overlaps it nor stands below is above.
        EXPECT_EQ(placed.top() >= aimed.bottom(), c.below) << placed.y();
        EXPECT_GE(placed.top(), 0);
        EXPECT_LE(placed.bottom(), 640);
        scene.clear();
        // The item went with the scene, so the pointer must not be used until the next load sets
        // it.
        root = nullptr;
    }
}
