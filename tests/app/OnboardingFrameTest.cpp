/*
 * Drives the onboarding frame's view model, first over a bare settings store in a temporary home
 * and then over a content model built on the fixture's services. The stored step decides where a
 * frame opens, and each move writes the step back, so the tests read the store as closely as the
 * model. Permission snapshots come in from a test or from the content, while completion goes out
 * as a signal that the content turns into its own flag. What a test needs in the store must be
 * there before the models are built. The row model at the end is checked alone, without store or
 * content.
 */
#include "PermissionServicesFixture.h"
#include "app/onboarding/ContentViewModel.h"
#include "app/onboarding/PermissionStatusRowModel.h"
#include "app/onboarding/UnifiedQivletOnboardingViewModel.h"
#include "foundation/UserDefaults.h"
#include "navigation/FeatureCoachTipController.h"
#include "navigation/UnifiedOnboardingStorage.h"
#include "support/TempHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using Step = QivletOnboardingStep;

QString frameKey(const char* name) { return QString::fromLatin1(name); }

// The members depend on their order: the store's path comes from `home`, and the model works on
// the store. Destruction runs the other way, so the model goes first and the directory last.
struct OnboardingFrame {
    TempHome home;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};
    std::unique_ptr<UnifiedQivletOnboardingViewModel> model;

    // No value leaves the key out of the store altogether, which is a different start from a
    // stored 0 even though both open at welcome.
    explicit OnboardingFrame(std::optional<qint64> storedStep = std::nullopt)
    {
        // The step is written before the model exists, because the model takes its opening step
        // from the store.
        if (storedStep)
            defaults->setInteger(frameKey(UnifiedOnboardingStorage::currentStepKey), *storedStep);
        model = std::make_unique<UnifiedQivletOnboardingViewModel>(*defaults);
    }
    // Gives nullopt when the key is absent, so a test can tell a forgotten step from welcome,
    // which is stored as 0.
    std::optional<qint64> stored() const { return defaults->integer(frameKey(UnifiedOnboardingStorage::currentStepKey)); }
    // Changes four flags in a copy of the current state and hands it over in one call, so the
    // model sees a single change and the other fields keep their values.
    void grantSettingsFour(bool granted)
    {
        QivletOnboardingPermissionState state = model->permissionState();
        state.siriEnabled = state.dictationEnabled = state.accessibilityGranted = state.inputMonitoringGranted = granted;
        model->setPermissionState(state);
    }
};

}  // namespace

TEST(OnboardingFrame, TheStoredStepDecidesWhereItOpensWithItsButtons)
{
    struct Case {
        std::optional<qint64> stored;
        Step step;
        bool back;
        const char* primary;
    };
    // Only 1, 2 and 3 open a later step. An absent value and numbers outside 0 to 3, such as -1
    // and 4, fall back to welcome, where there is no Back button.
    const Case cases[] = {
        {std::nullopt, Step::welcome, false, "开始设置"},
        {-1, Step::welcome, false, "开始设置"},
        {0, Step::welcome, false, "开始设置"},
        {1, Step::dialogPermissions, true, "下一步"},
        {2, Step::settingsPermissions, true, "下一步"},
        {3, Step::tryInput, true, "进入工作台"},
        {4, Step::welcome, false, "开始设置"},
        {7, Step::welcome, false, "开始设置"},
    };
    for (const Case& c : cases) {
        OnboardingFrame f(c.stored);
        // The -99 only labels a failure message when nothing is stored; the model never gets it.
        const qint64 shown = c.stored.value_or(-99);
        EXPECT_EQ(f.model->step(), c.step) << shown;
        EXPECT_EQ(f.model->showsBack(), c.back) << shown;
        EXPECT_EQ(f.model->primaryTitle(), QString::fromUtf8(c.primary)) << shown;
        EXPECT_EQ(f.model->stepLabel(), QivletOnboardingSteps::stepperLabel(c.step)) << shown;
    }
    EXPECT_EQ(OnboardingFrame().model->stepLabels(), (QStringList{"欢迎", "蓝牙与语音", "按键权限", "开始体验"}));
}

