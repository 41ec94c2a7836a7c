/*
 * Checks the speech service's stored settings, its permission reads and requests, and its use from
 * QML. A read turns the state of the microphone, the recogniser and the dictation switches into
 * flags, a summary, a status and a log line. A request for something denied leads to an alert,
 * whose answer ends in a reset, a settings page or nothing. Tests arrange the fakes, call make(),
 * which here does no read of its own, and then trigger a read or a request. Alerts and deferred
 * reads wait on the manual scheduler, so they happen when a test moves it.
 */
#include "voice/NativeSpeechTranscriptionService.h"

#include "foundation/ManualScheduler.h"
#include "foundation/Paths.h"
#include "foundation/TextLog.h"
#include "foundation/UserDefaults.h"
#include "platform/FakeMicrophoneAccess.h"
#include "platform/FakeMicrophonePermissionReset.h"
#include "platform/FakeSpeechPermissionReset.h"
#include "platform/FakeSpeechSwitches.h"
#include "platform/FakeSystemSettingsOpener.h"
#include "platform/LinuxMicrophonePermissionReset.h"
#include "platform/LinuxSpeechPermissionReset.h"
#include "platform/ScriptedSpeechRecognizer.h"
#include "support/QmlLoadCheck.h"
#include "support/SpeechServiceFixture.h"
#include "support/TempHome.h"
#include "voice/SpeechRecognizerCatalog.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using Service = NativeSpeechTranscriptionService;
using MicStatus = MicrophoneAccess::Status;

namespace {

// The two dictation keys live in different domains, and the switches test sets one key in each.
const QString kAssistant = QStringLiteral("com.apple.assistant.support");
const QString kHIToolbox = QStringLiteral("com.apple.HIToolbox");
const QString kMicrophonePane = QString::fromLatin1(Service::kMicrophonePane);
const QString kSpeechPane = QString::fromLatin1(Service::kSpeechRecognitionPane);

// One call of the alert presenter, kept so that tests can check its wording and the order of its
// buttons.
struct Alert {
    QString message;
    QString informativeText;
    QStringList buttons;
};

// Replaces what would leave the process, namely alerts, the settings pages and quitting, with
// records that a test can count.
struct ServiceFixture : SpeechServiceFixture {
    FakeSystemSettingsOpener opener;
    QList<Alert> alerts;
    // Index of the button pressed in the alert: 0 resets, 1 opens the settings, 2 cancels. Cancel
    // is the default, so an alert that a test did not plan for sets nothing off.
    int alertAnswer = 2;
    int terminations = 0;

    // Hooks up the recorders before handing the service out, and leaves the first permission read
    // to the test. Another call builds a new service over the same defaults, which is how stored
    // values are checked across a restart.
    Service& make()
    {
        makeService();
        service->setAlertPresenter([this](const QString& message, const QString& text, const QStringList& buttons) {
            alerts.append({message, text, buttons});
            return alertAnswer;
        });
        service->setSettingsOpener(&opener);
        service->setTerminationHandler([this] { ++terminations; });
        return *service;
    }

    // Counts reads by their log line. The bracket that closes the timestamp is part of the
    // pattern, so lines about permission requests are not counted.
    int permissionReads() const { return int(logLines().filter(QStringLiteral("] permissions ")).size()); }
};

}  // namespace

