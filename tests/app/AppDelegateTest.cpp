/*
 * Drives an AppDelegate through launch, activation, quit and reopening of the main window, and
 * checks when a changed program file resets the microphone permission. LaunchFixture builds the
 * delegate from fakes that answer inside the call and write down what they were asked. The relay,
 * clean-up and speech fakes write into one shared list, so the order across services can be
 * compared. Time moves only when a test advances the manual scheduler, while queued answers need
 * the event loop to be processed. Settings for a fake, such as its outcome or hash, have to be
 * made before the launch that reads them.
 */
#include "app/AppDelegate.h"
#include "app/PlatformQuitFilter.h"
#include "app/PermissionSignatureChecker.h"
#include "app/PluginRuntimeControl.h"
#include "app/island/QivletIslandAppSettings.h"
#include "foundation/ManualScheduler.h"
#include "foundation/UserDefaults.h"
#include "platform/ExecutableSignature.h"
#include "platform/FakeLoginItemService.h"
#include "platform/FakeTaskbarPresence.h"
#include "platform/MicrophonePermissionReset.h"
#include "platform/SingleInstance.h"
#include "studio/StudioSpeechService.h"
#include "studio/StudioTextCleanup.h"
#include "studio/StudioVoiceRelay.h"
#include "support/TempHome.h"
#include "support/WarningLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Completes the claim before claim() returns, so a test must choose the outcome before it launches
// the delegate.
struct FakeSingleInstance final : SingleInstance {
    Outcome outcome = Outcome::Primary;
    void claim(const QString&, Completion completion) override { completion(outcome); }
};

// An empty optional stands for a hash or identity that could not be read. Only currentHash() is
// counted, so a test can tell a start that looked at the identity alone from one that also hashed
// the program.
struct FakeSignature final : ExecutableSignature {
    std::optional<QString> hash;
    std::optional<QString> identity = QStringLiteral("2049:77:18000000:1700000000000000001");
    // Mutable because currentHash() is const and still has to count its calls. The count belongs
    // to the fixture's fake, so it runs on across relaunch().
    mutable int reads = 0;
    std::optional<QString> currentHash() const override
    {
        ++reads;
        return hash;
    }
    std::optional<QString> fileIdentity() const override { return identity; }
};

// The completion carries whatever status the test set, with an empty second value, and runs inside
// reset(). Even so, the checker's own answer arrives queued, so the tests process events before
// they look at it.
struct FakeMicrophone final : MicrophonePermissionReset {
    Status status = Status::Reset;
    int resets = 0;
    bool isSupported() const override { return true; }
    void reset(const QString&, Completion completion) override
    {
        ++resets;
        completion({status, {}});
    }
};

struct FakeSpeech final : StudioSpeechService {
    QList<bool> reads;  // requestIfNeeded of each read
    // Null until the fixture connects it. This fake checks for null before appending, while the
    // relay and clean-up fakes append without a check and need their list set first.
    QStringList* order = nullptr;
    bool microphoneGranted() const override { return false; }
    bool speechRecognitionGranted() const override { return false; }
    bool siriEnabled() const override { return false; }
    bool dictationEnabled() const override { return false; }
    void setLastPermissionCheckSummary(const QString&) override {}
    bool isRecording() const override { return false; }
    bool isLongPressRecording() const override { return false; }
    void toggleRecordingFromVoiceKey() override {}
    bool shortPressQivTypeEnabled() const override { return false; }
    void setShortPressQivTypeEnabled(bool) override {}
    bool longPressQivTypeEnabled() const override { return false; }
    void setLongPressQivTypeEnabled(bool) override {}
    int longPressThresholdMs() const override { return 500; }
    void setLongPressThresholdMs(int) override {}
    void performPermissionRead(bool requestIfNeeded) override
    {
        reads << requestIfNeeded;
        if (order)
            order->append("speech");
    }
};

struct FakeRelay final : StudioVoiceRelay {
    QStringList* order = nullptr;
    bool inputMonitoringGranted() const override { return false; }
    bool accessibilityGranted() const override { return false; }
    bool isListening() const override { return false; }
    void setShowsPermissionOnboarding(bool) override {}
    void performPermissionRead(bool requestIfNeeded, bool preferRequestAPI) override
    {
        // The flags are written as 0 or 1, so a read that neither asks the user nor prefers the
        // request API becomes "relay 0 0".
        order->append(QStringLiteral("relay %1 %2").arg(requestIfNeeded).arg(preferRequestAPI));
    }
    void refreshPermissions(bool, bool) override {}
    void updateRoutes(const QivletStudioDraft&) override {}
};

