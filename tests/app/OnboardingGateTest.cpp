#include "PermissionServicesFixture.h"
#include "app/onboarding/ContentViewModel.h"
#include "navigation/FeatureCoachTipController.h"
#include "navigation/UnifiedOnboardingStorage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using Kind = QivletOnboardingPermissionKind;
using P = PermissionServicesFixture::Permission;

const QString kGateCompleted = QString::fromLatin1(UnifiedOnboardingStorage::completedKey);

// The gate over the fixture's services, with a tip controller of its own in which
// one tip waits for the onboarding to end.
struct ModelGate : PermissionServicesFixture {
    FeatureCoachTipController tips{defaults.get()};
    std::unique_ptr<ContentViewModel> model;

    // Without `microphoneLoaded`, the microphone's layers load on its first read.
    explicit ModelGate(const QList<P>& missing = {}, bool completed = false, bool microphoneLoaded = true)
    {
        if (completed)
            defaults->setBool(kGateCompleted, true);
        microphone.loaded = microphoneLoaded;
        grantAllBut(missing);
        model = std::make_unique<ContentViewModel>(
            ContentViewModel::Services{relay, speech, *defaults, tips, opener, scheduler});
        model->setBleManager(link.get());
        model->setAgentLink(&agent);
        tips.request(FeatureCoachTipID::deviceConnect);
    }
    void run(std::chrono::milliseconds by)
    {
        scheduler.advance(by);
        QCoreApplication::processEvents();
    }
    bool completed() const { return defaults->boolValue(kGateCompleted).value_or(false); }
    bool tipShown() const { return tips.presented().has_value(); }
    // The relay's prompt is held back exactly until `span` from now.
    ::testing::AssertionResult heldBackFor(std::chrono::milliseconds span)
    {
        run(span - 1ms);
        if (!relay.isPermissionOnboardingSuppressed())
            return ::testing::AssertionFailure() << "released before " << span.count() << " ms";
        run(1ms);
        if (relay.isPermissionOnboardingSuppressed())
            return ::testing::AssertionFailure() << "still held back at " << span.count() << " ms";
        return ::testing::AssertionSuccess();
    }
};

}  // namespace

TEST(OnboardingGate, TheSnapshotCopiesTheThreeServicesAndBothSpeechLinesAreTheStatusLine)
{
    ModelGate g({P::microphone, P::bluetoothOff});
    const QivletOnboardingPermissionState& s = g.model->onboardingPermissionState();
    EXPECT_TRUE(s.bluetoothPermissionGranted);
    EXPECT_FALSE(s.bluetoothPoweredOn);
    EXPECT_FALSE(s.microphoneGranted);
    EXPECT_TRUE(s.speechRecognitionGranted && s.siriEnabled && s.dictationEnabled);
    EXPECT_TRUE(s.inputMonitoringGranted && s.accessibilityGranted);
    EXPECT_EQ(s.voiceSummary, g.relay.statusMessage());
    EXPECT_EQ(s.speechSummary, g.speech.statusMessage());
    EXPECT_EQ(s.speechStatusMessage, s.speechSummary);
    EXPECT_FALSE(g.model->allPermissionsGranted());

    // Without a keyboard link Bluetooth reads missing, and asking for it asks nothing.
    g.model->setBleManager(nullptr);
    EXPECT_FALSE(g.model->onboardingPermissionState().bluetoothPermissionGranted);
    g.model->onboardingActions().requestPermission(Kind::bluetooth);
    EXPECT_FALSE(g.completed());
}

TEST(OnboardingGate, EachActionHoldsThePromptBackFourSecondsAndARequestSixty)
{
    struct Case {
        const char* what;
        std::function<void(const QivletOnboardingActions&)> use;
        std::chrono::milliseconds heldBack;
    };
    const Case cases[] = {
        {"recheck", [](const QivletOnboardingActions& a) { a.recheckPermissions(); }, 4s},
        {"try experience", [](const QivletOnboardingActions& a) { a.toggleTryExperience(); }, 4s},
        {"request", [](const QivletOnboardingActions& a) { a.requestPermission(Kind::microphone); }, 60s},
    };
    for (const Case& c : cases) {
        ModelGate g({P::microphone});
        g.run(10s);
        g.relay.setShowsPermissionOnboarding(true);
        c.use(g.model->onboardingActions());
        EXPECT_FALSE(g.relay.showsPermissionOnboarding()) << c.what;
        EXPECT_TRUE(g.heldBackFor(c.heldBack)) << c.what;
    }

    // The try experience is the voice key's press: it starts a dictation.
    ModelGate g;
    g.model->onboardingActions().toggleTryExperience();
    EXPECT_TRUE(g.speech.isRecording());
}