TEST(OnboardingFrame, EveryMoveIsStoredAtOnceAndForwardFromTryInputFinishes)
{
    OnboardingFrame f;
    QSignalSpy completed(f.model.get(), &UnifiedQivletOnboardingViewModel::completed);
    f.model->moveToStep(2);  // a stepper tap, forward
    EXPECT_EQ(f.stored(), 2);
    f.model->moveToStep(0);  // and back
    EXPECT_EQ(f.stored(), 0);
    // A number outside the steps is ignored rather than clamped: 9 leaves the frame on welcome
    // instead of moving it to the last step.
    f.model->moveToStep(9);
    EXPECT_EQ(f.model->step(), Step::welcome) << "no such step";
    f.model->back();
    EXPECT_EQ(f.model->step(), Step::welcome) << "Back stays on welcome";
    for (const qint64 expected : {1, 2, 3}) {
        f.model->goForward();
        EXPECT_EQ(f.stored(), expected);
    }
    f.model->back();
    EXPECT_EQ(f.stored(), 2);
    // This goes from 2 to 3 again and completes nothing. Completion takes a further step forward
    // while the frame is already at 3, and that also removes the stored step.
    f.model->goForward();
    EXPECT_EQ(completed.count(), 0);
    f.model->goForward();  // "进入工作台"
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(f.stored(), std::nullopt);
}

TEST(OnboardingFrame, SkipRecordsTheFlagsForgetsTheStepAndReportsOnce)
{
    struct Case {
        bool microphone, inputMonitoring, accessibility;
        bool paste;
    };
    // The paste flag needs input monitoring and accessibility together: the second case has only
    // input monitoring and gives false, the third has both and gives true. The microphone has no
    // part in it.
    const Case cases[] = {
        {false, false, false, false},
        {true, true, false, false},
        {false, true, true, true},
    };
    for (const Case& c : cases) {
        OnboardingFrame f(1);
        QivletOnboardingPermissionState state;
        state.microphoneGranted = c.microphone;
        state.inputMonitoringGranted = c.inputMonitoring;
        state.accessibilityGranted = c.accessibility;
        f.model->setPermissionState(state);
        QSignalSpy completed(f.model.get(), &UnifiedQivletOnboardingViewModel::completed);
        f.model->finish();
        // The second call must change nothing, or the content would be told of the same completion
        // twice.
        f.model->finish();
        // Stops the test here on a wrong count, since `first()` on an empty spy has no element to
        // return.
        ASSERT_EQ(completed.count(), 1);
        EXPECT_EQ(completed.first(), (QVariantList{c.microphone, c.paste}));
        EXPECT_EQ(f.defaults->boolValue(frameKey(UnifiedOnboardingStorage::micPreGrantedKey)), c.microphone);
        EXPECT_EQ(f.defaults->boolValue(frameKey(UnifiedOnboardingStorage::pastePreGrantedKey)), c.paste);
        EXPECT_EQ(f.stored(), std::nullopt);
        // The key must be absent, not false: no content is attached here, so nobody answers the
        // signal by writing it.
        EXPECT_EQ(f.defaults->boolValue(frameKey(UnifiedOnboardingStorage::completedKey)), std::nullopt)
            << "the completion flag is the content's to write";
    }
}

TEST(OnboardingFrame, OnlyTheSystemSettingsStepAdvancesByItselfAndOnlyOnAChange)
{
    OnboardingFrame f(1);
    f.grantSettingsFour(true);
    EXPECT_EQ(f.model->step(), Step::dialogPermissions) << "never out of the dialog step";
    // The four grants are already there on arrival. A user who steps back to this page must be
    // able to stay on it, so arriving does not count as a change.
    f.model->moveToStep(2);
    EXPECT_EQ(f.model->step(), Step::settingsPermissions) << "no bounce without a change";
    // Only the summary text differs in this copy. The four flags go from true to true, so the new
    // state is taken in without a move.
    QivletOnboardingPermissionState rechecked = f.model->permissionState();
    rechecked.relayCheckSummary = QStringLiteral("键盘监听 已开启 · 检查于 18:22:41");
    f.model->setPermissionState(rechecked);
    EXPECT_EQ(f.model->step(), Step::settingsPermissions) << "a re-check that found the same grants at a new time";
    // Unlike a new state, this call looks at the grants as they stand, so it moves on without a
    // change and stores the new step.
    f.model->resumeProgressIfReady();  // shown again
    EXPECT_EQ(f.model->step(), Step::tryInput);
    EXPECT_EQ(f.stored(), 3);

    // A second frame starts with the four flags set to false, so that the later advance can only
    // come from the fourth grant turning true.
    OnboardingFrame g(2);
    g.grantSettingsFour(false);
    QivletOnboardingPermissionState state = g.model->permissionState();
    state.siriEnabled = state.dictationEnabled = state.accessibilityGranted = true;
    g.model->setPermissionState(state);
    EXPECT_EQ(g.model->step(), Step::settingsPermissions) << "three of four";
    state.inputMonitoringGranted = true;
    g.model->setPermissionState(state);
    EXPECT_EQ(g.model->step(), Step::tryInput) << "the last of the four";
}

