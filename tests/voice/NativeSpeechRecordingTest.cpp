/*
 * Drives the voice key's recording cycle, from the press through recognition to the history entry,
 * on a manual clock with a scripted recogniser and a fake audio source. Each test arranges the
 * fixture's fakes and then calls make(), which builds the service and reads the permissions at
 * once. Presses start and stop a recording, results and errors are handed to its task directly or
 * by a script, and timed steps run when the scheduler is moved. Outcomes are read from the status
 * line, the HUD, the log and the history. The last test recognises synthesised speech with the
 * real offline recogniser.
 */
#include "voice/NativeSpeechTranscriptionService.h"

#include "platform/PocketsphinxSpeechRecognizer.h"
#include "support/SpeechServiceFixture.h"
#include "support/SpokenAudio.h"
#include "support/WaitUntil.h"
#include "voice/VoiceRelayService.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Service = NativeSpeechTranscriptionService;
using Result = SpeechRecognitionTask::Result;

namespace {

// Shown from the stop until the recording is finalised by a result, an error, the time-out or the
// next start.
const QString kStopping = QStringLiteral("正在结束录音并整理文字…");
const QString kRecordingStatus = QStringLiteral("本机语音转写录音中… 再按一次语音键结束。");

// Adds the relay and an activation counter to the shared fixture, so that a blocked start can be
// seen in both.
struct RecordingFixture : SpeechServiceFixture {
    // Built by a lambda because the options point into the base fixture. The base is constructed
    // before this member and destroyed after it, so the scheduler and defaults outlive the relay.
    VoiceRelayService relay{[this] {
        VoiceRelayService::Options o;
        o.scheduler = &scheduler;
        o.defaults = defaults.get();
        o.logPath = home.file(QStringLiteral("relay.log"));
        return o;
    }()};
    int activations = 0;

    RecordingFixture()
    {
        // Short and long presses tell apart by their bypass flags.
        defaults->setBool(Service::kShortPressQivTypeKey, false);
        // The logged flag is the inverse of the setting: false for short presses gives
        // bypassQivType=true, true for long presses gives bypassQivType=false. Both are stored
        // before make(), because the service takes its settings from the defaults when it is
        // built.
        defaults->setBool(Service::kLongPressQivTypeKey, true);
    }

    // Fakes have to be arranged before this call, since the read at its end already sees them. The
    // argument false makes it a read that does not ask for the microphone.
    Service& make()
    {
        makeService();
        service->setVoiceRelay(&relay);
        service->setActivationHandler([this] { ++activations; });
        service->performPermissionRead(false);
        return *service;
    }

    // The task of the latest start. It needs a recording to have been started, and after another
    // start it names the new task, so a test that still wants the old one must keep a reference.
    ScriptedSpeechRecognitionTask& task() { return *pocketsphinx->lastTask(); }

    // Matches a whole message, not a part of it. Tests that know just the beginning of a line use
    // filter() instead.
    bool logged(const QString& line) const { return logMessages().contains(line); }
};

}  // namespace