struct FakeCleanup final : StudioTextCleanup {
    QStringList* order = nullptr;
    bool enabled = false;
    bool isEnabled() const override { return enabled; }
    QVariantMap loadConfig() override
    {
        order->append(QStringLiteral("cleanup"));
        // The configuration says the switch is on while the fake starts with enabled false, so a
        // true value after launch shows that the loaded setting was passed back.
        return {{QStringLiteral("typeless_enabled"), QStringLiteral("On")}};
    }
    // Both setters write the same flag, so the tests see that the value arrived but not which of
    // the two brought it.
    void setIsEnabled(bool e) override { enabled = e; }
    void setEnabled(bool e) override { enabled = e; }
    void updateStatus(const QVariantMap&) override {}
};

// Stands in for the plug-ins. Loading finishes inside start() with a count of 2. Stopping finishes
// inside stop() too, unless answersStop is false; then the callback is kept so that the test
// decides when, or whether, the plug-ins answer.
struct FakeRuntime final : PluginRuntimeControl {
    bool started = false;
    bool answersStop = true;
    int stops = 0;
    bool killed = false;
    // Filled only by a stop() made with answersStop false. Calling it before that throws, as for
    // any empty std::function.
    std::function<void()> pendingStop;
    void start(std::function<void(int)> loaded) override
    {
        started = true;
        loaded(2);
    }
    void stop(std::function<void()> stopped) override
    {
        ++stops;
        if (answersStop)
            stopped();
        else
            pendingStop = std::move(stopped);
    }
    void killRemaining() override { killed = true; }
};

// The member order matters. The defaults file lies in the temporary home, the island settings are
// built from the defaults, task bar and login fakes, and the delegate comes after everything it is
// given. Destruction runs in reverse, so the delegate goes while its services still exist.
struct LaunchFixture {
    TempHome home;
    ManualScheduler scheduler;
    FakeSingleInstance instance;
    FakeSignature signature;
    FakeMicrophone microphone;
    FakeRuntime runtime;
    FakeSpeech speech;
    FakeRelay relay;
    FakeCleanup cleanup;
    QStringList reads;  // both services' permission reads and the clean-up's read, in order
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};
    FakeTaskbarPresence taskbar;
    FakeLoginItemService login;
    QivletIslandAppSettings islandAppSettings{*defaults, taskbar, login};
    std::unique_ptr<AppDelegate> delegate;
    // With `waitsForFirstFrame`, the steps handed over to wait for the main window's first frame.
    std::function<void()> firstFrame;

    explicit LaunchFixture(bool waitsForFirstFrame = false)
    {
        // The lambda does the work and passes on its result in the same call, so hashing needs no
        // thread and is finished when the step that started it returns.
        AppDelegate::Services services{
            scheduler, instance, signature, microphone, *defaults, "/opt/qivlet/QivletConfig",
            [](std::function<QString()> work, std::function<void(QString)> done) { done(work()); }, &speech, &relay};
        services.textCleanup = &cleanup;
        services.islandAppSettings = &islandAppSettings;
        if (waitsForFirstFrame)
            services.afterFirstFrame = [this](std::function<void()> steps) { firstFrame = std::move(steps); };
        delegate = std::make_unique<AppDelegate>(services);
        // The runtime is not part of Services, so it is handed over separately, before any test
        // launches or terminates.
        delegate->setPluginRuntime(&runtime);
        // One list for all three fakes. Separate lists could not show that the relay was read
        // before the clean-up and the speech service last.
        speech.order = relay.order = cleanup.order = &reads;
    }

    // The next start of the program, on the same stored defaults.
    void relaunch()
    {
        // Only what the signature check needs is passed: no speech, relay, clean-up, island
        // settings or plug-in runtime. The fakes and defaults stay the same objects, so stored
        // values and counters carry over from the start before.
        AppDelegate::Services services{
            scheduler, instance, signature, microphone, *defaults, "/opt/qivlet/QivletConfig",
            [](std::function<QString()> work, std::function<void(QString)> done) { done(work()); }};
        delegate = std::make_unique<AppDelegate>(services);
        delegate->applicationDidFinishLaunching();
        QCoreApplication::processEvents();  // a reset's answer comes back queued
    }
};

