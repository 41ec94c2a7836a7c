/*
 * Checks which settings addresses are tried for missing permissions, in which order and when. Most
 * tests give a fake opener the set of addresses it accepts and compare its recorded calls;
 * grantAllBut first brings the services into a state where the listed permissions are missing.
 * Delays run on the fixture's manual clock. The last test puts the desktop opener over stub
 * programs instead, so it has to wait for real events until they have answered.
 */
#include "PermissionServicesFixture.h"
#include "app/diagnostics/VoicePermissionSettings.h"
#include "app/onboarding/OnboardingPermissionRequests.h"
#include "platform/DesktopSystemSettingsOpener.h"
#include "support/StubProgramFolder.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;

namespace {

using P = PermissionServicesFixture::Permission;
namespace Links = SystemSettingsLinks;

QString link(const char* address) { return QString::fromLatin1(address); }
// Passes every call on and counts those not answered yet.
struct CountingOpener final : SystemSettingsOpener {
    // Held by reference, so the wrapped opener has to outlive this one.
    SystemSettingsOpener& inner;
    int unanswered = 0;

    explicit CountingOpener(SystemSettingsOpener& opener) : inner(opener) {}
    void open(const QString& address, Completion done) override { inner.open(address, counted(std::move(done))); }
    void openSettingsApplication(Completion done) override { inner.openSettingsApplication(counted(std::move(done))); }
    // The two queries take no completion, so they pass straight through and leave the count alone.
    QStringList lastResortAddresses(const QStringList& addresses) const override
    {
        return inner.lastResortAddresses(addresses);
    }
    bool canOpen(const QString& address) const override { return inner.canOpen(address); }
    // Raises the count before the inner opener gets the call, so a completion that runs at once
    // still brings it back to where it was. The returned callback captures this, so the object
    // must live until its completions have run.
    Completion counted(Completion done)
    {
        ++unanswered;
        return [this, done = std::move(done)](bool opened) {
            --unanswered;
            // A caller may pass no completion; its call is counted down all the same.
            if (done)
                done(opened);
        };
    }
};

}  // namespace

TEST(SystemSettingsLinks, OpenFirstAvailableSkipsNonAddressesAndStopsAtTheFirstThatOpens)
{
    const QString mic = link(Links::microphone), bt = link(Links::bluetooth);
    struct Case {
        const char* what;
        QStringList addresses;
        QSet<QString> accepted;
        bool opened;
        QStringList calls;
    };
    // The accepted set is what the fake opener says yes to, and calls is what it must have been
    // asked, in order. In "first refused, second opens" bt is asked and refused, then mic is asked
    // and opens: calls is {bt, mic} and the answer true.
    const Case cases[] = {
        {"empty list: no call", {}, {mic}, false, {}},
        {"texts that are no address are skipped", {"", "not an address", "%zz", mic}, {mic}, true, {mic}},
        {"first refused, second opens", {bt, mic}, {mic}, true, {bt, mic}},
        {"the first that opens ends it", {bt, mic}, {bt, mic}, true, {bt}},
        {"none opens", {bt, mic}, {}, false, {bt, mic}},
    };
    for (const Case& c : cases) {
        FakeSystemSettingsOpener opener(c.accepted);
        // Stays empty until the completion runs, which tells a missing answer from the answer
        // false. With the fake opener the answer has to be there when the call returns.
        std::optional<bool> opened;
        Links::openFirstAvailable(opener, c.addresses, [&](bool answer) { opened = answer; });
        ASSERT_TRUE(opened.has_value()) << c.what;
        EXPECT_EQ(*opened, c.opened) << c.what;
        EXPECT_EQ(opener.calls, c.calls) << c.what;
    }

    // The last resort: the combined list, then the settings application.
    for (const bool applicationOpens : {false, true}) {
        FakeSystemSettingsOpener opener;
        opener.acceptsSettingsApplication = applicationOpens;
        std::optional<bool> opened;
        Links::openCombinedPrivacySettings(opener, [&](bool answer) { opened = answer; });
        EXPECT_EQ(opener.calls, PermissionServicesFixture::combinedThenApplication());
        // An optional without a value equals neither true nor false, so a completion that never
        // ran fails here too.
        EXPECT_EQ(opened, applicationOpens);
    }
}

TEST(VoicePermissionSettings, OpensThePaneOfTheFirstMissingPermissionWhosePaneOpens)
{
    const QStringList combinedThenApp = PermissionServicesFixture::combinedThenApplication();
    const QString bt = link(Links::bluetooth), mic = link(Links::microphone), speech = link(Links::speechRecognition),
                  access = link(Links::accessibility);
    struct Case {
        const char* what;
        QList<P> missing;
        QSet<QString> accepted;
        QStringList calls;
    };
    // The order of the missing list must not matter: {accessibility, microphone} still asks for
    // the microphone's pane first. In the last case seven permissions are missing and only the
    // seventh pane opens, so the recorded calls spell out the whole checking order, with dictation
    // leading to the keyboard pane.
    const Case cases[] = {
        {"nothing missing: the combined list's first that opens", {}, {bt}, {bt}},
        {"Bluetooth switched off counts as missing", {P::bluetoothOff}, {bt, mic}, {bt}},
        {"microphone and accessibility missing: the microphone only", {P::accessibility, P::microphone},
         {mic, access}, {mic}},
        {"a pane that does not open passes on", {P::accessibility, P::microphone}, {access}, {mic, access}},
        {"no pane opens: combined, then the app", {P::microphone, P::speechRecognition}, {},
         QStringList{mic, speech} + combinedThenApp},
        {"the checking order",
         {P::inputMonitoring, P::accessibility, P::dictation, P::siri, P::speechRecognition, P::microphone,
          P::bluetoothOff},
         {link(Links::inputMonitoring)},
         {bt, mic, speech, link(Links::siri), link(Links::keyboard), access, link(Links::inputMonitoring)}},
    };
    for (const Case& c : cases) {
        PermissionServicesFixture f;
        f.grantAllBut(c.missing);
        f.opener.accepted = c.accepted;
        VoicePermissionSettings::openFirstMissingVoicePermissionSettings(f.services());
        EXPECT_EQ(f.opener.calls, c.calls) << c.what;
    }
}