TEST(OnboardingFrame, TheLayoutFollowsTheContentSize)
{
    using M = UnifiedQivletOnboardingViewModel;
    // The limit is exclusive: 979 is compact and 980 is not. These functions are static and depend
    // on the given size alone, so no frame or store is needed.
    EXPECT_TRUE(M::isCompact(979));
    EXPECT_FALSE(M::isCompact(980));
    EXPECT_EQ(M::panelHeight(500), 420);
    EXPECT_EQ(M::panelHeight(800), 684);
    EXPECT_EQ(M::mainColumnWidth(1200), 576);
    EXPECT_EQ(M::mainColumnWidth(1000), 500);
}

TEST(OnboardingFrame, TheActionsAreTheGivenOnesByKindName)
{
    OnboardingFrame f;
    QStringList calls;
    // The three actions are given by position: request, re-check, toggle. Each leaves its mark in
    // one list, which checks the order of the calls as well as their number.
    f.model->setActions({[&](QivletOnboardingPermissionKind kind) { calls << QivletOnboardingPermissionKinds::name(kind); },
                         [&] { calls << "recheck"; }, [&] { calls << "toggle"; }});
    f.model->requestPermission("speechRecognition");
    // No kind has this name, so the request is dropped before it reaches the action and leaves no
    // entry in the list.
    f.model->requestPermission("camera");
    f.model->recheckPermissions();
    f.model->toggleTryExperience();
    EXPECT_EQ(calls, (QStringList{"speechRecognition", "recheck", "toggle"}));
}

// Over a content model: its snapshot and actions, its completion, and a fresh
// start from the store when a replay comes while the frame still fades out.
TEST(OnboardingFrame, OverAContentItFollowsItReportsToItAndRestartsWhenItTurnsPendingAgain)
{
    using P = PermissionServicesFixture::Permission;
    PermissionServicesFixture s;
    // The microphone stays missing through the whole test. With every permission granted on a
    // change, the content would complete by itself before the frame does.
    s.grantAllBut({P::microphone});
    FeatureCoachTipController tips{s.defaults.get()};
    ContentViewModel content({s.relay, s.speech, *s.defaults, tips, s.opener, s.scheduler});
    content.setBleManager(s.link.get());
    UnifiedQivletOnboardingViewModel frame(*s.defaults);
    frame.setContent(&content);
    // Attaching the content copies its snapshot at once; the next change of a service must then
    // arrive without another call.
    EXPECT_EQ(frame.permissionState(), content.onboardingPermissionState());
    s.grantAllBut({P::microphone, P::siri});
    EXPECT_FALSE(frame.permissionState().siriEnabled);
    EXPECT_EQ(frame.permissionState(), content.onboardingPermissionState());

    s.relay.setShowsPermissionOnboarding(true);
    EXPECT_EQ(frame.recheckResult(), "") << "nothing said before a re-check";
    frame.recheckPermissions();
    EXPECT_TRUE(s.relay.isPermissionOnboardingSuppressed()) << "the content's action";
    // What it found, at once, under the button.
    EXPECT_FALSE(frame.permissionState().speechCheckSummary.isEmpty());
    EXPECT_EQ(frame.recheckResult(),
              frame.permissionState().relayCheckSummary + "\n" + frame.permissionState().speechCheckSummary);
    EXPECT_EQ(frame.permissionState().speechCheckSummary, s.speech.lastPermissionCheckSummary());

    // Jumps straight to the last step, from where going forward finishes. The text gives the
    // replay below something to clear.
    frame.moveToStep(3);
    frame.setTryInputFieldText("said");
    frame.goForward();
    EXPECT_TRUE(content.onboardingCompleted());
    // True because only the microphone and Siri are missing: input monitoring and accessibility
    // are still granted.
    EXPECT_EQ(s.defaults->boolValue(frameKey(UnifiedOnboardingStorage::pastePreGrantedKey)), true);

    // Clears the completion flag in the store while the same frame stays attached. The content
    // turns pending, and the frame must drop its step, its text and its finished state, or the
    // next `finish()` would do nothing.
    UnifiedOnboardingStorage::resetForReplay(*s.defaults, tips);
    EXPECT_FALSE(content.onboardingCompleted());
    EXPECT_EQ(frame.step(), Step::welcome);
    EXPECT_EQ(frame.tryInputFieldText(), "") << "the box starts empty as in a new view";
    frame.finish();
    EXPECT_TRUE(content.onboardingCompleted()) << "a second showing finishes again";
}