// The lines of the lifecycle's log written while it lives.
struct LifecycleLog : CapturedLog {
    LifecycleLog()
        : CapturedLog([](QtMsgType, const QMessageLogContext& context, const QString&) {
            // The category may be null, so that is tested first. The names are then compared as
            // text, because comparing the two pointers would not compare their characters.
            return context.category && QLatin1String(context.category) == QLatin1String("lab.morvu.qivletconfig.Lifecycle");
        })
    {
    }
};

// Counts the quits that reach the application past the filters installed after it, and
// holds them back from the test's own event loop.
struct QuitsThrough final : QObject {
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Other events, and quits sent to other objects, go on untouched; only a Quit for the
        // application itself is counted.
        if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
            return false;
        ++count;
        // Returning true ends the delivery here, so the application never handles the quit and the
        // test program keeps running.
        return true;
    }
};

// Connects before it calls run, so a step announced at the very start of run is caught as well.
QStringList recordSteps(AppDelegate& delegate, std::function<void()> run)
{
    QStringList steps;
    QObject::connect(&delegate, &AppDelegate::launchStep, [&steps](const QString& s) { steps << s; });
    run();
    return steps;
}

}  // namespace

TEST(AppDelegate, LaunchRunsItsStepsInOrder)
{
    LaunchFixture f;
    f.signature.hash = "abc";
    const QStringList steps = recordSteps(*f.delegate, [&] { f.delegate->applicationDidFinishLaunching(); });
    // Nothing is set to wait for a first frame here, so the whole sequence is done when
    // applicationDidFinishLaunching() returns.
    EXPECT_EQ(steps, (QStringList{"singleInstance", "signatureCheck", "voicePermissions", "textCleanup",
                                  "speechPermissions", "islandAppSettings", "voiceHUDPanel", "voiceStatusHUD",
                                  "pluginRuntime"}));
    EXPECT_TRUE(f.cleanup.enabled) << "the stored switch is published";
    EXPECT_EQ(f.taskbar.calls, (QStringList{"shown", "activate"})) << "an empty store shows the task bar entry";
    EXPECT_TRUE(f.login.calls.isEmpty()) << "a login choice never stored is left as the system has it";
    EXPECT_EQ(f.speech.reads, QList<bool>{false}) << "launch reads without asking";
    f.delegate->applicationDidBecomeActive();
    EXPECT_EQ(f.speech.reads, (QList<bool>{false, false})) << "so does each activation";
    // Launch gives the first three entries: relay, clean-up, speech. The activation adds only
    // relay and speech, so the clean-up configuration is loaded once and not on each activation.
    EXPECT_EQ(f.reads, (QStringList{"relay 0 0", "cleanup", "speech", "relay 0 0", "speech"}));
    EXPECT_EQ(AppDelegate::shared(), f.delegate.get());
    EXPECT_TRUE(f.runtime.started);
    // The empty store has no file identity to compare with, so the launch must hash the program.
    // The activation adds no second read.
    EXPECT_EQ(f.signature.reads, 1);
}

// What the first frame does not need waits for it, and then runs in the same order.
TEST(AppDelegate, TheStepsAfterTheSignatureCheckWaitForTheFirstFrame)
{
    LaunchFixture f(true);
    const QStringList before = recordSteps(*f.delegate, [&] { f.delegate->applicationDidFinishLaunching(); });
    // The signature step is announced before the frame although its hashing is put off, which is
    // why the read count below is still 0.
    EXPECT_EQ(before, (QStringList{"singleInstance", "signatureCheck"}));
    EXPECT_EQ(f.signature.reads, 0) << "the program file is hashed after the first frame";
    EXPECT_FALSE(f.runtime.started);
    EXPECT_TRUE(f.reads.isEmpty());
    EXPECT_TRUE(f.taskbar.calls.isEmpty());
    ASSERT_TRUE(f.firstFrame);
    // Calling the kept function plays the arrival of the first frame. The hash is read in here
    // too, so the count goes from 0 to 1 without a second "signatureCheck" step.
    const QStringList after = recordSteps(*f.delegate, [&] { f.firstFrame(); });
    EXPECT_EQ(after, (QStringList{"voicePermissions", "textCleanup", "speechPermissions", "islandAppSettings",
                                  "voiceHUDPanel", "voiceStatusHUD", "pluginRuntime"}));
    EXPECT_EQ(f.reads, (QStringList{"relay 0 0", "cleanup", "speech"}));
    EXPECT_TRUE(f.runtime.started);
    EXPECT_EQ(f.signature.reads, 1);
}