// A value counts only if it is stored with the key's own type; anything else gives the default of
// true, false and 500.
TEST(NativeSpeechSettings, StoredValuesOrTheirDefaults)
{
    struct Case {
        const char* name;
        std::function<void(UserDefaults&)> store;
        bool shortPress;
        bool longPress;
        int threshold;
    };
    // The threshold is neither converted nor limited: 0 and -3 are taken as stored, while the
    // fraction 1.5 is not cut to 1 but gives way to 500.
    const Case cases[] = {
        {"nothing stored", [](UserDefaults&) {}, true, false, 500},
        {"texts under every key",
         [](UserDefaults& d) {
             // Converted, these texts would give false, true and 700, the opposite or a different
             // number in each place, so the expected defaults show that no text is parsed.
             d.setString(Service::kShortPressQivTypeKey, "false");
             d.setString(Service::kLongPressQivTypeKey, "true");
             d.setString(Service::kLongPressThresholdMsKey, "700");
         },
         true, false, 500},
        {"stored values, threshold 0",
         [](UserDefaults& d) {
             d.setBool(Service::kShortPressQivTypeKey, false);
             d.setBool(Service::kLongPressQivTypeKey, true);
             // A stored 0 is a value of its own and must not be mistaken for an absent key, which
             // would give 500.
             d.setInteger(Service::kLongPressThresholdMsKey, 0);
         },
         false, true, 0},
        {"negative threshold kept",
         [](UserDefaults& d) { d.setInteger(Service::kLongPressThresholdMsKey, -3); }, true, false, -3},
        {"a fraction is no integer",
         [](UserDefaults& d) { d.setDouble(Service::kLongPressThresholdMsKey, 1.5); }, true, false, 500},
    };
    for (const Case& c : cases) {
        ServiceFixture f;
        // Stored before make(), because the service takes its settings over when it is built.
        c.store(*f.defaults);
        Service& s = f.make();
        EXPECT_EQ(s.shortPressQivTypeEnabled(), c.shortPress) << c.name;
        EXPECT_EQ(s.longPressQivTypeEnabled(), c.longPress) << c.name;
        EXPECT_EQ(s.longPressThresholdMs(), c.threshold) << c.name;
        // Holds in each case, even with a threshold of 0 or -3: the number does not switch long
        // presses off.
        EXPECT_TRUE(s.longPressEnabled()) << c.name;
    }
}

TEST(NativeSpeechSettings, SettersPublishAndStoreTypedValues)
{
    ServiceFixture f;
    Service& s = f.make();
    QSignalSpy threshold(&s, &Service::longPressThresholdMsChanged);
    QSignalSpy longPress(&s, &Service::longPressQivTypeEnabledChanged);
    s.setShortPressQivTypeEnabled(false);
    s.setLongPressQivTypeEnabled(true);
    // Passed through as it is: -40 must come back from the defaults and from the next service
    // without being raised to 0.
    s.setLongPressThresholdMs(-40);
    EXPECT_EQ(threshold.count(), 1);
    EXPECT_EQ(longPress.count(), 1);
    // The type matters as much as the value, since a setting stored as text would be ignored by
    // the next start.
    EXPECT_EQ(f.defaults->typeOf(Service::kShortPressQivTypeKey), UserDefaults::Type::Bool);
    EXPECT_EQ(f.defaults->boolValue(Service::kShortPressQivTypeKey), false);
    EXPECT_EQ(f.defaults->boolValue(Service::kLongPressQivTypeKey), true);
    EXPECT_EQ(f.defaults->typeOf(Service::kLongPressThresholdMsKey), UserDefaults::Type::Integer);
    EXPECT_EQ(f.defaults->integer(Service::kLongPressThresholdMsKey), -40);

    // A new service over the same defaults stands for the next start of the application.
    Service& again = f.make();
    EXPECT_FALSE(again.shortPressQivTypeEnabled());
    EXPECT_TRUE(again.longPressQivTypeEnabled());
    EXPECT_EQ(again.longPressThresholdMs(), -40);
}

