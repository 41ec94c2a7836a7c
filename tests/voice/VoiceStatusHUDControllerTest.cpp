/*
 * Drives the status HUD controller with a hand-moved clock and a fake screen list, so hide delays
 * and positions can be checked exactly and without waiting. Tests show states, advance the
 * scheduler and then read back the state, visibility, pending hide and origin. A counter on the
 * orderedFront signal tells a state that was really presented from one that was dropped.
 */
#include "voice/VoiceStatusHUDController.h"

#include "foundation/ManualScheduler.h"
#include "platform/FakeScreenLayout.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Kind = VoiceStatusHUDState::Kind;

namespace {

// Suppression compares the texts as well as the kind, so the recording and processing texts here
// must stay equal to the ones the controller recognises.
const VoiceStatusHUDState kRecording{Kind::recording, "录音中", "再次按语音键结束"};
const VoiceStatusHUDState kProcessing{Kind::processing, "本地识别中", "正在整理语音文本"};
const VoiceStatusHUDState kWarning{Kind::warning, "识别失败", "请重试或检查语音权限"};
const VoiceStatusHUDState kSuccess{Kind::success, "已写入", "你好"};

// The controller is built from references to scheduler and screens, so both must be declared
// before it; they are then also destroyed after it.
struct Hud {
    ManualScheduler scheduler;
    FakeScreenLayout screens;
    VoiceStatusHUDController controller{scheduler, screens};
    int ordersFront = 0;

    Hud()
    {
        // The lambda keeps this, so a Hud has to stay at one address while its controller lives.
        QObject::connect(&controller, &VoiceStatusHUDController::orderedFront, [this] { ++ordersFront; });
    }
};

}  // namespace

TEST(VoiceStatusHUD, SuppressionIgnoresExactlyTheTwoRecordingPhaseStates)
{
    struct Case {
        const char* what;
        VoiceStatusHUDState state;
        bool shown;
    };
    const Case cases[] = {
        {"recording", kRecording, false},
        {"processing", kProcessing, false},
        {"recording, another subtitle", {Kind::recording, "录音中", "松开语音键结束"}, true},
        {"processing texts with another kind", {Kind::recording, "本地识别中", "正在整理语音文本"}, true},
        {"warning", kWarning, true},
    };
    // A fresh Hud for each case keeps the counts and pending hides of one case out of the next.
    for (const Case& c : cases) {
        Hud hud;
        hud.controller.setSuppressRecordingStates(true);
        // This hide is due at 1.5 s and the tested state arrives at 1 s. The later step of 600 ms
        // ends at 1.6 s, just past it: a suppressed state lets the hide happen, while a shown one
        // has replaced it and stays visible.
        hud.controller.show(kSuccess, 1.5);
        hud.scheduler.advance(1s);
        hud.controller.show(c.state);
        EXPECT_EQ(hud.controller.state() == c.state, c.shown) << c.what;
        // The success state accounts for the first count, so a second one appears only if the
        // tested state was presented.
        EXPECT_EQ(hud.ordersFront, c.shown ? 2 : 1) << c.what;
        // A suppressed state leaves the earlier automatic hide pending.
        hud.scheduler.advance(600ms);
        EXPECT_EQ(hud.controller.isVisible(), c.shown) << c.what;
    }
    Hud unsuppressed;
    unsuppressed.controller.show(kRecording);
    EXPECT_EQ(unsuppressed.controller.state(), kRecording);
    EXPECT_TRUE(unsuppressed.controller.isVisible());
}

TEST(VoiceStatusHUD, EveryShownStateReplacesThePendingHide)
{
    Hud hud;
    hud.controller.show(kWarning, 1.5);
    // Without a delay a state stays until something else hides it, so the 1.5 s hide of the
    // warning must be gone.
    hud.controller.show(kSuccess);
    hud.scheduler.advance(60s);
    EXPECT_TRUE(hud.controller.isVisible());
    EXPECT_EQ(hud.controller.state(), kSuccess);

    // Of two delays, the later one counts.
    hud.controller.show(kWarning, 1.0);
    // The first hide would fall at 1 s; still being visible at 2 s proves it was replaced, and the
    // panel goes at 3 s.
    hud.controller.show(kSuccess, 3.0);
    hud.scheduler.advance(2s);
    EXPECT_TRUE(hud.controller.isVisible());
    hud.scheduler.advance(1s);
    EXPECT_FALSE(hud.controller.isVisible());
    EXPECT_FALSE(hud.controller.hasPendingHide());
    EXPECT_TRUE(hud.controller.hasPanel());  // kept for the next state
}

TEST(VoiceStatusHUD, HideBeforeAnyStateDoesNothing)
{
    Hud hud;
    hud.controller.hide();
    EXPECT_FALSE(hud.controller.isVisible());
    EXPECT_FALSE(hud.controller.hasPanel());
    EXPECT_FALSE(hud.controller.hasPendingHide());
    EXPECT_EQ(hud.ordersFront, 0);

    hud.controller.show(kWarning, 2.0);
    // Hiding by hand must also drop the timed hide, or it could cut short a state shown later.
    hud.controller.hide();
    EXPECT_FALSE(hud.controller.hasPendingHide());
}

TEST(VoiceStatusHUD, PlacedCentred44AboveTheVisibleBottomOfTheMainScreen)
{
    Hud hud;
    hud.controller.show(kWarning);
    // With no screens, x is 590, the same as 720 - 130 on a screen 1440 wide, and the bottom
    // counts as 0.
    EXPECT_EQ(hud.controller.origin(), QPointF(590, 44));  // no screen at all

    // The second rectangle is the visible part; its y of 70 is the bottom edge, as y grows upwards
    // here.
    const ScreenFrame laptop{{0, 0, 1440, 900}, {0, 70, 1440, 805}};
    const ScreenFrame side{{1440, 0, 1920, 1080}, {1440, 0, 1920, 1080}};
    hud.screens.list = {laptop, side};
    hud.screens.main = 1;
    hud.controller.show(kWarning);
    // The centre of the side screen is 1440 + 960, and taking 130, half the panel's width, gives x
    // = 2270.
    EXPECT_EQ(hud.controller.origin(), QPointF(1440 + 960 - 130, 44));
    hud.screens.main = -1;  // no main screen: the first
    hud.controller.show(kWarning);
    EXPECT_EQ(hud.controller.origin(), QPointF(720 - 130, 70 + 44));
}
