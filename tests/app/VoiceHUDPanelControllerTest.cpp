/*
 * Drives the voice capsule's panel controller and checks when its floating panel appears, where it
 * stands and how it is dragged. A test changes the speech service's recording flag, status line or
 * committed text; the controller answers by making, showing or hiding the panel, and the result is
 * read off the fake panel. Time passes through the scheduler's advance(), so the linger is checked
 * to the millisecond. Coordinates have y growing upwards, so a panel's origin is its bottom-left
 * corner.
 */
#include "app/voice/VoiceHUDPanelController.h"

#include "FakeFloatingPanel.h"
#include "app/voice/VoiceInputFloatingHUDModel.h"
#include "platform/FakeScreenLayout.h"
#include "support/SpeechServiceFixture.h"
#include "ui/FakeDesktopReduceMotion.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Controller = VoiceHUDPanelController;

namespace {

// The visible part, y 40 to 1055, is smaller than the whole frame, so a result worked out from the
// whole frame would fail the sums below.
const ScreenFrame kScreen{{0, 0, 1920, 1080}, {0, 40, 1920, 1015}};
const ScreenFrame kRightScreen{{1920, 0, 1280, 800}, {1920, 0, 1280, 800}};

// Member order matters: the controller takes references to members above it, and its lambdas read
// mainWindow, panel and panelsMade, so it is built after them and destroyed before them.
struct Panel : SpeechServiceFixture {
    FakeScreenLayout screens;
    FakeDesktopReduceMotion reduceMotion;
    std::optional<Controller::MainWindowFrame> mainWindow;
    FakeFloatingPanel* panel = nullptr;
    int panelsMade = 0;
    NativeSpeechTranscriptionService& speech = makeService();
    Controller controller{Controller::Services{
        speech, scheduler, screens, reduceMotion,
        [this](VoiceInputFloatingHUDModel&) -> std::unique_ptr<FloatingPanel> {
            ++panelsMade;
            auto made = std::make_unique<FakeFloatingPanel>();
            // The raw pointer just watches; ownership leaves with the returned unique_ptr, so it
            // is valid for as long as the controller keeps the panel.
            panel = made.get();
            return made;
        },
        [this] { return mainWindow; }}};

    Panel()
    {
        screens.list = {kScreen, kRightScreen};
        controller.install();
        controller.observe();
    }
    bool shown() const { return panel && panel->orderedIn; }
};

}  // namespace

TEST(VoiceHUDPanel, ShownWhileRecordingAndFinalisingThen1350MsAfterTheCommit)
{
    Panel p;
    p.controller.install();  // once only
    // The panel is made when it first shows, not before.
    p.speech.setStatusMessage("就绪");
    EXPECT_EQ(p.panelsMade, 0);
    EXPECT_FALSE(p.shown());

    p.speech.setRecording(true);
    EXPECT_EQ(p.panelsMade, 1);
    EXPECT_TRUE(p.shown());
    p.speech.setRecording(false);
    p.speech.setStatusMessage("正在结束录音并整理文字…");
    EXPECT_TRUE(p.shown());
    p.speech.setLastCommittedText("你好");
    p.speech.setStatusMessage("QivType 已整理并写入：你好");
    EXPECT_TRUE(p.shown());
    p.scheduler.advance(1349ms);
    EXPECT_TRUE(p.shown());
    p.scheduler.advance(1ms);
    EXPECT_FALSE(p.shown());
    EXPECT_FALSE(p.controller.wasVisible());

    // The same text once more does not bring it back.
    p.speech.setStatusMessage("已写入：你好");
    p.speech.setLastCommittedText("");
    p.speech.setLastCommittedText("你好");
    EXPECT_FALSE(p.shown());

    // A later recording shows the same panel again.
    p.speech.setRecording(true);
    EXPECT_TRUE(p.shown());
    EXPECT_EQ(p.panelsMade, 1);
}

TEST(VoiceHUDPanel, ANewRecordingInsideTheLingerKeepsItShown)
{
    Panel p;
    p.speech.setLastCommittedText("第一句");
    EXPECT_TRUE(p.shown());
    p.scheduler.advance(1s);
    p.speech.setLastCommittedText("");
    p.speech.setRecording(true);
    // Two seconds have now passed since the commit, beyond its 1350 ms, so a hide left over from
    // it would have struck by here.
    p.scheduler.advance(1s);
    EXPECT_TRUE(p.shown());
    // A status line that still speaks of tidying keeps it too.
    p.speech.setRecording(false);
    p.speech.setStatusMessage("正在结束录音并整理文字…");
    p.speech.setLastCommittedText("第二句");
    p.scheduler.advance(2s);
    EXPECT_TRUE(p.shown());
}