TEST(NativeSpeechRecording, ShortPressTogglesAndLongPressRecordsWhileHeld)
{
    RecordingFixture f;
    Service& s = f.make();

    // Released 1 ms before the threshold: a short-press recording starts at the release.
    s.handleVoiceKeyDown();
    // The fixture stores no threshold, so the default of 500 ms applies and 499 ms still counts as
    // short.
    f.scheduler.advance(499ms);
    EXPECT_FALSE(s.isRecording());
    s.handleVoiceKeyUp();
    EXPECT_TRUE(s.isRecording());
    EXPECT_FALSE(s.isLongPressRecording());
    EXPECT_EQ(s.statusMessage(), kRecordingStatus);
    EXPECT_EQ(f.statusHUD.title(), QStringLiteral("录音中"));
    // The next press ends it as a short press, however long it is held.
    s.handleVoiceKeyDown();
    f.scheduler.advance(3s);
    EXPECT_TRUE(s.isRecording());
    s.handleVoiceKeyUp();
    EXPECT_FALSE(s.isRecording());
    EXPECT_EQ(s.statusMessage(), kStopping);
    EXPECT_EQ(f.statusHUD.title(), QStringLiteral("本地识别中"));
    // Stopping closes the audio at both ends, the task's input and the source, while the task
    // itself stays alive to deliver its last result.
    EXPECT_TRUE(f.task().audioEnded());
    EXPECT_FALSE(f.audio.isRunning());
    EXPECT_TRUE(f.logged(QStringLiteral("short press (keyUp before threshold) → toggle")));
    EXPECT_TRUE(f.logged(QStringLiteral("short press while recording → stop")));
    EXPECT_TRUE(f.logged(QStringLiteral("stop recording requested bypassQivType=true")));

    // The time-out finalises after the recogniser's grace.
    f.scheduler.advance(999ms);
    // The grace is 1000 ms from the stop: still pending after 999 ms, finalised by the one that
    // follows.
    EXPECT_TRUE(s.hasPendingFinalize());
    f.scheduler.advance(1ms);
    EXPECT_FALSE(s.hasPendingFinalize());
    EXPECT_EQ(s.statusMessage(), QStringLiteral("未识别到有效语音内容。"));
    EXPECT_TRUE(f.logged(QStringLiteral("finalize empty reason=timeout_finalize")));
    ASSERT_EQ(f.store.history().size(), 1);
    // A recording in which nothing was heard still leaves an entry, marked cancelled; failed is
    // kept for recognition errors.
    EXPECT_EQ(f.store.history().constFirst().status, VoiceHistoryStatus::cancelled);

    // Held: the recording starts at the threshold and the release ends it as a long press.
    s.handleVoiceKeyDown();
    f.scheduler.advance(499ms);
    EXPECT_FALSE(s.isRecording());
    f.scheduler.advance(1ms);
    // 499 + 1 = 500 ms: the start comes from the timer while the key is still down, without
    // waiting for the release.
    EXPECT_TRUE(s.isRecording());
    EXPECT_TRUE(s.isLongPressRecording());
    EXPECT_TRUE(f.logged(QStringLiteral("long press threshold reached → start long press recording")));
    s.handleVoiceKeyUp();
    EXPECT_FALSE(s.isRecording());
    EXPECT_FALSE(s.isLongPressRecording());
    EXPECT_TRUE(f.logged(QStringLiteral("long press key up → stop + qivtype")));
    EXPECT_TRUE(f.logged(QStringLiteral("stop recording requested bypassQivType=false")));

    // A release that matches nothing does nothing.
    f.scheduler.advance(1s);
    // The second that has just passed used up the grace of the held recording, so the stray
    // release meets an idle service. The start count would show a new recording even if the flag
    // were already down again.
    const int starts = f.audio.starts;
    s.handleVoiceKeyUp();
    EXPECT_FALSE(s.isRecording());
    EXPECT_EQ(f.audio.starts, starts);
}

// The toggle has no key-down time to measure, so both of its calls count as short presses and the
// stop carries the short press's bypass flag.
TEST(NativeSpeechRecording, ToggleStartsAndStopsAsAShortPress)
{
    RecordingFixture f;
    Service& s = f.make();
    s.toggleRecordingFromVoiceKey();
    EXPECT_TRUE(s.isRecording());
    s.toggleRecordingFromVoiceKey();
    EXPECT_EQ(s.statusMessage(), kStopping);
    EXPECT_TRUE(f.logged(QStringLiteral("stop recording requested bypassQivType=true")));
    s.stopRecording(false);  // no recording: nothing
    // Counts by the common beginning of the line, because a stop logged by the extra call would
    // carry bypassQivType=false and an exact match would miss it.
    EXPECT_EQ(f.logMessages().filter(QStringLiteral("stop recording requested")).size(), 1);
}

// The launch's read left the microphone unread (its layers not loaded): the first
// press of the voice key reads it and records.
TEST(NativeSpeechRecording, TheFirstPressReadsAMicrophoneTheLaunchLeftUnread)
{
    RecordingFixture f;
    // Has to precede make(), whose read would otherwise include the microphone.
    f.microphone.loaded = false;
    Service& s = f.make();
    // Holds the premise: had make() already read the microphone, the press below would prove
    // nothing.
    ASSERT_EQ(f.microphone.reads, 0);
    s.toggleRecordingFromVoiceKey();
    EXPECT_TRUE(s.isRecording());
    EXPECT_TRUE(s.microphoneGranted());
    EXPECT_EQ(f.activations, 0) << "nothing was blocked";
}