// A code of 3 means nothing is missing on that side. So 2 and 3 name the microphone alone, 0 and 1
// name both in one list, and 3 and 3 give an empty text.
TEST(NativeSpeechPermissions, MissingPermissionMessage)
{
    struct Case {
        int mic;
        int speech;
        QString expected;
    };
    const Case cases[] = {
        {2, 3, "还缺可用的麦克风。请接好麦克风、确认音频服务（PulseAudio 或 PipeWire）在运行、语音识别已就绪后，再按一次语音键。"},
        {3, 3, ""},  // nothing missing, nothing said
        {0, 1, "还缺可用的麦克风、就绪的语音识别。请接好麦克风、确认音频服务（PulseAudio 或 PipeWire）在运行、语音识别已就绪后，再按一次语音键。"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Service::missingPermissionMessage(c.mic, c.speech), c.expected);
}

TEST(NativeSpeechPermissions, ReadPublishesTheFlagsTheSummaryAndALogLine)
{
    ServiceFixture f;
    // Leaves speech recognition missing while the microphone is there, so that two flags swapped
    // by mistake would show.
    f.pocketsphinx->ready = false;
    Service& s = f.make();
    // The texts before any read. They must not claim a result, good or bad, that nobody has
    // checked yet.
    EXPECT_EQ(s.statusMessage(), "等待本机语音转写就绪。");
    EXPECT_EQ(s.lastPermissionCheckSummary(), "尚未检查麦克风与语音识别。");
    QSignalSpy mic(&s, &Service::microphoneGrantedChanged);

    s.performPermissionRead(false);
    EXPECT_TRUE(s.microphoneGranted());
    EXPECT_FALSE(s.speechRecognitionGranted());
    EXPECT_TRUE(s.siriEnabled());
    EXPECT_TRUE(s.dictationEnabled());
    EXPECT_EQ(mic.count(), 1);
    // The summary shows the scheduler's time in the local zone while the log line stays in UTC: on
    // a machine at UTC+8 the same read appears as 17:00:00 here and 09:00:00Z there.
    const QString time = QLocale().toString(f.scheduler.now().toLocalTime().time(), QStringLiteral("HH:mm:ss"));
    EXPECT_EQ(s.lastPermissionCheckSummary(), "麦克风 已开启 · 语音转写 未开启 · 检查于 " + time);
    EXPECT_EQ(s.statusMessage(), "还不能转写：需要可用的麦克风和就绪的语音识别。请接好麦克风、确认音频服务（PulseAudio 或 PipeWire）在运行后再试。");
    EXPECT_EQ(f.logLines(), QStringList{"[2026-01-01T09:00:00Z] permissions mic=true speech=false siri=true dictation=true"});
}

// A successful read may replace an idle status but not the recording line, whereas a missing
// permission is reported even during a recording.
TEST(NativeSpeechPermissions, StatusAfterARead)
{
    struct Case {
        const char* name;
        bool speechReady;
        bool recording;
        QString expected;
    };
    const QString during = QStringLiteral("本机语音转写录音中… 再按一次语音键结束。");
    const Case cases[] = {
        {"all granted, idle", true, false, "本机语音转写已就绪，按一次语音键开始，再按一次结束。"},
        {"all granted while recording", true, true, during},
        {"one missing while recording", false, true, "还不能转写：需要可用的麦克风和就绪的语音识别。请接好麦克风、确认音频服务（PulseAudio 或 PipeWire）在运行后再试。"},
    };
    for (const Case& c : cases) {
        ServiceFixture f;
        f.pocketsphinx->ready = c.speechReady;
        Service& s = f.make();
        s.setRecording(c.recording);
        // The same text goes in for each case, so the idle case also proves that a stale recording
        // line is replaced.
        s.setStatusMessage(during);
        s.performPermissionRead(false);
        EXPECT_EQ(s.statusMessage(), c.expected) << c.name;
    }
}

// "Dictation Enabled" decides whenever it is present, even when false; the second key is asked
// only in its absence, and with neither the switch is off. Speech recognition depends on the
// chosen backend and not on these switches.
TEST(NativeSpeechPermissions, SwitchesAndTheChosenBackend)
{
    struct Case {
        const char* name;
        std::optional<bool> dictation;       // "Dictation Enabled"
        std::optional<bool> autoDictation;   // "AppleDictationAutoEnable"
        std::optional<QString> choice;       // "qivlet.speech.recognizer"
        bool expectDictation;
        bool expectSpeech;
    };
    const Case cases[] = {
        {"dictation off wins over the second key", false, true, {}, false, true},
        {"dictation absent: the second key", std::nullopt, true, {}, true, true},
        {"both absent: off", std::nullopt, std::nullopt, {}, false, true},
        {"pocketsphinx chosen", true, {}, QStringLiteral("pocketsphinx"), true, true},
        {"a backend this build lacks", true, {}, QStringLiteral("transcription"), true, false},
    };
    for (const Case& c : cases) {
        ServiceFixture f;
        // An empty optional stands for an absent key, which is not the same as one stored as
        // false.
        f.switches.set(kAssistant, QStringLiteral("Dictation Enabled"), c.dictation);
        f.switches.set(kHIToolbox, QStringLiteral("AppleDictationAutoEnable"), c.autoDictation);
        if (c.choice)
            f.defaults->setString(SpeechRecognizerCatalog::kChoiceKey, *c.choice);
        Service& s = f.make();
        s.performPermissionRead(false);
        EXPECT_EQ(s.dictationEnabled(), c.expectDictation) << c.name;
        // The scripted recogniser is ready in each case. Choosing a backend that is not there must
        // still read as missing, not fall back to the ready one.
        EXPECT_EQ(s.speechRecognitionGranted(), c.expectSpeech) << c.name;
    }
}

// While the question is open there is nothing to publish, so the summary keeps its first text and
// no read is logged.
TEST(NativeSpeechPermissions, ARequestForAnUndecidedMicrophonePublishesOnlyOnItsAnswer)
{
    ServiceFixture f;
    f.microphone.current = MicStatus::NotDetermined;
    Service& s = f.make();
    // The argument true allows the read to ask for the microphone, which it does here because the
    // state is undecided.
    s.performPermissionRead(true);
    EXPECT_EQ(f.microphone.requests, 1);
    EXPECT_EQ(s.lastPermissionCheckSummary(), "尚未检查麦克风与语音识别。");
    EXPECT_EQ(f.permissionReads(), 0);

    f.microphone.answer(true, MicStatus::Authorized);
    EXPECT_TRUE(s.microphoneGranted());
    EXPECT_EQ(f.permissionReads(), 1);
}

// The first read comes 450 ms after the call. If something is still missing, one more follows 800
// ms later, 1250 ms after the call; if all is granted, none does.
TEST(NativeSpeechPermissions, DeferredRefreshReadsLater)
{
    for (const bool granted : {true, false}) {
        ServiceFixture f;
        f.pocketsphinx->ready = granted;
        Service& s = f.make();
        s.refreshPermissions(false, true);
        // The summary changes at once, so a view has something to show during the delay.
        EXPECT_EQ(s.lastPermissionCheckSummary(), "正在检查麦克风与语音转写权限…");
        f.scheduler.advance(449ms);
        EXPECT_EQ(f.permissionReads(), 0);
        f.scheduler.advance(1ms);
        EXPECT_EQ(f.permissionReads(), 1);
        // 799 ms after the first read and still no second one; the next millisecond makes it 800.
        f.scheduler.advance(799ms);
        EXPECT_EQ(f.permissionReads(), 1);
        f.scheduler.advance(1ms);
        EXPECT_EQ(f.permissionReads(), granted ? 1 : 2) << "granted " << granted;
        // Far beyond both steps: the second read is the last, even while recognition stays
        // missing.
        f.scheduler.advance(10s);
        EXPECT_EQ(f.permissionReads(), granted ? 1 : 2) << "granted " << granted;
    }
}

// A microphone whose layers are not loaded is left unread by the reads that only
// refresh (the launch's, an activation's), and read by whatever needs its state;
// from then on every read includes it.
TEST(NativeSpeechPermissions, AMicrophoneNotLoadedIsReadOnceItsStateIsNeeded)
{
    ServiceFixture f;
    f.microphone.loaded = false;
    Service& s = f.make();
    s.performPermissionRead(false);
    s.refreshPermissions(false, true);
    // Long enough for the deferred read at 450 ms and for a follow-up at 1250 ms, neither of which
    // may touch the microphone.
    f.scheduler.advance(10s);
    EXPECT_EQ(f.microphone.reads, 0);
    EXPECT_FALSE(s.microphoneGranted());
    EXPECT_TRUE(s.isMicrophoneLeftUnread());
    EXPECT_TRUE(s.speechRecognitionGranted()) << "the rest is read as ever";
    // Logged as unread rather than false, so the log does not report a denial that was never
    // observed.
    EXPECT_EQ(f.logLines().first(), "[2026-01-01T09:00:00Z] permissions mic=unread speech=true siri=true dictation=true");

    struct Case {
        const char* name;
        std::function<void(Service&)> need;
    };
    // Three ways of needing the state. Each must read the microphone at once, without the
    // scheduler being moved.
    const Case cases[] = {
        {"a view that shows it", [](Service& s) { s.needMicrophoneState(); }},
        {"a read that may ask", [](Service& s) { s.performPermissionRead(true); }},
        {"the microphone's request", [](Service& s) { s.requestMicrophonePermission(); }},
    };
    for (const Case& c : cases) {
        ServiceFixture g;
        g.microphone.loaded = false;
        Service& t = g.make();
        t.performPermissionRead(false);
        // Attached after the first read, so the single change it counts belongs to the need
        // itself.
        QSignalSpy granted(&t, &Service::microphoneGrantedChanged);
        c.need(t);
        EXPECT_TRUE(t.microphoneGranted()) << c.name;
        EXPECT_EQ(granted.count(), 1) << c.name;
        EXPECT_TRUE(t.lastPermissionCheckSummary().startsWith("麦克风 已开启")) << c.name;
        const int reads = g.microphone.reads;
        t.needMicrophoneState();
        // Once the state is known, needing it again is answered without another read.
        EXPECT_EQ(g.microphone.reads, reads) << c.name << ": needed once";
        g.microphone.current = MicStatus::Denied;
        // Unloaded again on purpose: having been needed once is remembered by the service, so the
        // plain read below must still notice the denial.
        g.microphone.loaded = false;
        t.performPermissionRead(false);
        EXPECT_FALSE(t.microphoneGranted()) << c.name << ": every read includes it now";
    }
}

// An answer that leaves the microphone undecided opens its settings page; a granted one opens
// nothing.
TEST(NativeSpeechPermissions, MicrophoneRequestOfAnUndecidedMicrophone)
{
    for (const MicStatus after : {MicStatus::Authorized, MicStatus::NotDetermined}) {
        ServiceFixture f;
        f.microphone.current = MicStatus::NotDetermined;
        Service& s = f.make();
        s.requestMicrophonePermission();
        f.microphone.answer(after == MicStatus::Authorized, after);
        EXPECT_EQ(s.microphoneGranted(), after == MicStatus::Authorized);
        EXPECT_EQ(f.opener.calls, after == MicStatus::Authorized ? QStringList{} : QStringList{kMicrophonePane});
    }
}

// The alert's answer sets the path. A reset that works is followed by a fresh request; a reset
// that cannot be done, or a request refused after it, ends at the microphone's settings page.
TEST(NativeSpeechPermissions, DeniedMicrophoneOffersTheReset)
{
    using Reset = MicrophonePermissionReset::Status;
    struct Case {
        const char* name;
        int choice;
        Reset reset;
        // Empty when no request may follow, which the pending-request check below relies on.
        std::optional<bool> grantedAfterReset;  // the answer to the request after a reset
        QStringList printed;
        QStringList opened;
    };
    const Case cases[] = {
        {"cancel", 2, Reset::Reset, {}, {}, {}},
        {"open the settings", 1, Reset::Reset, {}, {}, {kMicrophonePane}},
        {"nothing to reset here", 0, Reset::Unsupported, {},
         {"[NativeSpeech] tccutil reset failed: 此系统没有可重置的麦克风权限"}, {kMicrophonePane}},
        {"reset, then granted", 0, Reset::Reset, true, {}, {}},
        {"reset, then refused", 0, Reset::Reset, false, {}, {kMicrophonePane}},
    };
    for (const Case& c : cases) {
        ServiceFixture f;
        f.microphone.current = MicStatus::Denied;
        f.alertAnswer = c.choice;
        f.microphoneReset.answer = {c.reset, c.reset == Reset::Reset ? "麦克风权限已重置" : "此系统没有可重置的麦克风权限"};
        Service& s = f.make();
        s.performPermissionRead(false);
        // Kept after a read, so that cancelling can be shown to leave the status exactly as it
        // was.
        const QString status = s.statusMessage();
        s.requestMicrophonePermission();
        // The request returns before the alert appears; the alert is queued and shown when the
        // scheduler runs.
        EXPECT_TRUE(f.alerts.isEmpty()) << c.name << ": the alert comes in its own task";
        f.scheduler.runDue();
        ASSERT_EQ(f.alerts.size(), 1) << c.name;
        EXPECT_EQ(f.alerts[0].message, "麦克风权限已被拒绝");
        EXPECT_EQ(f.alerts[0].informativeText, "需要重置麦克风权限才能重新授权。");
        EXPECT_EQ(f.alerts[0].buttons, (QStringList{"重置并授权", "打开桌面设置", "取消"}));
        EXPECT_EQ(f.microphoneReset.resets.size(), c.choice == 0 ? 1 : 0) << c.name;
        // Only a successful reset leads to a new request. Cancelling, opening the settings or an
        // unsupported reset must leave none pending.
        EXPECT_EQ(f.microphone.hasPendingRequest(), c.grantedAfterReset.has_value()) << c.name;
        if (c.grantedAfterReset)
            f.microphone.answer(*c.grantedAfterReset, *c.grantedAfterReset ? MicStatus::Authorized : MicStatus::Denied);
        EXPECT_EQ(f.printed, c.printed) << c.name;
        EXPECT_EQ(f.opener.calls, c.opened) << c.name;
        EXPECT_EQ(s.microphoneGranted(), c.grantedAfterReset.value_or(false)) << c.name;
        if (c.choice == 2) {
            EXPECT_EQ(s.statusMessage(), status);
        }
    }
}

// Linux keeps no per-application microphone permission: a microphone the service
// cannot use is one the audio server does not offer, and nothing is offered to reset.
TEST(NativeSpeechPermissions, WithoutAPermissionToResetANoAudioInputIsSaidPlainly)
{
    const QString plain = QStringLiteral(
        "没有可用的麦克风：音频服务（PulseAudio 或 PipeWire）没有运行，或这台电脑没有接入麦克风。接好麦克风后再检查一次即可，无需授权。");
    // The real Linux reset reports itself as unsupported, and the fake below is given the same
    // answer.
    EXPECT_FALSE(LinuxMicrophonePermissionReset().isSupported());
    ServiceFixture f;
    f.microphone.current = MicStatus::Denied;
    f.microphoneReset.supported = false;
    f.alertAnswer = 0;  // a reset, were it offered
    Service& s = f.make();
    s.requestMicrophonePermission();
    // Gives a queued alert ample time to appear, so the empty lists below mean that none was
    // scheduled.
    f.scheduler.advance(5s);
    EXPECT_TRUE(f.alerts.isEmpty());
    EXPECT_TRUE(f.microphoneReset.resets.isEmpty());
    EXPECT_TRUE(f.printed.isEmpty()) << qPrintable(f.printed.join('\n'));
    EXPECT_TRUE(f.opener.calls.isEmpty()) << "the caller decides what to open";
    EXPECT_FALSE(s.microphoneGranted());
    EXPECT_EQ(s.statusMessage(), plain);
    EXPECT_EQ(f.logLines().filter("no audio input").size(), 1);

    // Every read says it while the input is missing, and stops once it is there.
    s.performPermissionRead(false);
    // The plain explanation comes from the read itself, not just from the request, so a later read
    // must not replace it with the general line.
    EXPECT_EQ(s.statusMessage(), plain);
    f.microphone.current = MicStatus::Authorized;
    s.performPermissionRead(false);
    EXPECT_EQ(s.statusMessage(), "本机语音转写已就绪，按一次语音键开始，再按一次结束。");
    // Missing speech recognition alone keeps the general line.
    f.pocketsphinx->ready = false;
    s.performPermissionRead(false);
    EXPECT_EQ(s.statusMessage(), "还不能转写：需要可用的麦克风和就绪的语音识别。请接好麦克风、确认音频服务（PulseAudio 或 PipeWire）在运行后再试。");
}

// Works like the microphone's alert, except that a successful reset quits the application instead
// of asking again. Success means status 0; any other outcome opens the settings page and keeps the
// application running.
TEST(NativeSpeechPermissions, DeniedSpeechRecognitionOffersTheReset)
{
    struct Case {
        const char* name;
        int choice;
        // When set, its number and text appear in the printed line as status= and output=. When
        // empty, the real Linux reset runs and its error is printed instead.
        std::optional<SpeechPermissionReset::Result> reset;  // none: this system's reset
        QStringList printed;
        QStringList opened;
        int terminations;
    };
    const Case cases[] = {
        {"cancel", 2, {}, {}, {}, 0},
        {"open the settings", 1, {}, {}, {kSpeechPane}, 0},
        {"nothing to reset here: no quit", 0, {},
         {"[NativeSpeech] tccutil reset SpeechRecognition error=此系统没有可重置的语音识别权限"}, {kSpeechPane}, 0},
        {"reset: quit", 0, SpeechPermissionReset::Result{0, "done", {}},
         {"[NativeSpeech] tccutil reset SpeechRecognition status=0 output=done"}, {}, 1},
        {"reset failed: no quit", 0, SpeechPermissionReset::Result{1, "no such service", {}},
         {"[NativeSpeech] tccutil reset SpeechRecognition status=1 output=no such service"}, {kSpeechPane}, 0},
    };
    for (const Case& c : cases) {
        ServiceFixture f;
        f.pocketsphinx->ready = false;
        f.alertAnswer = c.choice;
        if (c.reset) {
            auto fake = std::make_unique<FakeSpeechPermissionReset>();
            fake->answer = *c.reset;
            f.speechReset = std::move(fake);
        } else {
            // The real class can be used here because it has no permission to reset and merely
            // reports that.
            f.speechReset = std::make_unique<LinuxSpeechPermissionReset>();
        }
        Service& s = f.make();
        s.requestSpeechRecognitionPermission();
        // Runs the queued alert and, with it, whatever its answer sets off.
        f.scheduler.runDue();
        ASSERT_EQ(f.alerts.size(), 1) << c.name;
        EXPECT_EQ(f.alerts[0].message, "语音识别权限已被拒绝");
        EXPECT_EQ(f.alerts[0].informativeText, "需要重置语音识别权限才能继续。点击「重置」后需重启应用才能重新授权。");
        EXPECT_EQ(f.alerts[0].buttons, (QStringList{"重置并重启", "打开桌面设置", "取消"}));
        EXPECT_EQ(f.printed, c.printed) << c.name;
        EXPECT_EQ(f.opener.calls, c.opened) << c.name;
        EXPECT_EQ(f.terminations, c.terminations) << c.name;
        // Both lines are expected in each case, cancel included, so the attempt is logged whatever
        // button is pressed. No permissions line follows: this path does no read.
        EXPECT_EQ(f.logLines(), (QStringList{"[2026-01-01T09:00:00Z] requestSpeechRecognitionPermission status=1",
                                             "[2026-01-01T09:00:00Z] attemptResetAndRequestSpeechRecognition "
                                             "bundleId=lab.morvu.qivletconfig"}))
            << c.name;
    }
}

TEST(NativeSpeechPermissions, GrantedSpeechRecognitionOnlyReads)
{
    ServiceFixture f;
    Service& s = f.make();
    s.requestSpeechRecognitionPermission();
    // Would bring up an alert had one been queued, so the empty list below is conclusive.
    f.scheduler.runDue();
    EXPECT_TRUE(f.alerts.isEmpty());
    EXPECT_TRUE(s.speechRecognitionGranted());
}

// Loads a small QML object that uses the singleton, and checks that its reads and writes reach the
// C++ instance set as shared.
TEST(NativeSpeechQml, TheSingletonIsTheSharedService)
{
    ServiceFixture f;
    Service& s = f.make();
    // Set before the QML is loaded, since the object uses the singleton as soon as it is
    // completed.
    Service::setShared(&s);
    f.home.write("view/Use.qml", R"qml(
import QtQml
import QivletVoice

QtObject {
    Component.onCompleted: {
        if (NativeSpeechTranscriptionService.statusMessage !== "等待本机语音转写就绪。"
                || !NativeSpeechTranscriptionService.longPressEnabled)
            console.warn("unexpected state", NativeSpeechTranscriptionService.statusMessage)
        NativeSpeechTranscriptionService.longPressThresholdMs = 700
        NativeSpeechTranscriptionService.refreshPermissions(false, true)
    }
}
)qml");
    // The QML reports an unexpected state through console.warn, so an empty list covers both a
    // clean load and the values it compared.
    EXPECT_EQ(QmlLoadCheck::warnings(QUrl::fromLocalFile(f.home.file("view/Use.qml"))), QStringList());
    // Taken back before the fixture ends, so that no pointer to a destroyed service stays behind
    // for later tests.
    Service::setShared(nullptr);
    EXPECT_EQ(f.defaults->integer(Service::kLongPressThresholdMsKey), 700);
    // The scheduler has not been moved, so the refresh called from QML has got no further than its
    // announcement.
    EXPECT_EQ(s.lastPermissionCheckSummary(), "正在检查麦克风与语音转写权限…");
}