TEST(OnboardingGate, ShowingTheWindowHidesThePromptAndHoldsItBackOnlyWhilePending)
{
    for (const bool completed : {false, true}) {
        ModelGate g({P::microphone}, completed);
        g.relay.setShowsPermissionOnboarding(true);
        g.model->appear();
        EXPECT_FALSE(g.relay.showsPermissionOnboarding()) << completed;
        EXPECT_EQ(g.relay.isPermissionOnboardingSuppressed(), !completed) << completed;
        if (!completed) {
            EXPECT_TRUE(g.heldBackFor(60s));
        }
        // The reads it starts come back on their own time.
        EXPECT_EQ(g.speech.lastPermissionCheckSummary().isEmpty(), false) << completed;
    }
}

TEST(OnboardingGate, AllGrantedCompletesOnlyOnAChangeNeverForTheFirstValue)
{
    // Granted from the start: the overlay stays.
    ModelGate g;
    EXPECT_TRUE(g.model->allPermissionsGranted());
    g.model->appear();
    g.run(3s);
    EXPECT_FALSE(g.model->onboardingCompleted());
    EXPECT_FALSE(g.tipShown());

    // One withdrawn while pending: held back for 60 s.
    g.grantAllBut({P::siri});
    EXPECT_FALSE(g.model->allPermissionsGranted());
    EXPECT_FALSE(g.model->onboardingCompleted());

    // The last one turns granted: completed at once, prompt off, tips refreshed.
    QSignalSpy completedChanged(g.model.get(), &ContentViewModel::onboardingCompletedChanged);
    g.relay.setShowsPermissionOnboarding(true);
    g.grantAllBut({});
    EXPECT_TRUE(g.completed());
    EXPECT_TRUE(g.model->onboardingCompleted());
    EXPECT_EQ(completedChanged.count(), 1);
    EXPECT_FALSE(g.relay.showsPermissionOnboarding());
    EXPECT_TRUE(g.tipShown());

    // Withdrawn after completion: nothing comes back and nothing is held back.
    g.run(61s);
    g.grantAllBut({P::dictation});
    EXPECT_TRUE(g.model->onboardingCompleted());
    EXPECT_FALSE(g.relay.isPermissionOnboardingSuppressed());
}

// The microphone is read once it decides whether every permission is granted (the
// pending onboarding then ends by itself, as with a microphone read at launch), and
// not while another permission is missing or the onboarding is done.
TEST(OnboardingGate, TheMicrophoneIsReadWhenItAloneDecidesThatEveryPermissionIsGranted)
{
    ModelGate pending({P::bluetoothOff}, false, false);
    pending.model->appear();
    pending.run(3s);
    EXPECT_EQ(pending.microphone.reads, 0) << "Bluetooth is off: the microphone decides nothing";
    pending.grantAllBut({});
    EXPECT_GE(pending.microphone.reads, 1);
    EXPECT_TRUE(pending.model->onboardingPermissionState().microphoneGranted);
    EXPECT_TRUE(pending.completed()) << "the last one turned granted";

    ModelGate done({}, true, false);
    done.model->appear();
    done.run(3s);
    EXPECT_EQ(done.microphone.reads, 0) << "a completed onboarding waits for a view that shows it";
    EXPECT_TRUE(done.speech.isMicrophoneLeftUnread());
}

TEST(OnboardingGate, AWithdrawnPermissionWhilePendingHoldsThePromptBackSixtySeconds)
{
    ModelGate g;
    g.run(5s);
    g.grantAllBut({P::accessibility});
    EXPECT_TRUE(g.heldBackFor(60s));
}

TEST(OnboardingGate, TheCompletionIsTheSameForEveryPairOfFlags)
{
    for (const auto& [microphone, paste] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        ModelGate g({P::microphone});
        g.model->completeOnboarding(microphone, paste);
        EXPECT_TRUE(g.completed());
        EXPECT_TRUE(g.model->onboardingCompleted());
        EXPECT_TRUE(g.tipShown());
        EXPECT_TRUE(g.heldBackFor(60s));
    }
}

TEST(OnboardingGate, TheFlagTurningFalseBringsTheOnboardingBackWithThePromptHeldBack)
{
    struct Case {
        const char* what;
        std::function<void(ModelGate&)> undo;
    };
    const Case cases[] = {
        {"key removed", [](ModelGate& g) { g.defaults->remove(kGateCompleted); }},
        {"replay", [](ModelGate& g) { UnifiedOnboardingStorage::resetForReplay(*g.defaults, g.tips); }},
    };
    for (const Case& c : cases) {
        ModelGate g({P::microphone}, true);
        g.model->appear();
        g.run(70s);
        ASSERT_TRUE(g.model->onboardingCompleted());
        QSignalSpy completedChanged(g.model.get(), &ContentViewModel::onboardingCompletedChanged);
        c.undo(g);
        EXPECT_FALSE(g.model->onboardingCompleted()) << c.what;
        EXPECT_EQ(completedChanged.count(), 1) << c.what;
        EXPECT_TRUE(g.heldBackFor(60s)) << c.what;
    }
}