TEST(AppDelegate, SecondCopyOfTheSamePathQuitsWithoutTouchingAnything)
{
    LaunchFixture f;
    // With this answer the launch ends after its first step and confirms the quit itself; the test
    // never calls terminate().
    f.instance.outcome = SingleInstance::Outcome::ActivatedOther;
    QSignalSpy quit(f.delegate.get(), &AppDelegate::quitConfirmed);
    const QStringList steps = recordSteps(*f.delegate, [&] { f.delegate->applicationDidFinishLaunching(); });
    EXPECT_EQ(steps, QStringList{"singleInstance"});
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(f.signature.reads, 0);
    EXPECT_FALSE(f.runtime.started);
    EXPECT_TRUE(f.speech.reads.isEmpty());
    EXPECT_TRUE(f.taskbar.calls.isEmpty());
    EXPECT_FALSE(f.defaults->contains(PermissionSignatureChecker::kLastSignatureHashKey));
}

// Walks up to the limit and over it: one millisecond short nothing has happened, and at the limit
// itself the remaining plug-ins are killed and the quit is confirmed.
TEST(AppDelegate, QuitWaitsForThePluginStopButNotForEver)
{
    LaunchFixture f;
    f.runtime.answersStop = false;
    QSignalSpy quit(f.delegate.get(), &AppDelegate::quitConfirmed);
    f.delegate->terminate();
    f.delegate->terminate();  // a second request during the stop changes nothing
    EXPECT_EQ(f.runtime.stops, 1);
    EXPECT_EQ(quit.count(), 0);
    f.scheduler.advance(std::chrono::milliseconds(AppDelegate::kPluginStopLimitMs - 1));
    EXPECT_EQ(quit.count(), 0);
    f.scheduler.advance(1ms);
    EXPECT_TRUE(f.runtime.killed);
    EXPECT_EQ(quit.count(), 1);
    // The stop callback outlives the time limit, so the delegate has to accept it after the quit
    // is confirmed without confirming a second time.
    f.runtime.pendingStop();  // a late answer is harmless
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(f.delegate->applicationShouldTerminate(), AppDelegate::TerminateReply::Now);
}

TEST(AppDelegate, QuitFollowsAStopThatFinishes)
{
    LaunchFixture f;
    QSignalSpy quit(f.delegate.get(), &AppDelegate::quitConfirmed);
    f.delegate->terminate();
    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(f.runtime.killed);
    // The stop was answered inside terminate(), so the quit came without time moving. No timer may
    // be left, or the limit could still fire and kill plug-ins that had stopped.
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);
}

// Nothing but the confirmed two-phase quit ends the event loop: a quit the desktop asks
// for first stops the plug-ins, and says why in the log; so does a copy taking over.
TEST(AppDelegate, AQuitNotTheUsersTakesTheTwoPhaseQuitAndSaysWhy)
{
    LaunchFixture f;
    f.runtime.answersStop = false;
    LifecycleLog log;
    QuitsThrough through;
    // Qt asks the filter installed last first. The counter therefore goes in before the quit
    // filter and sees only the quits that one lets pass.
    QCoreApplication::instance()->installEventFilter(&through);
    // The first function tells the filter whether a quit may pass; the second starts the two-phase
    // quit when it may not.
    PlatformQuitFilter filter([&] { return f.delegate->isQuitConfirmed(); },
                              [&] { f.delegate->terminateFor(QStringLiteral("the session ends")); });
    QCoreApplication::instance()->installEventFilter(&filter);
    QSignalSpy quit(f.delegate.get(), &AppDelegate::quitConfirmed);

    QEvent asked(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &asked);
    EXPECT_EQ(through.count, 0) << "the event loop ended before the plug-ins stopped";
    EXPECT_EQ(f.runtime.stops, 1);
    EXPECT_EQ(log.lines, QStringList{"quitting: the session ends"});
    // The plug-ins' answer confirms the quit, so isQuitConfirmed() now holds and the next Quit
    // event gets past the filter to the counter.
    f.runtime.pendingStop();
    EXPECT_EQ(quit.count(), 1);
    QEvent confirmed(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &confirmed);
    EXPECT_EQ(through.count, 1);

    LaunchFixture replaced;
    replaced.delegate->applicationDidFinishLaunching();
    emit replaced.instance.terminationRequested(QStringLiteral("/home/u/build/QivletConfig"));
    // The log also holds the line of the first quit, so only the newest line is compared.
    EXPECT_EQ(log.lines.last(), QStringLiteral("quitting: a copy started from /home/u/build/QivletConfig takes over"));
    // The application object is shared by every test in the program, so the filters come off
    // before this test ends.
    QCoreApplication::instance()->removeEventFilter(&filter);
    QCoreApplication::instance()->removeEventFilter(&through);
}