// A blocked start must explain itself, show the onboarding, bring the application forward once and
// leave the audio source untouched.
TEST(NativeSpeechRecording, AMissingPermissionBlocksTheStart)
{
    RecordingFixture f;
    f.microphone.current = MicrophoneAccess::Status::Denied;
    Service& s = f.make();

    s.handleVoiceKeyDown();
    // Reaches the 500 ms threshold, so the long press tries to start by itself and is turned away
    // before any release.
    f.scheduler.advance(500ms);
    EXPECT_FALSE(s.isRecording());
    // The blocked long press keeps its flag until the release, which stops nothing.
    EXPECT_TRUE(s.isLongPressRecording());
    EXPECT_EQ(s.statusMessage(), QStringLiteral("还缺可用的麦克风。请接好麦克风、确认音频服务（PulseAudio 或 PipeWire）在运行、语音识别已就绪后，再按一次语音键。"));
    // 2 is the denied microphone set above and 3 the ready recogniser. The same pair given to
    // missingPermissionMessage names the microphone alone.
    EXPECT_TRUE(f.logged(QStringLiteral("blocked start recording micStatus=2 speechStatus=3 siri=true dictation=true")));
    EXPECT_TRUE(f.relay.showsPermissionOnboarding());
    EXPECT_EQ(f.activations, 1);
    EXPECT_EQ(f.audio.starts, 0);
    s.handleVoiceKeyUp();
    EXPECT_FALSE(s.isLongPressRecording());
    // The release must not replace the explanation with a stopping status, since no recording was
    // there to stop.
    EXPECT_EQ(s.statusMessage(), QStringLiteral("还缺可用的麦克风。请接好麦克风、确认音频服务（PulseAudio 或 PipeWire）在运行、语音识别已就绪后，再按一次语音键。"));

    // A suppressed onboarding stays down; the application still comes to the front.
    f.relay.suppressPermissionOnboarding(60);
    s.toggleRecordingFromVoiceKey();
    EXPECT_FALSE(f.relay.showsPermissionOnboarding());
    EXPECT_EQ(f.activations, 2);
}

// Failures at different depths of the start: no usable locale, a recogniser that gives no task,
// and a source that fails to open. Each must leave the service idle with its own status and log
// line.
TEST(NativeSpeechRecording, NoRecognizerOrNoMicrophoneStartsNothing)
{
    struct Case {
        const char* name;
        std::function<void(RecordingFixture&)> arrange;
        QString status;
        QString log;
    };
    const Case cases[] = {
        {"language not supported",
         [](RecordingFixture& f) { f.pocketsphinx->locales = {QLocale(QLocale::Chinese, QLocale::China)}; },
         QStringLiteral("当前系统语言暂不支持本机离线转写。"), QStringLiteral("speech recognizer unavailable")},
        {"recogniser refuses", [](RecordingFixture& f) { f.pocketsphinx->refusesStart = true; },
         QStringLiteral("当前系统语言暂不支持本机离线转写。"), QStringLiteral("speech recognizer unavailable")},
        {"microphone fails", [](RecordingFixture& f) { f.audio.startError = QStringLiteral("device busy"); },
         QStringLiteral("无法启动麦克风录音。"), QStringLiteral("audio engine start failed: device busy")},
    };
    // The default locale belongs to the whole process. It is pinned to en_US, which the
    // Chinese-only recogniser of the first case does not offer, and put back after the loop.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const Case& c : cases) {
        RecordingFixture f;
        c.arrange(f);
        Service& s = f.make();
        s.toggleRecordingFromVoiceKey();
        EXPECT_FALSE(s.isRecording()) << c.name;
        EXPECT_EQ(s.statusMessage(), c.status) << c.name;
        EXPECT_TRUE(f.logged(c.log)) << c.name;
        EXPECT_FALSE(f.audio.isRunning()) << c.name;
        // Not each failure gets as far as creating a task. Where one exists it must be cancelled,
        // or it would go on waiting for audio that never comes.
        if (f.pocketsphinx->lastTask()) {
            EXPECT_TRUE(f.task().isCancelled()) << c.name;
        }
    }
    QLocale::setDefault(QLocale::system());
}

TEST(NativeSpeechRecording, RecognitionLocale)
{
    ManualScheduler scheduler;
    ScriptedSpeechRecognizer english(scheduler);
    english.locales = {QLocale(QLocale::English, QLocale::UnitedStates)};
    const QLocale zh(QLocale::Chinese, QLocale::China);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The recogniser lists just en_US, yet en-GB is accepted: the language decides, and the
    // preferred region is kept in the result.
    EXPECT_EQ(Service::recognitionLocale(english, {QStringLiteral("en-GB"), QStringLiteral("zh-CN")}, zh),
              QLocale(QLocale::English, QLocale::UnitedKingdom));
    // With zh-CN in first place the en-GB behind it is not picked; the locale passed as the last
    // argument is, giving en_US.
    EXPECT_EQ(Service::recognitionLocale(english, {QStringLiteral("zh-CN"), QStringLiteral("en-GB")}, us), us);
    // Both sources are Chinese, so there is no result rather than a silent switch to English.
    EXPECT_EQ(Service::recognitionLocale(english, {QStringLiteral("zh-CN")}, zh), std::nullopt);
    // The C locale names no language. With no preferences either, the choice falls to en_US.
    EXPECT_EQ(Service::recognitionLocale(english, {}, QLocale::c()), us);
}