TEST(VoicePermissionSettings, RequestsAgainThenOpensWhatIsMissingWhenTheDelayHasPassed)
{
    PermissionServicesFixture f;
    f.grantAllBut({P::microphone});
    // Changed after grantAllBut has published the microphone as denied, so the request below finds
    // it undecided and asks.
    f.microphone.current = MicrophoneAccess::Status::NotDetermined;
    // Both panes would open, so the one that is called tells whether the microphone still counted
    // as missing.
    f.opener.accepted = {link(Links::microphone), link(Links::bluetooth)};
    f.inputAccess.calls.clear();

    VoicePermissionSettings::requestPermissionsThenOpenPrivacySettingsIfNeeded(f.services(), 0.45);
    EXPECT_EQ(f.microphone.requests, 1) << "an undecided microphone is asked for";
    EXPECT_TRUE(f.inputAccess.calls.contains("requestListen"));
    EXPECT_TRUE(f.inputAccess.calls.contains("trusted(prompt)"));
    // The delay of 0.45 s is 450 ms: nothing may open at 449 ms, and the one millisecond further
    // down makes the step due.
    f.scheduler.advance(449ms);
    EXPECT_TRUE(f.opener.calls.isEmpty());

    // Granted before the step runs: the flags of that moment decide.
    f.microphone.answer(true, MicrophoneAccess::Status::Authorized);
    QCoreApplication::processEvents();
    f.scheduler.advance(1ms);
    // With the microphone granted nothing is missing, so the combined list is used and its
    // Bluetooth pane opens.
    EXPECT_EQ(f.opener.calls, QStringList{link(Links::bluetooth)});

    // Two calls within the delay open twice.
    f.opener.calls.clear();
    // Counted from here, the first step is due at 450 ms and the second, asked for at 200 ms, at
    // 650 ms. The clock stops at both moments, so the count goes from 1 to 2.
    VoicePermissionSettings::requestPermissionsThenOpenPrivacySettingsIfNeeded(f.services(), 0.45);
    f.scheduler.advance(200ms);
    VoicePermissionSettings::requestPermissionsThenOpenPrivacySettingsIfNeeded(f.services(), 0.45);
    f.scheduler.advance(250ms);
    EXPECT_EQ(f.opener.calls.size(), 1);
    f.scheduler.advance(200ms);
    EXPECT_EQ(f.opener.calls.size(), 2);
}

// On this desktop a request never lands on another permission's pane: a missing
// permission without a pane here opens the settings application.
TEST(VoicePermissionSettings, OnTheDesktopAPermissionWithoutAPaneOpensTheSettingsApplication)
{
    StubProgramFolder programs;
    programs.add("gnome-control-center");
    struct Case {
        const char* what;
        QList<P> missing;
        std::optional<QivletOnboardingPermissionKind> request;  // none: the diagnostics' opener
        const char* started;
    };
    // Sound and Bluetooth have panes here, so their names follow the program's; the other
    // permissions start it without a pane name.
    const Case cases[] = {
        {"onboarding, speech recognition", {P::speechRecognition}, QivletOnboardingPermissionKind::speechRecognition,
         "gnome-control-center"},
        {"onboarding, microphone", {P::microphone}, QivletOnboardingPermissionKind::microphone,
         "gnome-control-center sound"},
        {"onboarding, Bluetooth off", {P::bluetoothOff}, QivletOnboardingPermissionKind::bluetooth,
         "gnome-control-center bluetooth"},
        {"diagnostics, speech recognition", {P::speechRecognition}, std::nullopt, "gnome-control-center"},
        {"diagnostics, accessibility and input monitoring", {P::accessibility, P::inputMonitoring}, std::nullopt,
         "gnome-control-center"},
    };
    for (const Case& c : cases) {
        PermissionServicesFixture f;
        f.grantAllBut(c.missing);
        // Declared after the fixture and therefore destroyed before it, since it is given the
        // fixture's scheduler.
        DesktopSystemSettingsOpener desktop({"GNOME", {programs.path()}}, f.scheduler);
        CountingOpener opener(desktop);
        const VoicePermissionServices services{*f.link, f.relay, f.speech, opener, f.scheduler};
        // The stub folder serves the whole loop and its record grows, so each case looks only at
        // the calls from this mark on.
        const qsizetype before = programs.calls().size();
        if (c.request) {
            OnboardingPermissionRequests::requestSingleOnboardingPermission(*c.request, services, &f.agent);
            QCoreApplication::processEvents();
            // Runs what the request has put on the manual clock for the next second; the
            // diagnostics' opener below needs no such step.
            f.scheduler.advance(1s);
        } else {
            VoicePermissionSettings::openFirstMissingVoicePermissionSettings(services);
        }
        // Every program has ended before its scheduler goes.
        ASSERT_TRUE(waitForEvents([&] { return opener.unanswered == 0 && programs.calls().size() > before; }))
            << c.what;
        EXPECT_EQ(programs.calls().mid(before), QStringList{c.started}) << c.what;
    }
}