TEST(PermissionSignatureChecker, StoresAndResetsOnlyWhenItShould)
{
    using Status = MicrophonePermissionReset::Status;
    // An empty stored or storedAfter means the key is absent, and an empty current means the
    // program could not be hashed. The reported flag is what the checker's callback gets: true
    // only when a permission was really reset.
    struct Case {
        const char* name;
        std::optional<QString> stored;
        std::optional<QString> current;
        Status resetStatus;
        std::optional<QString> storedAfter;
        int resets;
        bool reported;
    };
    // A reset is tried only when both hashes exist and differ. From "h1" to "h2", success and
    // "unsupported" both store "h2", so the next start is quiet, but only success is reported. A
    // failure keeps "h1", so the next start sees the difference again and retries.
    const Case cases[] = {
        {"first launch stores, no reset", std::nullopt, "h1", Status::Reset, "h1", 0, false},
        {"same build", "h1", "h1", Status::Reset, "h1", 0, false},
        {"no hash readable", "h1", std::nullopt, Status::Reset, "h1", 0, false},
        {"no hash, nothing stored", std::nullopt, std::nullopt, Status::Reset, std::nullopt, 0, false},
        {"changed and reset", "h1", "h2", Status::Reset, "h2", 1, true},
        {"changed, nothing to reset here", "h1", "h2", Status::Unsupported, "h2", 1, false},
        {"changed, reset failed: tried again next time", "h1", "h2", Status::Failed, "h1", 1, false},
    };
    for (const Case& c : cases) {
        LaunchFixture f;
        const QString key = PermissionSignatureChecker::kLastSignatureHashKey;
        if (c.stored)
            f.defaults->setString(key, *c.stored);
        f.microphone.status = c.resetStatus;
        // Optional, so that a callback that never came can be told from one that came with false.
        std::optional<bool> reported;
        PermissionSignatureChecker::checkAndResetOnSignatureChange({f.signature, f.microphone, *f.defaults}, c.current,
                                                                   std::nullopt, [&](bool r) { reported = r; });
        QCoreApplication::processEvents();  // the reset's answer comes back queued
        ASSERT_TRUE(reported.has_value()) << c.name;
        EXPECT_EQ(*reported, c.reported) << c.name;
        EXPECT_EQ(f.microphone.resets, c.resets) << c.name;
        EXPECT_EQ(f.defaults->string(key), c.storedAfter) << c.name;
    }
}