TEST(NativeSpeechRecording, AudioAndPartialsReachTheTaskAndTheFinalResultFinalises)
{
    RecordingFixture f;
    Service& s = f.make();
    s.toggleRecordingFromVoiceKey();
    // One full chunk and 10 bytes more, so a short tail that does not fill a chunk must reach the
    // task too.
    f.audio.feed(QByteArray(AudioSource::kBytesPerChunk + 10, '\1'));
    EXPECT_EQ(f.task().audio().size(), AudioSource::kBytesPerChunk + 10);

    f.task().deliver(Result{QStringLiteral("今天天气"), false});
    f.task().deliver(Result{QStringLiteral("天气不错"), false});
    // The second partial begins with the two characters that end the first, and the overlap is
    // kept once: 4 + 4 - 2 = 6 characters.
    EXPECT_EQ(s.transcriptPreview(), QStringLiteral("今天天气不错"));
    f.task().deliver(Result{QString(), false});
    // An empty partial must not wipe the text merged so far.
    EXPECT_EQ(s.transcriptPreview(), QStringLiteral("今天天气不错"));
    // Counts the characters of the partial itself, 4, not the 6 of the merged text.
    EXPECT_TRUE(f.logged(QStringLiteral("partial result chars=4 isFinal=false")));

    s.toggleRecordingFromVoiceKey();
    f.audio.feed(QByteArray(8, '\2'));  // stopped: nothing more arrives
    EXPECT_EQ(f.task().audio().size(), AudioSource::kBytesPerChunk + 10);
    // A final result with no text still finalises what was merged, before the time-out.
    f.task().deliver(Result{QString(), true});
    EXPECT_FALSE(s.hasPendingFinalize());
    EXPECT_TRUE(s.hasCommittedThisRecording());
    EXPECT_TRUE(f.task().isCancelled());
    EXPECT_TRUE(f.logged(QStringLiteral("finalize begin reason=final_result bypass=true rawText=今天天气不错")));
    f.scheduler.runDue();
    ASSERT_EQ(f.store.history().size(), 1);
    EXPECT_EQ(f.store.history().constFirst().text, QStringLiteral("今天天气不错"));
    EXPECT_FALSE(NativeSpeechTranscriptionService::isFinalizingStatus(s.statusMessage()));
}

TEST(NativeSpeechRecording, RecognitionErrorsBeforeAndAfterText)
{
    {
        // Before any text, while recording: the pipeline is dropped, the error shown
        // and kept in the history.
        RecordingFixture f;
        Service& s = f.make();
        s.toggleRecordingFromVoiceKey();
        // An error while still recording has to stop the microphone as well, since no release or
        // toggle will follow to do it.
        f.task().fail(QStringLiteral("no speech"));
        EXPECT_FALSE(s.isRecording());
        EXPECT_FALSE(f.audio.isRunning());
        EXPECT_EQ(s.statusMessage(), QStringLiteral("本机语音转写失败：no speech。录音已存入历史记录，可重试。"));
        EXPECT_EQ(f.statusHUD.title(), QStringLiteral("识别失败"));
        EXPECT_EQ(f.statusHUD.subtitle(), QStringLiteral("no speech"));
        EXPECT_TRUE(f.statusHUD.hasPendingHide());
        EXPECT_TRUE(f.logged(QStringLiteral("recognition error: no speech")));
        ASSERT_EQ(f.store.history().size(), 1);
        EXPECT_EQ(f.store.history().constFirst().cause, QStringLiteral("no speech"));
    }
    {
        // Before any text, once stopped: the error is the outcome; no time-out comes
        // after it to say that nothing was heard.
        RecordingFixture f;
        // A plain string in the script is an error, a Result is a recognition result. The script
        // plays when the scheduler runs, here after both toggles, so the error arrives once the
        // recording has stopped.
        f.pocketsphinx->script = {QStringLiteral("no speech")};
        Service& s = f.make();
        s.toggleRecordingFromVoiceKey();
        s.toggleRecordingFromVoiceKey();
        f.scheduler.runDue();
        EXPECT_EQ(s.statusMessage(), QStringLiteral("本机语音转写失败：no speech。录音已存入历史记录，可重试。"));
        // Passes the 1000 ms grace. A time-out left armed would replace the error with the line
        // for empty recordings and add a second entry.
        f.scheduler.advance(1s);
        EXPECT_EQ(s.statusMessage(), QStringLiteral("本机语音转写失败：no speech。录音已存入历史记录，可重试。"));
        ASSERT_EQ(f.store.history().size(), 1);
        EXPECT_EQ(f.store.history().constFirst().status, VoiceHistoryStatus::failed);
    }
    {
        // After some text: the text is finalised, once.
        RecordingFixture f;
        // A partial, an error and then a late final result. The error finalises "hello"; neither
        // the final result after it nor the time-out may do so again.
        f.pocketsphinx->script = {Result{QStringLiteral("hello"), false}, QStringLiteral("network down"),
                                  Result{QStringLiteral("hello"), true}};
        Service& s = f.make();
        s.toggleRecordingFromVoiceKey();
        s.toggleRecordingFromVoiceKey();
        f.scheduler.runDue();
        EXPECT_TRUE(f.logged(QStringLiteral("finalize begin reason=error_with_text bypass=true rawText=hello")));
        f.scheduler.advance(1s);
        EXPECT_EQ(f.logMessages().filter(QStringLiteral("finalize begin")).size(), 1);
        EXPECT_EQ(f.store.history().size(), 1);
    }
}

