#include "PermissionServicesFixture.h"
#include "app/onboarding/OnboardingPermissionRequests.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using Kind = QivletOnboardingPermissionKind;
using P = PermissionServicesFixture::Permission;
namespace Links = SystemSettingsLinks;

// Second address in the Bluetooth-off case: it is tried after the privacy pane's address has been
// refused.
const QString kBluetoothSettings = "x-apple.systempreferences:com.apple.BluetoothSettings";

QString requestLink(const char* address) { return QString::fromLatin1(address); }

// Both helpers end by processing events, so queued work has run before a test looks at the result.
struct Requests : PermissionServicesFixture {
    void request(Kind kind)
    {
        OnboardingPermissionRequests::requestSingleOnboardingPermission(kind, services(), &agent);
        QCoreApplication::processEvents();
    }
    void run(std::chrono::milliseconds by)
    {
        scheduler.advance(by);
        QCoreApplication::processEvents();
    }
};

}  // namespace

TEST(OnboardingPermissionRequests, EachKindOpensWhatItTriesAtOnceOrOneSecondLaterOnlyWhileStillMissing)
{
    const QStringList combinedThenApp = PermissionServicesFixture::combinedThenApplication();
    struct Case {
        const char* what;
        Kind kind;
        QList<P> missing;
        // The opener records refused addresses too: the accessibility case accepts nothing, yet
        // its whole chain of attempts is expected in the calls.
        QSet<QString> accepted;
        QStringList atOnce;
        QStringList afterOneSecond;  // what follows at +1.0 s
    };
    const Case cases[] = {
        // No audio input: nothing to ask for; the sound settings open at once where
        // the desktop has them, and nothing opens where it has none.
        {"microphone missing", Kind::microphone, {P::microphone}, {requestLink(Links::microphone)}, {requestLink(Links::microphone)}, {}},
        {"microphone missing, no sound settings", Kind::microphone, {P::microphone}, {}, {}, {}},
        {"microphone granted", Kind::microphone, {}, {requestLink(Links::microphone)}, {}, {}},
        {"speech recognition missing, falls through", Kind::speechRecognition, {P::speechRecognition},
         {requestLink(Links::privacy)}, {}, QStringList{requestLink(Links::speechRecognition)} + Links::combinedList()},
        {"speech recognition granted", Kind::speechRecognition, {}, {}, {}, {}},
        {"input monitoring missing", Kind::inputMonitoring, {P::inputMonitoring}, {requestLink(Links::inputMonitoring)}, {},
         {requestLink(Links::inputMonitoring)}},
        {"accessibility missing, nothing opens", Kind::accessibility, {P::accessibility}, {}, {},
         QStringList{requestLink(Links::accessibility)} + combinedThenApp},
        {"accessibility granted", Kind::accessibility, {}, {}, {}, {}},
        {"Bluetooth off: privacy pane refused, settings pane opens", Kind::bluetooth, {P::bluetoothOff},
         {kBluetoothSettings}, {}, {requestLink(Links::bluetooth), kBluetoothSettings}},
        {"Bluetooth undecided and on", Kind::bluetooth, {}, {requestLink(Links::bluetooth)}, {}, {}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case starts with an empty call record and its own clock.
        Requests f;
        f.grantAllBut(c.missing);
        f.opener.accepted = c.accepted;
        f.request(c.kind);
        EXPECT_EQ(f.opener.calls, c.atOnce) << c.what;
        // 999 ms and then 1 ms bracket the delay: the calls must be unchanged at 999 ms and
        // complete at exactly 1000 ms.
        f.run(999ms);
        EXPECT_EQ(f.opener.calls, c.atOnce) << c.what << ": not before the second";
        f.run(1ms);
        // Skips the calls already counted in atOnce. With one immediate microphone call, the
        // comparison starts at index 1 and expects nothing more.
        EXPECT_EQ(f.callsSince(c.atOnce.size()), c.afterOneSecond) << c.what;
        // The services' own deferred re-reads change nothing already decided.
        f.run(3s);
        EXPECT_EQ(f.callsSince(c.atOnce.size()), c.afterOneSecond) << c.what;
    }
}

// "再检查一次" on the microphone row looks again at once: a microphone plugged in
// since shows without waiting for a deferred read; one still missing stays missing.
TEST(OnboardingPermissionRequests, AMissingMicrophoneWithoutSoundSettingsIsLookedAtAgainAtOnce)
{
    for (const bool pluggedIn : {true, false}) {
        Requests f;
        f.grantAllBut({P::microphone});
        ASSERT_FALSE(f.speech.microphoneGranted());
        // Changed behind the service's back, after it has already reported the microphone missing,
        // so a true result below can come only from a new read.
        if (pluggedIn)
            f.microphone.current = MicrophoneAccess::Status::Authorized;
        f.request(Kind::microphone);
        // The clock has not been advanced, so a read left to the scheduler would be too late for
        // this check.
        EXPECT_EQ(f.speech.microphoneGranted(), pluggedIn);
        EXPECT_EQ(f.microphone.requests, 0) << "nothing is asked for";
        EXPECT_TRUE(f.opener.calls.isEmpty());
    }
}

TEST(OnboardingPermissionRequests, TheBluetoothRequestCreatesTheCentralAndConnectsOnlyWhenTheApplicationOwnsTheKeyboard)
{
    const std::tuple<const char*, std::optional<BluetoothConnectionOwner>, bool> cases[] = {
        {"the application owns it", BluetoothConnectionOwner::qivletStudio, true},
        {"the daemon owns it", BluetoothConnectionOwner::agentDaemon, false},
        {"no agent link", std::nullopt, false},
    };
    for (const auto& [what, owner, connects] : cases) {
        Requests f;
        ASSERT_FALSE(f.link->hasCentral()) << "an undecided authorisation gives no central at start";
        // Suppression must be on beforehand; otherwise the last check could not show that the
        // request lifted it.
        ASSERT_TRUE(f.link->suppressAutomaticConnection());
        if (owner)
            f.agent.owner = *owner;
        // Called directly because request() passes the agent in every case, while the "no agent
        // link" case needs a null pointer. No events are processed afterwards, so the central must
        // exist when the call returns.
        OnboardingPermissionRequests::requestSingleOnboardingPermission(Kind::bluetooth, f.services(),
                                                                        owner ? &f.agent : nullptr);
        EXPECT_TRUE(f.link->hasCentral()) << what;
        EXPECT_TRUE(f.link->bluetoothPoweredOn()) << what << ": read once the central is there";
        // Connecting shows as suppression being lifted: false for the application's case, still
        // true when the daemon or nobody is known as owner.
        EXPECT_EQ(!f.link->suppressAutomaticConnection(), connects) << what;
    }
}

TEST(OnboardingPermissionRequests, EveryRequestHoldsTheRelaysPromptBackForSixtySecondsFromItsMoment)
{
    for (const Kind kind : QivletOnboardingPermissionKinds::allCases) {
        Requests f;
        // With nothing missing, the hold must come from the request itself and not from a missing
        // permission.
        f.grantAllBut({});
        // Moves the request away from time zero. The hold must then end at 65 s on the fixture's
        // clock; one counted from the start would end at 60 s and fail the check at 64.999 s.
        f.run(5s);
        // Raised first, so that the next check proves the request takes a prompt already showing
        // down.
        f.relay.setShowsPermissionOnboarding(true);
        f.request(kind);
        EXPECT_FALSE(f.relay.showsPermissionOnboarding());
        f.run(59999ms);
        EXPECT_TRUE(f.relay.isPermissionOnboardingSuppressed()) << int(kind);
        // The end is exclusive: at exactly 60000 ms after the request the hold is over.
        f.run(1ms);
        EXPECT_FALSE(f.relay.isPermissionOnboardingSuppressed()) << int(kind);
    }
}