TEST(VoiceHUDPanel, PlacedAboveTheMainWindowOrTheMainScreenBottom)
{
    struct Case {
        const char* what;
        std::optional<Controller::MainWindowFrame> window;
        int mainScreen;
        QPointF origin;
    };
    // The panel is 180 wide, centred, and 18 above its base: the window's middle is 100 + 1180 / 2
    // = 690, less 90 gives 600, and 200 + 18 gives 218. With the window's bottom at −30 the
    // visible bottom at 40 is the base, hence 58; with no screen known the result is 18, not −12.
    const Case cases[] = {
        {"above the window", Controller::MainWindowFrame{{100, 200, 1180, 680}, kScreen.visibleFrame}, 0, {600, 218}},
        {"raised to the screen's visible bottom", Controller::MainWindowFrame{{100, -30, 1180, 680}, kScreen.visibleFrame},
         0, {600, 58}},
        {"a window without a screen", Controller::MainWindowFrame{{100, -30, 1180, 680}, std::nullopt}, 0, {600, 18}},
        {"no window: the main screen", std::nullopt, 1, {1920 + 640 - 90, 18}},
        {"no main screen: the first", std::nullopt, -1, {870, 58}},
    };
    for (const Case& c : cases) {
        Panel p;
        p.mainWindow = c.window;
        p.screens.main = c.mainScreen;
        p.speech.setRecording(true);
        EXPECT_EQ(p.panel->currentFrame, QRectF(c.origin, Controller::kPanelSize)) << c.what;
    }
    // With an empty screen list the place is that of a 1280-wide area starting at (0, 0): 1280 / 2
    // − 90 = 550.
    Panel none;
    none.screens.list.clear();
    none.speech.setRecording(true);
    EXPECT_EQ(none.panel->currentFrame.topLeft(), QPointF(640 - 90, 18));
}

TEST(VoiceHUDPanel, ADragMovesTheShownPanelInsideTheScreenAndHoldsForLaterShowings)
{
    Panel p;
    p.speech.setRecording(true);
    const QPointF start = p.panel->currentFrame.topLeft();  // (870, 58)
    // The capsule is given the whole translation since the drag began, with y downwards, and the
    // panel moves by the difference.
    p.controller.capsule()->dragChanged(10, 4);
    EXPECT_EQ(p.panel->currentFrame.topLeft(), start + QPointF(10, -4));
    // Past the right edge of the right-hand screen: kept 8 points inside it.
    p.controller.capsule()->dragChanged(2230, -702);
    // The step is (2220, 706) from (880, 54), which would reach (3100, 760); the limits are x 3012
    // and y 734.
    EXPECT_EQ(p.panel->currentFrame, QRectF(1920 + 1280 - 180 - 8, 800 - 58 - 8, 180, 58));
    p.controller.capsule()->dragEnded();
    const QPointF dropped = p.panel->currentFrame.topLeft();
    EXPECT_EQ(p.controller.userFrameOrigin(), dropped);

    // Updates while shown do not move it; the next showing comes back to the drop.
    p.speech.setStatusMessage("正在结束录音并整理文字…");
    p.speech.setRecording(false);
    EXPECT_EQ(p.panel->currentFrame.topLeft(), dropped);
    // No text was committed, so there is no linger and the panel goes at once.
    p.speech.setStatusMessage("已写入：");
    EXPECT_FALSE(p.shown());
    // Wiping the fake's frame proves that the next showing sets it anew; the old value would
    // otherwise pass by itself.
    p.panel->currentFrame = {};
    p.speech.setRecording(true);
    EXPECT_EQ(p.panel->currentFrame.topLeft(), dropped);
}

TEST(VoiceHUDPanel, ClampingKeepsTheMarginAndTheUpperBoundWins)
{
    FakeScreenLayout screens;
    screens.list = {kScreen};
    struct Case {
        const char* what;
        QPointF origin;
        QSizeF size;
        QPointF clamped;
    };
    // The lowest corner allowed is (0 + 8, 40 + 8); the highest for a 180 × 58 panel is (1920 −
    // 188, 1055 − 66) = (1732, 989). For a 2000-wide panel the upper x is −88, below the lower
    // bound of 8, and −88 is the answer.
    const Case cases[] = {
        {"inside", {300, 300}, {180, 58}, {300, 300}},
        {"below and left", {-50, 0}, {180, 58}, {8, 48}},
        {"off every screen: the main one", {5000, 5000}, {180, 58}, {1920 - 188, 1055 - 66}},
        {"wider than the screen", {100, 100}, {2000, 58}, {1920 - 2000 - 8, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Controller::clampedOrigin(c.origin, c.size, screens), c.clamped) << c.what;
    screens.list.clear();
    EXPECT_EQ(Controller::clampedOrigin({2000, -5}, {180, 58}, screens), QPointF(1280 - 188, 8));
}

TEST(VoiceHUDPanel, EitherButtonStopsARunningRecordingWithTheShortPressCleanUp)
{
    // Both settings of the short-press option must lead to the same status line, so the buttons do
    // not depend on it.
    for (bool shortPressCleanUp : {true, false}) {
        Panel p;
        p.speech.setShortPressQivTypeEnabled(shortPressCleanUp);
        p.controller.capsule()->cancel();  // nothing runs: nothing happens
        EXPECT_FALSE(p.speech.isRecording());
        EXPECT_NE(p.speech.statusMessage(), "正在结束录音并整理文字…");
        p.speech.setRecording(true);
        p.controller.capsule()->cancel();
        EXPECT_FALSE(p.speech.isRecording());
        EXPECT_EQ(p.speech.statusMessage(), "正在结束录音并整理文字…");
        p.speech.setRecording(true);
        p.controller.capsule()->confirm();
        EXPECT_FALSE(p.speech.isRecording());
    }
}

TEST(VoiceHUDPanel, TheLingerRunsFromTheLastOfTwoCommits)
{
    Panel p;
    p.speech.setLastCommittedText("第一句");
    p.speech.setStatusMessage("已写入：第一句");
    p.scheduler.advance(500ms);
    p.speech.setLastCommittedText("第二句");
    p.speech.setStatusMessage("已写入：第二句");
    // The clock stands at 1849 ms: past the first commit's limit of 1350, one short of the
    // second's, 500 + 1350 = 1850.
    p.scheduler.advance(1349ms);
    EXPECT_TRUE(p.shown());
    p.scheduler.advance(501ms);
    EXPECT_FALSE(p.shown());
}