TEST(NativeSpeechRecording, AStartWhileStoppingFinalisesThePreviousRecordingFirst)
{
    RecordingFixture f;
    Service& s = f.make();
    s.toggleRecordingFromVoiceKey();
    f.task().deliver(Result{QStringLiteral("first words"), false});
    s.toggleRecordingFromVoiceKey();
    // Kept by reference now, because task() names the second recording's task after the next
    // start.
    ScriptedSpeechRecognitionTask& first = f.task();
    // Half of the 1000 ms grace, so the first recording is still waiting to be finalised when the
    // next one starts.
    f.scheduler.advance(500ms);

    s.toggleRecordingFromVoiceKey();
    EXPECT_TRUE(f.logged(QStringLiteral("finalize begin reason=next_recording bypass=true rawText=first words")));
    EXPECT_TRUE(first.isCancelled());
    EXPECT_TRUE(s.isRecording());
    EXPECT_EQ(s.statusMessage(), kRecordingStatus);
    EXPECT_TRUE(s.transcriptPreview().isEmpty());

    // The old time-out is gone: the new recording runs on past it.
    f.scheduler.advance(2s);
    EXPECT_TRUE(s.isRecording());
    f.task().deliver(Result{QStringLiteral("second"), false});
    // The merge starts afresh: nothing of "first words" may leak into the new recording.
    EXPECT_EQ(s.transcriptPreview(), QStringLiteral("second"));
    EXPECT_EQ(f.pocketsphinx->tasks().size(), 2u);
}

// Runs the real recogniser on synthesised speech, and is skipped where the model or the speech
// synthesiser is not installed.
TEST(NativeSpeechRecording, OfflineRecognitionOfSpokenAudioThroughTheMicrophone)
{
    RecordingFixture f;
    auto offline = std::make_shared<PocketsphinxSpeechRecognizer>();
    const QByteArray pcm = spokenAudio(QStringLiteral("hello world this is a test"), f.home.path());
    if (!offline->isReady() || pcm.isEmpty())
        GTEST_SKIP() << "the English model or flite is not installed";
    // Added before make(), so that the service's first read already finds it.
    f.recognizers.add(offline);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Service& s = f.make();

    s.toggleRecordingFromVoiceKey();
    ASSERT_TRUE(s.isRecording());
    f.audio.feed(pcm);
    s.toggleRecordingFromVoiceKey();
    // The time-out stands still on the manual clock: the recogniser's final result ends it.
    ASSERT_TRUE(waitForEvents([&] { return s.hasCommittedThisRecording(); }, 60s));
    QLocale::setDefault(QLocale::system());

    // The opening "hello" is left out of the comparison, so the test does not depend on how the
    // first word was heard.
    EXPECT_TRUE(s.transcriptPreview().contains(QStringLiteral("world this is a test")))
        << s.transcriptPreview().toStdString();
    EXPECT_TRUE(f.logged(QStringLiteral("start recording locale=en_US")));
    // The recognised text is not fixed, so the line is looked up by its beginning, up to rawText=.
    EXPECT_FALSE(f.logMessages().filter(QStringLiteral("finalize begin reason=final_result bypass=true rawText=")).isEmpty());
    EXPECT_FALSE(f.logMessages().filter(QStringLiteral("isFinal=false")).isEmpty());
}