// The program is read only when its file is not the one recorded beside the stored
// hash; a changed build is still found, and the start after any handled check reads
// nothing.
TEST(PermissionSignatureChecker, ReadsTheProgramOnlyWhenItsFileChanged)
{
    using Status = MicrophonePermissionReset::Status;
    // Each of the other three identities differs from this one in a single field: the last, the
    // third or the second. A comparison that left out one of those fields would fail the matching
    // row.
    const QString file = QStringLiteral("2049:77:18000000:1700000000000000001");
    const QString touched = QStringLiteral("2049:77:18000000:1700000000000000002");
    const QString resized = QStringLiteral("2049:77:18000016:1700000000000000001");
    const QString replaced = QStringLiteral("2049:78:18000000:1700000000000000001");
    struct Case {
        const char* name;
        // The stored file entry is the identity, a space and the hash it was recorded with. That
        // hash ties the entry to the stored one: if they disagree, a matching identity does not
        // spare the read.
        std::optional<QString> storedHash, storedFile;
        std::optional<QString> identity;
        QString hash;
        Status resetStatus;
        int reads, resets;
        std::optional<QString> hashAfter, fileAfter;
        int readsNextStart;
    };
    // In the "older build" row the identity matches, but its entry says "h1" while the stored hash
    // is "h0", so the program is read once and, as "h0" differs from "h1", the permission is
    // reset. Without a readable identity the file entry is removed, and each start reads again.
    // After a failed reset both old entries stay, so the next start reads and tries again.
    const Case cases[] = {
        {"the same file", "h1", file + " h1", file, "h1", Status::Reset, 0, 0, "h1", file + " h1", 0},
        {"touched, same content", "h1", file + " h1", touched, "h1", Status::Reset, 1, 0, "h1", touched + " h1", 0},
        {"a new build of another size", "h1", file + " h1", resized, "h2", Status::Reset, 1, 1, "h2", resized + " h2", 0},
        {"a new build in a new file", "h1", file + " h1", replaced, "h2", Status::Reset, 1, 1, "h2", replaced + " h2", 0},
        {"stored by a start that kept no identity", "h1", std::nullopt, file, "h1", Status::Reset, 1, 0, "h1", file + " h1", 0},
        {"an older build stored its hash since", "h0", file + " h1", file, "h1", Status::Reset, 1, 1, "h1", file + " h1", 0},
        {"the first start", std::nullopt, std::nullopt, file, "h1", Status::Reset, 1, 0, "h1", file + " h1", 0},
        {"no identity readable", "h1", file + " h1", std::nullopt, "h1", Status::Reset, 1, 0, "h1", std::nullopt, 1},
        {"reset failed: tried again", "h1", file + " h1", replaced, "h2", Status::Failed, 1, 1, "h1", file + " h1", 1},
    };
    for (const Case& c : cases) {
        LaunchFixture f;
        const QString hashKey = PermissionSignatureChecker::kLastSignatureHashKey;
        const QString fileKey = PermissionSignatureChecker::kLastSignatureFileKey;
        if (c.storedHash)
            f.defaults->setString(hashKey, *c.storedHash);
        if (c.storedFile)
            f.defaults->setString(fileKey, *c.storedFile);
        f.signature.identity = c.identity;
        f.signature.hash = c.hash;
        f.microphone.status = c.resetStatus;
        f.relaunch();
        EXPECT_EQ(f.signature.reads, c.reads) << c.name;
        EXPECT_EQ(f.microphone.resets, c.resets) << c.name;
        EXPECT_EQ(f.defaults->string(hashKey), c.hashAfter) << c.name;
        EXPECT_EQ(f.defaults->string(fileKey), c.fileAfter) << c.name;
        f.relaunch();
        // The counter runs over both starts, so the expected value is a sum: 1 + 1 = 2 with no
        // readable identity, 1 + 0 = 1 for a touched file.
        EXPECT_EQ(f.signature.reads, c.reads + c.readsNextStart) << c.name << ": the next start";
    }
}

TEST(AppDelegate, ReopenShowsTheClosedMainWindowAndGivesUpAfterTwentyOneLooks)
{
    LaunchFixture f;
    QWindow window;
    window.resize(1180, 680);
    window.show();
    window.hide();  // closed by the user: the program keeps running

    // Without a handler there is no way to open a window, so the request must end at once and not
    // stay pending.
    AppDelegate::openMainWindowHandler() = nullptr;
    f.delegate->reopenMainWindow();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(f.delegate->isMainWindowReopenPending());

    // The framework creates the window a little later than the handler returns.
    AppDelegate::openMainWindowHandler() = [&] { f.scheduler.singleShot(120ms, [&] { window.show(); }); };
    f.delegate->reopenMainWindow();
    EXPECT_TRUE(f.delegate->isMainWindowReopenPending());
    f.delegate->reopenMainWindow();  // ignored while pending
    // The window shows at 120 ms, so the delegate has the remaining 30 ms to notice it and end the
    // pending state.
    f.scheduler.advance(150ms);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(f.delegate->isMainWindowReopenPending());

    window.hide();
    int opened = 0;
    AppDelegate::openMainWindowHandler() = [&] { ++opened; };  // never creates a window
    f.delegate->reopenMainWindow();
    // Long enough for the delegate to use up its looks. The pending state must then clear, or
    // every later request would be ignored.
    f.scheduler.advance(1000ms);
    EXPECT_FALSE(f.delegate->isMainWindowReopenPending());
    f.delegate->reopenMainWindow();  // the next request is accepted again
    // One call for each accepted request: the repeated looks only search for the window and do not
    // run the handler again.
    EXPECT_EQ(opened, 2);
    // The handler is shared by the whole program and refers to this test's local variables, so it
    // is cleared before they go.
    AppDelegate::openMainWindowHandler() = nullptr;
}