// Every step shows the microphone's state (the guide beside it names it): the frame
// over a pending onboarding reads it once, whichever step it opens at; over a
// completed one nothing, until a replay brings the onboarding back.
TEST(OnboardingFrame, OverAPendingOnboardingTheMicrophoneIsRead)
{
    using P = PermissionServicesFixture::Permission;
    for (const int stored : {0, 2}) {
        PermissionServicesFixture s;
        s.microphone.loaded = false;
        // With Bluetooth off the microphone does not decide whether everything is granted, so the
        // content has no reason of its own to read it and the count shows the frame's read alone.
        s.grantAllBut({P::bluetoothOff});
        s.defaults->setInteger(frameKey(UnifiedOnboardingStorage::currentStepKey), stored);
        FeatureCoachTipController tips{s.defaults.get()};
        ContentViewModel content({s.relay, s.speech, *s.defaults, tips, s.opener, s.scheduler});
        content.setBleManager(s.link.get());
        UnifiedQivletOnboardingViewModel frame(*s.defaults);
        // Building the content and the frame reads nothing; the read below comes from joining
        // them.
        ASSERT_EQ(s.microphone.reads, 0);
        frame.setContent(&content);
        EXPECT_EQ(s.microphone.reads, 1) << stored;
        EXPECT_TRUE(frame.permissionState().microphoneGranted) << stored;
        frame.goForward();
        EXPECT_EQ(s.microphone.reads, 1) << stored << ": once, then with the reads as ever";
    }

    PermissionServicesFixture s;
    s.microphone.loaded = false;
    s.grantAllBut({P::bluetoothOff});
    // Stored before the content is built, so the frame is attached to an onboarding that is
    // already done.
    s.defaults->setBool(frameKey(UnifiedOnboardingStorage::completedKey), true);
    FeatureCoachTipController tips{s.defaults.get()};
    ContentViewModel content({s.relay, s.speech, *s.defaults, tips, s.opener, s.scheduler});
    UnifiedQivletOnboardingViewModel frame(*s.defaults);
    frame.setContent(&content);
    EXPECT_EQ(s.microphone.reads, 0) << "a completed onboarding shows nothing";
    UnifiedOnboardingStorage::resetForReplay(*s.defaults, tips);
    EXPECT_EQ(s.microphone.reads, 1) << "the replay shows it";
    EXPECT_TRUE(frame.permissionState().microphoneGranted);
}

TEST(PermissionStatusRow, TheButtonShowsWithTitleAndActionAndFollowsTheGrant)
{
    struct Case {
        bool granted;
        const char* title;
        bool action;
        bool shows, enabled;
        const char* style;
        const char* word;
    };
    // The button shows only with both a title and an action, as the last two cases lack one each.
    // A grant does not hide it but disables it and makes it secondary; style and word follow the
    // grant alone.
    const Case cases[] = {
        {false, "再检查一次", true, true, true, "primary", "待开启"},
        {true, "再检查一次", true, true, false, "secondary", "已开启"},
        {false, "", true, false, true, "primary", "待开启"},
        {false, "打开蓝牙设置", false, false, true, "primary", "待开启"},
    };
    for (const Case& c : cases) {
        PermissionStatusRowModel row;
        row.setGranted(c.granted);
        row.setActionTitle(QString::fromUtf8(c.title));
        row.setHasAction(c.action);
        EXPECT_EQ(row.showsButton(), c.shows) << c.title << c.action;
        EXPECT_EQ(row.buttonEnabled(), c.enabled) << c.granted;
        EXPECT_EQ(row.buttonStyle(), QLatin1String(c.style)) << c.granted;
        EXPECT_EQ(row.statusWord(), QString::fromUtf8(c.word)) << c.granted;
    }
    // A word the step gives (what is missing) stands in the rule's place.
    PermissionStatusRowModel row;
    row.setGivenWord("未检测到麦克风或音频服务");
    EXPECT_EQ(row.statusWord(), "未检测到麦克风或音频服务");
    // An empty word hands the text back to the rule, and this row was never granted, so it reads
    // as still to be enabled.
    row.setGivenWord({});
    EXPECT_EQ(row.statusWord(), "待开启");
}
