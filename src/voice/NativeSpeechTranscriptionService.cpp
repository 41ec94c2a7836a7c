/*
 * Turns presses of a voice key into text typed in the focused window. A recording streams audio
 * chunks to a recognition task and merges its results into one transcript, which is finalised by a
 * final result, an error, a time-out or the next recording. The text then passes through optional
 * clean-up, the dictionary and the typing, and lands in the voice history. Every start takes a new
 * generation number, so late callbacks of earlier recordings are ignored. Permission reads refresh
 * the four flags that a start checks first. Callbacks reach the service through QPointer because
 * they may outlive it.
 */
#include "voice/NativeSpeechTranscriptionService.h"

#include "foundation/LinuxWording.h"
#include "foundation/Paths.h"
#include "foundation/QivletLocaleResolver.h"
#include "foundation/Scheduler.h"
#include "foundation/TextLog.h"
#include "foundation/UserDefaults.h"
#include "platform/AudioSource.h"
#include "platform/FocusedWindow.h"
#include "platform/KeyPoster.h"
#include "platform/LinuxMicrophonePermissionReset.h"
#include "platform/LinuxSpeechPermissionReset.h"
#include "platform/LinuxSpeechSwitches.h"
#include "platform/MicrophoneAccess.h"
#include "platform/MicrophonePermissionReset.h"
#include "platform/PasteKeystroke.h"
#include "platform/PasteOffer.h"
#include "platform/OnDemandAudioSource.h"
#include "platform/OnDemandMicrophoneAccess.h"
#include "platform/SpeechPermissionReset.h"
#include "platform/SpeechRecognizer.h"
#include "platform/SpeechSwitches.h"
#include "platform/SystemSettingsOpener.h"
#include "platform/WavFileAudioSource.h"
#include "platform/WavFileMicrophoneAccess.h"
#include "platform/X11InputAccess.h"
#include "voice/DictationBounds.h"
#include "voice/DictationRecording.h"
#include "voice/DictationRetry.h"
#include "voice/FocusedWindowTyping.h"
#include "voice/MediumTimeText.h"
#include "voice/QivTypeTextOptimizer.h"
#include "voice/SpeechRecognizerCatalog.h"
#include "voice/StreamingTranscriptMerge.h"
#include "voice/TranscriptionSpeechRecognizer.h"
#include "voice/VoiceHistoryStatus.h"
#include "voice/VoiceInputStore.h"
#include "voice/VoiceLogBounds.h"
#include "voice/VoiceRelayService.h"
#include "voice/VoiceStatusHUDController.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QLocale>
#include <QPointer>
#include <QThread>
#include <QUuid>

#include <cmath>
#include <cstdio>
#include <limits>

using namespace std::chrono_literals;

namespace {

// Not owned. While it is set, shared() returns it instead of the service it would create itself.
NativeSpeechTranscriptionService* g_sharedService = nullptr;

// The second delay counts from the first read, so the second read comes about 1250 ms after the
// request.
constexpr auto kDeferredFirstRead = 450ms;
constexpr auto kDeferredSecondRead = 800ms;

const QString kAssistantDomain = QStringLiteral("com.apple.assistant.support");
const QString kHIToolboxDomain = QStringLiteral("com.apple.HIToolbox");

QString word(bool on) { return on ? QStringLiteral("已开启") : QStringLiteral("未开启"); }
QString flag(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

// Text from outside (the recogniser, the clean-up reply) ends up as key presses:
// control characters other than line feed and tab are dropped.
QString withoutControlCharacters(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        // Carriage return is a control character too, so "a\r\nb" comes out as "a\nb". Surrogate
        // halves have a category of their own and are kept, which leaves characters outside the
        // basic plane whole.
        if (c.category() != QChar::Other_Control || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            kept.append(c);
    }
    return kept;
}

// Takes a stored boolean, or the integers 0 and 1 in its place. Another number, such as 2, counts
// as not stored, so the caller's default applies.
std::optional<bool> storedBool(const UserDefaults& defaults, const QString& key)
{
    if (const auto value = defaults.boolValue(key))
        return value;
    if (const auto number = defaults.integer(key); number && (*number == 0 || *number == 1))
        return *number == 1;
    return std::nullopt;
}

std::optional<int> storedInt(const UserDefaults& defaults, const QString& key)
{
    const std::optional<double> number = defaults.doubleValue(key);
    if (!number || *number != std::floor(*number) || *number < std::numeric_limits<int>::min()
        || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

}  // namespace

NativeSpeechTranscriptionService::Services NativeSpeechTranscriptionService::Services::standard()
{
    // Function statics are built once and stay alive after this function returns, which the
    // Services handed out depend on.
    static LinuxSpeechSwitches switches;
    static LinuxMicrophonePermissionReset microphoneReset;
    static LinuxSpeechPermissionReset speechReset;
    static X11InputAccess inputAccess;
    // A WAVE file named by QIVLET_AUDIO_INPUT stands in for the microphone.
    static const QString audioFile = qEnvironmentVariable("QIVLET_AUDIO_INPUT");
    // Each branch has its own static, so only the chosen kind is ever constructed. This lambda and
    // the audio one test the same variable, so the access check and the capture agree on device or
    // file.
    const auto microphone = []() -> MicrophoneAccess& {
        if (audioFile.isEmpty()) {
            static OnDemandMicrophoneAccess device;
            return device;
        }
        static WavFileMicrophoneAccess file(audioFile);
        return file;
    };
    const auto audio = []() -> AudioSource& {
        if (audioFile.isEmpty()) {
            static OnDemandAudioSource device;
            return device;
        }
        static WavFileAudioSource file(audioFile);
        return file;
    };
    return Services{Scheduler::standard(),
                    UserDefaults::standard(),
                    microphone(),
                    switches,
                    SpeechRecognizerCatalog::standard(),
                    audio(),
                    microphoneReset,
                    speechReset,
                    inputAccess,
                    Clipboard::system(),
                    PasteOffer::system(),
                    PasteKeystroke::system(),
                    KeyPoster::system(),
                    FocusedWindow::system(),
                    Paths::nativeSpeechLog(),
                    QStringLiteral("lab.morvu.qivletconfig"),
                    [](const QString& line) {
                        std::printf("%s\n", qPrintable(line));
                        // Standard output is usually block-buffered when it is not a terminal;
                        // without the flush a line could show up late or be lost in a crash.
                        std::fflush(stdout);
                    }};
}

// Construction loads the settings and prepares the retry, but reads no permission: the granted
// flags keep their initial values until the first permission read.
NativeSpeechTranscriptionService::NativeSpeechTranscriptionService(Services services, QObject* parent)
    : StudioSpeechService(parent)
    , m_services(std::move(services))
    , m_typing(std::make_unique<FocusedWindowTyping>(
          FocusedWindowTyping::Services{m_services.scheduler, m_services.inputAccess, m_services.clipboard,
                                        m_services.pasteOffer, m_services.pasteKeystroke, m_services.keyPoster,
                                        m_services.focusedWindow},
          [this](const QString& line) { appendDiagnostic(line); }))
    , m_statusMessage(QStringLiteral("等待") + LinuxWording::text(LinuxWording::Text::nativeTranscription) + QStringLiteral("就绪。"))
    , m_lastPermissionCheckSummary(LinuxWording::text(LinuxWording::Text::speechPermissionsNotChecked))
{
    readSettings();
    // The recogniser is looked up each time a retry asks for one, not captured here, so a choice
    // changed since the failed dictation is respected. An empty Recognition goes with a cause in
    // why.
    m_retry = std::make_unique<DictationRetry>(
        m_services.scheduler, [this](SpeechRecognitionTask::Handlers handlers, QString& why) -> DictationRetry::Recognition {
            const std::optional<RecognizerChoice> choice = makeSpeechRecognizer();
            if (!choice) {
                const SpeechRecognizer* recognizer = speechRecognizer();
                why = recognizer && !recognizer->unavailableReason().isEmpty()
                          ? recognizer->unavailableReason()
                          : QStringLiteral("语音识别还没有就绪");
                return {};
            }
            auto task = choice->recognizer->start(choice->locale, std::move(handlers));
            if (!task)
                why = QStringLiteral("语音识别无法开始");
            return {std::move(task), choice->recognizer->finalResultGrace()};
        });
    // A recording still running or waiting for its text at the quit is kept.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &NativeSpeechTranscriptionService::keepUnfinishedRecording);
}

// Stops the audio before cancelling the task, as cancelRecognitionPipeline does, but leaves out
// setRecording so that no change signal is emitted during destruction.
NativeSpeechTranscriptionService::~NativeSpeechTranscriptionService()
{
    m_services.audio.stop();
    if (m_recognitionTask)
        m_recognitionTask->cancel();
}

// Covers two states at the quit: a running recording is stopped and kept here, while one that
// waits for its text was already kept by stopRecording. The wait at the end holds up the quit
// until the pending work on the recordings is done; otherwise the process could end before the
// audio is stored.
void NativeSpeechTranscriptionService::keepUnfinishedRecording()
{
    if (m_isRecording) {
        m_services.audio.stop();
        keepRecording();
    }
    if (!m_keptRecording.isEmpty()) {
        appendDiagnostic(QStringLiteral("quit before the recording's text came; its audio is kept"));
        voiceStore().recordings().waitForDone();
    }
}

NativeSpeechTranscriptionService& NativeSpeechTranscriptionService::shared()
{
    // Checked on every call, so a replacement also wins over an instance that already exists, and
    // setShared(nullptr) brings that instance back.
    if (g_sharedService)
        return *g_sharedService;
    // Lives as long as the application object.
    static QPointer<NativeSpeechTranscriptionService> instance;
    // The application object owns the instance as its parent. When it deletes it the QPointer
    // turns null, and a later call builds a new service instead of returning a dangling pointer.
    if (!instance)
        instance = new NativeSpeechTranscriptionService(Services::standard(), QCoreApplication::instance());
    return *instance;
}

void NativeSpeechTranscriptionService::setShared(NativeSpeechTranscriptionService* service) { g_sharedService = service; }

NativeSpeechTranscriptionService* NativeSpeechTranscriptionService::create(QQmlEngine*, QJSEngine*)
{
    NativeSpeechTranscriptionService* service = &shared();
    // The QML engine takes ownership of an object returned by a singleton factory unless told
    // otherwise, and would delete the service that C++ code still uses.
    QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

// Settings

void NativeSpeechTranscriptionService::readSettings()
{
    // Fills the members directly instead of through the setters, which would emit signals and
    // write the fallback values into the store.
    const UserDefaults& defaults = m_services.defaults;
    m_shortPressQivTypeEnabled = storedBool(defaults, QLatin1String(kShortPressQivTypeKey)).value_or(true);
    m_longPressQivTypeEnabled = storedBool(defaults, QLatin1String(kLongPressQivTypeKey)).value_or(false);
    m_longPressThresholdMs = storedInt(defaults, QLatin1String(kLongPressThresholdMsKey)).value_or(500);
}

// The value is stored even when it has not changed, so a fallback that was never saved becomes an
// explicit setting once a setter is called with it. The other two setting setters work the same
// way.
void NativeSpeechTranscriptionService::setShortPressQivTypeEnabled(bool enabled)
{
    if (std::exchange(m_shortPressQivTypeEnabled, enabled) != enabled)
        emit shortPressQivTypeEnabledChanged();
    m_services.defaults.setBool(QLatin1String(kShortPressQivTypeKey), m_shortPressQivTypeEnabled);
}

void NativeSpeechTranscriptionService::setLongPressQivTypeEnabled(bool enabled)
{
    if (std::exchange(m_longPressQivTypeEnabled, enabled) != enabled)
        emit longPressQivTypeEnabledChanged();
    m_services.defaults.setBool(QLatin1String(kLongPressQivTypeKey), m_longPressQivTypeEnabled);
}

// A negative threshold is stored as given; armLongPressTimer raises it to 0 when it is used.
void NativeSpeechTranscriptionService::setLongPressThresholdMs(int milliseconds)
{
    if (std::exchange(m_longPressThresholdMs, milliseconds) != milliseconds)
        emit longPressThresholdMsChanged();
    m_services.defaults.setInteger(QLatin1String(kLongPressThresholdMsKey), m_longPressThresholdMs);
}

// Published state

void NativeSpeechTranscriptionService::setRecording(bool recording)
{
    // The exchange stores the new value before the comparison, so a slot that reads the property
    // during the signal already sees it, and an equal value emits nothing. The setters below
    // follow the same pattern.
    if (std::exchange(m_isRecording, recording) != recording)
        emit isRecordingChanged();
}

void NativeSpeechTranscriptionService::setStatusMessage(const QString& message)
{
    if (std::exchange(m_statusMessage, message) != message)
        emit statusMessageChanged();
}

void NativeSpeechTranscriptionService::setTranscriptPreview(const QString& text)
{
    if (std::exchange(m_transcriptPreview, text) != text)
        emit transcriptPreviewChanged();
}

void NativeSpeechTranscriptionService::setLastCommittedText(const QString& text)
{
    if (std::exchange(m_lastCommittedText, text) != text)
        emit lastCommittedTextChanged();
}

void NativeSpeechTranscriptionService::setLongPressRecording(bool longPress)
{
    if (std::exchange(m_isLongPressRecording, longPress) != longPress)
        emit isLongPressRecordingChanged();
}

void NativeSpeechTranscriptionService::setLastPermissionCheckSummary(const QString& summary)
{
    if (std::exchange(m_lastPermissionCheckSummary, summary) != summary)
        emit lastPermissionCheckSummaryChanged();
}

// Permissions

SpeechRecognizer* NativeSpeechTranscriptionService::speechRecognizer() const
{
    // Asked anew on each call and not cached here. The result may be null, so callers test it
    // before use.
    return m_services.recognizers.chosen(m_services.defaults);
}

// Gives only Authorized or Denied: no recogniser at all counts as Denied, just like one that is
// not ready.
NativeSpeechTranscriptionService::SpeechStatus NativeSpeechTranscriptionService::speechRecognitionStatus() const
{
    const SpeechRecognizer* recognizer = speechRecognizer();
    return recognizer && recognizer->isReady() ? SpeechStatus::Authorized : SpeechStatus::Denied;
}

std::optional<bool> NativeSpeechTranscriptionService::readBooleanPreference(const QString& domain,
                                                                            const QString& key) const
{
    return m_services.switches.readBooleanPreference(domain, key);
}

void NativeSpeechTranscriptionService::needMicrophoneState()
{
    // Only the first call can go further, and only if an earlier read skipped the microphone.
    // Otherwise setting the flag is enough, because the next read then includes it.
    if (std::exchange(m_microphoneNeeded, true) || !m_microphoneLeftOut)
        return;
    // Asked by someone who follows a read's signals: that read ends first, then this one.
    if (m_readingPermissions)
        m_readAgain = true;
    else
        performPermissionRead(false);
}

void NativeSpeechTranscriptionService::refreshPermissions(bool requestIfNeeded, bool deferredTCCRequery)
{
    // The deferred path below passes false to both of its reads, so requestIfNeeded matters only
    // here and a deferred refresh never prompts.
    if (!deferredTCCRequery) {
        performPermissionRead(requestIfNeeded);
        return;
    }
    // Every deferred refresh runs its own reads; a later one does not replace it.
    setLastPermissionCheckSummary(QStringLiteral("正在检查麦克风与语音转写权限…"));
    QPointer<NativeSpeechTranscriptionService> self(this);
    m_services.scheduler.singleShot(kDeferredFirstRead, [self] {
        if (!self)
            return;
        self->performPermissionRead(false);
        // With both granted there is nothing to wait for. Otherwise the second read gives a late
        // grant another 800 ms to show up.
        if (self->m_microphoneGranted && self->m_speechRecognitionGranted)
            return;
        self->m_services.scheduler.singleShot(kDeferredSecondRead, [self] {
            if (self)
                self->performPermissionRead(false);
        });
    });
}

// A slot of a signal emitted during a read may call back into this method. The nested call does
// its read at once, but only the outermost one clears the flag and runs the read that
// needMicrophoneState queued. If a slot of read A asks for the microphone, A publishes all its
// values first and the extra read follows, so the older values of A cannot overwrite the newer
// ones.
void NativeSpeechTranscriptionService::performPermissionRead(bool requestIfNeeded)
{
    const bool outermost = !std::exchange(m_readingPermissions, true);
    readPermissions(requestIfNeeded);
    if (!outermost)
        return;
    // Cleared before the follow-up read, which then counts as outermost itself and can serve a
    // request made while it runs.
    m_readingPermissions = false;
    if (std::exchange(m_readAgain, false))
        performPermissionRead(false);
}

// Collects all states first and publishes them afterwards, flag by flag, then the summary, the
// status message and a log line. With requestIfNeeded an undecided microphone is asked about
// first, and nothing is published until the answer.
void NativeSpeechTranscriptionService::readPermissions(bool requestIfNeeded)
{
    if (requestIfNeeded)
        m_microphoneNeeded = true;
    // The microphone is queried only when something needs it or its backend is loaded anyway. A
    // read at launch can therefore finish without loading it.
    const bool readsMicrophone = m_microphoneNeeded || m_services.microphone.isLoaded();
    // Undecided while it is left out (never asked about then).
    const MicrophoneAccess::Status micStatus =
        readsMicrophone ? m_services.microphone.status() : MicrophoneAccess::Status::NotDetermined;
    if (readsMicrophone)
        m_microphoneSeen = true;
    // The seen flag is not taken back here, so once a read has included the microphone, later
    // reads do not count it as left out.
    m_microphoneLeftOut = !m_microphoneSeen;
    // When the microphone is skipped the earlier grant is carried over, so the skip causes no
    // false change signal.
    const bool microphone = readsMicrophone ? micStatus == MicrophoneAccess::Status::Authorized : m_microphoneGranted;
    const bool speech = speechRecognitionStatus() == SpeechStatus::Authorized;
    const bool siri = readBooleanPreference(kAssistantDomain, QStringLiteral("Assistant Enabled")).value_or(false);
    std::optional<bool> dictation = readBooleanPreference(kAssistantDomain, QStringLiteral("Dictation Enabled"));
    // The test is for a missing value, not for a false one: a stored false under the first key
    // stays false, and the second key is consulted only when the first has nothing.
    if (!dictation)
        dictation = readBooleanPreference(kHIToolboxDomain, QStringLiteral("AppleDictationAutoEnable"));

    // The speech status is never undecided here (the backend is ready or not), so
    // only the microphone may have something to ask.
    if (requestIfNeeded && readsMicrophone && micStatus == MicrophoneAccess::Status::NotDetermined) {
        QPointer<NativeSpeechTranscriptionService> self(this);
        // The follow-up read passes false, so an answer that leaves the status undecided cannot
        // start an endless round of prompts.
        requestMicrophoneAccess([self](bool) {
            if (self)
                self->performPermissionRead(false);
        });
        // The values collected above are dropped. If the answer came at once, the inner read has
        // already published newer ones, which must not be overwritten with these.
        return;
    }

    // Each flag is announced as soon as it is stored, so a slot of this signal still sees the
    // previous values of the flags further down.
    if (std::exchange(m_microphoneGranted, microphone) != microphone)
        emit microphoneGrantedChanged();
    if (std::exchange(m_speechRecognitionGranted, speech) != speech)
        emit speechRecognitionGrantedChanged();
    if (std::exchange(m_siriEnabled, siri) != siri)
        emit siriEnabledChanged();
    const bool dictationOn = dictation.value_or(false);
    if (std::exchange(m_dictationEnabled, dictationOn) != dictationOn)
        emit dictationEnabledChanged();

    // The time comes from the scheduler's clock, the same one that stamps the log lines, so both
    // agree.
    const QDateTime now = m_services.scheduler.clock().now();
    // Where the system keeps no microphone permission, one that cannot be used is
    // one the audio server does not offer.
    const QString microphoneWord = m_microphoneGranted || m_services.microphoneReset.isSupported()
                                       ? word(m_microphoneGranted)
                                       : QStringLiteral("未检测到");
    // Linux has no Siri or Dictation switch (both read as on): the summary leaves them out.
    setLastPermissionCheckSummary(LinuxWording::text(LinuxWording::Text::speechPermissionSummary)
                                      .arg(microphoneWord, word(m_speechRecognitionGranted),
                                           mediumTimeText(now.toLocalTime().time(),
                                                          QivletLocaleResolver::stored(m_services.defaults))));

    // The ready text is held back during a recording so that it does not replace the recording
    // message. The other two texts are set even then, and the missing audio input goes before the
    // general one because no permission could be granted for it.
    if (m_microphoneGranted && m_speechRecognitionGranted && m_siriEnabled && m_dictationEnabled) {
        if (!m_isRecording)
            setStatusMessage(LinuxWording::text(LinuxWording::Text::nativeTranscription) + QStringLiteral("已就绪，按一次语音键开始，再按一次结束。"));
    } else if (!m_microphoneGranted && !m_services.microphoneReset.isSupported()) {
        setStatusMessage(LinuxWording::text(LinuxWording::Text::microphoneUnavailable));
    } else {
        setStatusMessage(LinuxWording::text(LinuxWording::Text::speechPermissionsMissing));
    }

    appendDiagnostic(QStringLiteral("permissions mic=%1 speech=%2 siri=%3 dictation=%4")
                         .arg(m_microphoneSeen ? flag(m_microphoneGranted) : QStringLiteral("unread"),
                              flag(m_speechRecognitionGranted), flag(m_siriEnabled), flag(m_dictationEnabled)));
}

// Hands the answer on in the service's own thread, whichever thread it arrives on, so completions
// may change members and emit signals. If the service is gone by then, the completion is not
// called.
void NativeSpeechTranscriptionService::requestMicrophoneAccess(std::function<void(bool granted)> completion)
{
    QPointer<NativeSpeechTranscriptionService> self(this);
    m_services.microphone.requestAccess([self, completion = std::move(completion)](bool granted) {
        if (self)
            self->onGuiThread([completion, granted] { completion(granted); });
    });
}

// Asks the backend instead of looking at m_microphoneGranted, because that flag cannot tell a
// refusal from a question not yet asked.
bool NativeSpeechTranscriptionService::isMicrophoneDenied() const
{
    const MicrophoneAccess::Status status = m_services.microphone.status();
    return status == MicrophoneAccess::Status::Restricted || status == MicrophoneAccess::Status::Denied;
}

// The status decides: undecided asks the user, denied leads to the reset dialog where a reset is
// supported, and otherwise a new read is enough. Only the undecided and the reset path can end in
// the system settings.
void NativeSpeechTranscriptionService::requestMicrophonePermission()
{
    // Makes sure that the reads below include the microphone; without it a read could skip it and
    // carry the old flag over.
    needMicrophoneState();
    QPointer<NativeSpeechTranscriptionService> self(this);
    if (m_services.microphone.status() == MicrophoneAccess::Status::NotDetermined) {
        requestMicrophoneAccess([self](bool) {
            if (!self)
                return;
            self->performPermissionRead(false);
            // No prompt could be shown: the user decides in the settings.
            if (self->m_services.microphone.status() == MicrophoneAccess::Status::NotDetermined)
                self->openSettingsPane(kMicrophonePane);
        });
    } else if (isMicrophoneDenied() && !m_services.microphoneReset.isSupported()) {
        // Nothing to reset: the read tells the user there is no audio input.
        appendDiagnostic(QStringLiteral("requestMicrophonePermission no audio input, no permission to reset"));
        performPermissionRead(false);
    } else if (isMicrophoneDenied()) {
        // The alert returns the user's choice, so it holds its caller until then. Starting it from
        // the event loop lets the caller of this method return first.
        m_services.scheduler.singleShot(0ms, [self] {
            if (self)
                self->attemptResetAndRequestMicrophonePermission();
        });
    } else {
        performPermissionRead(false);
    }
}

// The choice is the index of the button: 0 resets, 1 opens the settings, 2 cancels. Without an
// alert installed presentAlert gives -1, which like 2 does nothing.
void NativeSpeechTranscriptionService::attemptResetAndRequestMicrophonePermission()
{
    const int choice = presentAlert(QStringLiteral("麦克风权限已被拒绝"), QStringLiteral("需要重置麦克风权限才能重新授权。"),
                                    {QStringLiteral("重置并授权"), LinuxWording::text(LinuxWording::Text::openSettingsButton),
                                     QStringLiteral("取消")});
    if (choice == 1) {
        openSettingsPane(kMicrophonePane);
        return;
    }
    if (choice != 0)
        return;
    QPointer<NativeSpeechTranscriptionService> self(this);
    m_services.microphoneReset.reset(m_services.applicationId, [self](MicrophonePermissionReset::Result result) {
        if (!self)
            return;
        self->onGuiThread([self, result] {
            if (!self)
                return;
            // A failed reset leaves the refusal in place, so asking again would be pointless and
            // the settings are opened instead.
            if (result.status != MicrophonePermissionReset::Status::Reset) {
                self->m_services.printLine(QStringLiteral("[NativeSpeech] tccutil reset failed: ") + result.message);
                self->openSettingsPane(kMicrophonePane);
                return;
            }
            // After the reset the microphone can be asked about again. The read has to come before
            // the test, since it is what updates m_microphoneGranted.
            self->requestMicrophoneAccess([self](bool) {
                if (!self)
                    return;
                self->performPermissionRead(false);
                if (!self->m_microphoneGranted)
                    self->openSettingsPane(kMicrophonePane);
            });
        });
    });
}

void NativeSpeechTranscriptionService::requestSpeechRecognitionPermission()
{
    const SpeechStatus status = speechRecognitionStatus();
    appendDiagnostic(QStringLiteral("requestSpeechRecognitionPermission status=%1").arg(int(status)));
    // As speechRecognitionStatus gives only Authorized or Denied, this branch runs whenever the
    // recogniser is missing or not ready.
    if (status == SpeechStatus::Denied || status == SpeechStatus::Restricted) {
        QPointer<NativeSpeechTranscriptionService> self(this);
        m_services.scheduler.singleShot(0ms, [self] {
            if (self)
                self->attemptResetAndRequestSpeechRecognitionPermission();
        });
        return;
    }
    performPermissionRead(false);
}

// Uses the same button order as the microphone dialog: 0 resets, 1 opens the settings, the rest
// does nothing. The difference lies in success, which ends in m_terminate instead of a new
// request, because the dialog announces that a restart is needed.
void NativeSpeechTranscriptionService::attemptResetAndRequestSpeechRecognitionPermission()
{
    const QString applicationId = m_services.applicationId;
    appendDiagnostic(QStringLiteral("attemptResetAndRequestSpeechRecognition bundleId=") + applicationId);
    const int choice =
        presentAlert(QStringLiteral("语音识别权限已被拒绝"),
                     QStringLiteral("需要重置语音识别权限才能继续。点击「重置」后需重启应用才能重新授权。"),
                     {QStringLiteral("重置并重启"), LinuxWording::text(LinuxWording::Text::openSettingsButton),
                      QStringLiteral("取消")});
    if (choice == 1) {
        openSettingsPane(kSpeechRecognitionPane);
        return;
    }
    if (choice != 0)
        return;
    QPointer<NativeSpeechTranscriptionService> self(this);
    m_services.speechReset.reset(applicationId, [self](SpeechPermissionReset::Result result) {
        if (!self)
            return;
        self->onGuiThread([self, result] {
            if (!self)
                return;
            // Without an exit status there is only an error text to print. The other branch
            // dereferences the status and depends on this test.
            if (!result.exitStatus)
                self->m_services.printLine(QStringLiteral("[NativeSpeech] tccutil reset SpeechRecognition error=")
                                           + result.error);
            else
                self->m_services.printLine(
                    QStringLiteral("[NativeSpeech] tccutil reset SpeechRecognition status=%1 output=%2")
                        .arg(*result.exitStatus)
                        .arg(result.output));
            // Only a reset that happened is worth a new start; otherwise the user
            // stays, and the settings show where to look.
            if (result.succeeded()) {
                if (self->m_terminate)
                    self->m_terminate();
            } else {
                self->openSettingsPane(kSpeechRecognitionPane);
            }
        });
    });
}

// Gives -1 when no alert is installed, a value that matches no button, so both callers treat it
// like a cancel.
int NativeSpeechTranscriptionService::presentAlert(const QString& message, const QString& informativeText,
                                                   const QStringList& buttons)
{
    return m_presentAlert ? m_presentAlert(message, informativeText, buttons) : -1;
}

// Does nothing as long as no opener is installed.
void NativeSpeechTranscriptionService::openSettingsPane(const char* address)
{
    // Whether it opened changes nothing here.
    if (m_settingsOpener)
        m_settingsOpener->open(QLatin1String(address), {});
}

// Work runs at once when the caller is already on the service's thread, and is queued otherwise,
// so callers cannot count on it being done, or still pending, when this returns. Queued work is
// discarded by Qt if the service is destroyed first.
void NativeSpeechTranscriptionService::onGuiThread(std::function<void()> work)
{
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// Messages and log

QString NativeSpeechTranscriptionService::missingPermissionMessage(int micStatus, int speechStatus)
{
    // With neither authorised, the result is the opening words, both names joined by "、" and the
    // tail. With nothing missing it is an empty string, not a sentence without names.
    QStringList missing;
    if (micStatus != int(MicrophoneAccess::Status::Authorized))
        missing << LinuxWording::text(LinuxWording::Text::speechMissingMicrophone);
    if (speechStatus != int(SpeechStatus::Authorized))
        missing << LinuxWording::text(LinuxWording::Text::speechMissingRecognizer);
    if (missing.isEmpty())
        return {};
    return QStringLiteral("还缺") + missing.join(QStringLiteral("、"))
           + LinuxWording::text(LinuxWording::Text::speechPermissionsMissingTail);
}

void NativeSpeechTranscriptionService::appendDiagnostic(const QString& message)
{
    // The log is opened with the first message, so a service that logs nothing never opens it.
    // Both the file size and the length of a message are bounded by VoiceLogBounds.
    if (!m_log)
        m_log = TextLog::open(m_services.logPath, TextLog::Options{.maxBytes = VoiceLogBounds::kFileBytes});
    m_log->post(TextLog::isoLine(m_services.scheduler.clock().now(), VoiceLogBounds::message(message)));
}

// Recognises the state by its wording: "正在结束录音并整理文字…" and "QivType 整理中…" both contain "整理" and
// count. The success message "QivType 已整理并写入：" contains it too and is ruled out by its prefix.
// Whoever rewords one of these messages has to adapt this test.
bool NativeSpeechTranscriptionService::isFinalizingStatus(const QString& statusMessage)
{
    return statusMessage.contains(QStringLiteral("整理")) && !statusMessage.startsWith(QStringLiteral("QivType 已整理并写入："));
}

// Voice key

void NativeSpeechTranscriptionService::handleVoiceKeyDown()
{
    // Without long press the key acts as soon as it goes down. With it, going down only starts the
    // timer, and whichever comes first, the threshold or the release, decides what the press
    // means.
    if (!longPressEnabled()) {
        toggleRecordingFromVoiceKey();
        return;
    }
    // While recording the release decides.
    if (!m_isRecording)
        armLongPressTimer();
}

void NativeSpeechTranscriptionService::armLongPressTimer()
{
    // A timer still pending means a release was lost; the new press replaces it.
    if (m_longPressTimer)
        m_services.scheduler.cancel(m_longPressTimer);
    QPointer<NativeSpeechTranscriptionService> self(this);
    // A negative stored threshold counts as 0, so -200 makes the press long as soon as the timer
    // can fire.
    const auto threshold = std::chrono::milliseconds(std::max(0, m_longPressThresholdMs));
    m_longPressTimer = m_services.scheduler.singleShot(
        threshold,
        [self] {
            if (self)
                self->longPressThresholdReached();
        },
        Scheduler::Precision::Precise);
}

void NativeSpeechTranscriptionService::longPressThresholdReached()
{
    // Zero means that no timer is pending. If the spent id stayed, handleVoiceKeyUp could take a
    // long press for a short one.
    m_longPressTimer = 0;
    // A recording may have been started in some other way since the key went down; it is left
    // running.
    if (m_isRecording)
        return;
    // Set before the start, which may still be refused. In that case the release clears the flag,
    // and stopRecording returns at once because nothing is recording.
    setLongPressRecording(true);
    startRecording();
    appendDiagnostic(QStringLiteral("long press threshold reached → start long press recording"));
}

// The order of the tests matters. First a long press recording is stopped; then a timer still
// pending marks a short press, which toggles; last, a press that began during a recording armed no
// timer and stops it. With a threshold of 500 ms, a release after 200 ms toggles, while one after
// 900 ms ends the long press recording.
void NativeSpeechTranscriptionService::handleVoiceKeyUp()
{
    if (m_isLongPressRecording) {
        setLongPressRecording(false);
        if (m_longPressTimer)
            m_services.scheduler.cancel(std::exchange(m_longPressTimer, 0));
        appendDiagnostic(QStringLiteral("long press key up → stop + ")
                         + (m_longPressQivTypeEnabled ? QStringLiteral("qivtype") : QStringLiteral("direct")));
        // The argument says whether to bypass the clean-up, hence the negation of the setting here
        // and in the other calls.
        stopRecording(!m_longPressQivTypeEnabled);
        return;
    }
    if (m_longPressTimer) {
        m_services.scheduler.cancel(std::exchange(m_longPressTimer, 0));
        appendDiagnostic(QStringLiteral("short press (keyUp before threshold) → toggle"));
        if (m_isRecording)
            stopRecording(!m_shortPressQivTypeEnabled);
        else
            startRecording();
        return;
    }
    if (longPressEnabled() && m_isRecording) {
        appendDiagnostic(QStringLiteral("short press while recording → stop"));
        stopRecording(!m_shortPressQivTypeEnabled);
    }
}

// True means that the retry has begun, not that it worked; the outcome arrives through the status
// message and the history entry. It is refused for an entry without audio, during a recording and
// while another retry runs. The entry id is tested as well as m_retry because loading the audio
// and the clean-up happen outside the run of m_retry.
bool NativeSpeechTranscriptionService::retryDictation(const QString& entryId)
{
    const QUuid id = QUuid::fromString(entryId);
    const std::optional<VoiceHistoryEntry> entry = voiceStore().entry(id);
    if (!entry || entry->recording.isEmpty() || m_isRecording || m_retry->isRunning() || !m_retryingEntryId.isEmpty())
        return false;
    m_retryingEntryId = entryId;
    emit retryingEntryIdChanged();
    setStatusMessage(QStringLiteral("正在重新转写这段录音…"));
    appendDiagnostic(QStringLiteral("retry recording ") + entry->recording);
    QPointer<NativeSpeechTranscriptionService> self(this);
    // The common end of a retry. An empty text means failure and puts the cause on the entry; with
    // a text the cause is ignored, and the text goes to the clipboard instead of being typed.
    // Clearing the entry id is what lets the next retry in.
    const auto finished = [self, id](const QString& cause, const QString& text) {
        if (!self)
            return;
        VoiceInputStore& store = self->voiceStore();
        if (text.isEmpty()) {
            store.setFailureCause(id, cause);
            self->setStatusMessage(QStringLiteral("重试没有成功：") + cause + QStringLiteral("。"));
            self->appendDiagnostic(QStringLiteral("retry failed: ") + cause);
        } else {
            store.completeFailedDictation(id, text);
            self->m_services.clipboard.setText(text);
            self->setStatusMessage(QStringLiteral("已复制，按 Ctrl+V 粘贴。"));
            self->appendDiagnostic(QStringLiteral("retry success text.count=%1").arg(text.size()));
        }
        self->m_retryingEntryId.clear();
        emit self->retryingEntryIdChanged();
    };
    voiceStore().loadRecording(id, [self, finished](std::optional<QByteArray> pcm) {
        if (!self)
            return;
        if (!pcm) {
            finished(QStringLiteral("这段录音已读不出来"), QString());
            return;
        }
        self->m_retry->run(*pcm, [self, finished](const DictationRetry::Outcome& outcome) {
            if (!self)
                return;
            if (outcome.text.isEmpty()) {
                finished(outcome.cause, QString());
                return;
            }
            const QString raw = withoutControlCharacters(outcome.text).trimmed();
            // The cause passed here takes effect only if no text is left, for example when the
            // recogniser gave nothing but blanks and control characters.
            const auto deliver = [self, finished](const QString& cleaned) {
                if (self)
                    finished(DictationRetry::kNothingRecognisedCause,
                             self->voiceStore().applyDictionary(withoutControlCharacters(cleaned)).trimmed());
            };
            // The short press setting decides about the clean-up, even if the failed recording was
            // a long press.
            if (self->m_shortPressQivTypeEnabled && self->textOptimizer().isEnabled())
                self->textOptimizer().processIfEnabled(raw, deliver);
            else
                deliver(raw);
        });
    });
    return true;
}

// Serves the key when long press is off, so each press either starts or stops, and the short press
// setting decides about the clean-up.
void NativeSpeechTranscriptionService::toggleRecordingFromVoiceKey()
{
    if (m_isRecording)
        stopRecording(!m_shortPressQivTypeEnabled);
    else
        startRecording();
}

// Recording

std::optional<QLocale> NativeSpeechTranscriptionService::recognitionLocale(const SpeechRecognizer& recognizer,
                                                                           const QStringList& uiLanguages,
                                                                           const QLocale& system)
{
    // The C locale is the untranslated one, English.
    const auto usable = [](const QLocale& locale) {
        return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
    };
    // Only the first language of the list is tried before the system locale. With German then
    // French in the list and German unsupported, the next candidate is the system locale, not
    // French.
    if (!uiLanguages.isEmpty()) {
        const QLocale preferred = usable(QLocale(uiLanguages.constFirst()));
        if (recognizer.supportsLocale(preferred))
            return preferred;
    }
    const QLocale fallback = usable(system);
    if (recognizer.supportsLocale(fallback))
        return fallback;
    return std::nullopt;
}

std::optional<NativeSpeechTranscriptionService::RecognizerChoice>
NativeSpeechTranscriptionService::makeSpeechRecognizer() const
{
    // Readiness is tested here again although startRecording has looked at the flags: those date
    // from the last permission read, and the recogniser may have changed since.
    SpeechRecognizer* recognizer = speechRecognizer();
    if (!recognizer || !recognizer->isReady())
        return std::nullopt;
    // The system's languages, not the interface's (the default locale follows the interface).
    const std::optional<QLocale> locale = recognitionLocale(*recognizer, QLocale::system().uiLanguages(), QLocale::system());
    if (!locale)
        return std::nullopt;
    return RecognizerChoice{recognizer, *locale};
}

// Runs in a fixed order: check the flags, settle the previous recording, reset the state, start
// the task, then start the audio. The recording counts as running only after both starts have
// succeeded.
void NativeSpeechTranscriptionService::startRecording()
{
    // The first recording reads the microphone the launch left unread.
    needMicrophoneState();
    if (!m_microphoneGranted || !m_speechRecognitionGranted || !m_siriEnabled || !m_dictationEnabled) {
        // Both states are taken before the read below, so the message names what blocked this
        // press even if a prompt changes it.
        const int micStatus = int(m_services.microphone.status());
        const int speechStatus = int(speechRecognitionStatus());
        // This read may ask for the microphone, and it sets a status message of its own. It has to
        // come first so that the more specific message below replaces that one.
        performPermissionRead(true);
        // A recogniser that is not set up right is no permission to ask for: it says what is wrong.
        const SpeechRecognizer* recognizer = speechRecognizer();
        const QString why = recognizer ? recognizer->unavailableReason() : QString();
        // The recogniser's own reason is shown only when the microphone is granted; otherwise the
        // missing permissions are named and the onboarding may open.
        if (m_microphoneGranted && !why.isEmpty()) {
            setStatusMessage(why);
            appendDiagnostic(QStringLiteral("blocked start recording: ") + why);
            return;
        }
        setStatusMessage(missingPermissionMessage(micStatus, speechStatus));
        appendDiagnostic(QStringLiteral("blocked start recording micStatus=%1 speechStatus=%2 siri=%3 dictation=%4")
                             .arg(micStatus)
                             .arg(speechStatus)
                             .arg(flag(m_siriEnabled), flag(m_dictationEnabled)));
        if (m_voiceRelay && !m_voiceRelay->isPermissionOnboardingSuppressed())
            m_voiceRelay->setShowsPermissionOnboarding(true);
        if (m_activate)
            m_activate();
        // Even if the read above has just found everything granted, this press starts nothing; the
        // next one does.
        return;
    }

    const std::optional<RecognizerChoice> choice = makeSpeechRecognizer();
    if (!choice) {
        setStatusMessage(QStringLiteral("当前系统语言暂不支持") + LinuxWording::text(LinuxWording::Text::offlineTranscription) + QStringLiteral("。"));
        appendDiagnostic(QStringLiteral("speech recognizer unavailable"));
        return;
    }

    // The previous recording, still waiting for its final result, ends with what
    // it has: its text is not lost and its time-out cannot end this recording. One
    // that has none yet is kept for a retry.
    if (m_finalizeTimer && m_currentTranscript.trimmed().isEmpty() && !m_keptRecording.isEmpty()) {
        // The timer goes first, so it cannot fire later and report the same recording a second
        // time.
        m_services.scheduler.cancel(std::exchange(m_finalizeTimer, 0));
        cancelRecognitionPipeline();
        // This hands the kept audio to the history entry and clears its name here, so the
        // dropRecording further down does not discard it.
        recordFailure(QStringLiteral("下一段录音开始时，这段录音还没有转写完"));
    } else if (m_finalizeTimer) {
        // Uses the mode that the stopped recording was given. Its delivery works on copies of the
        // text and the focus, taken before the resets below, so it can finish while the new
        // recording runs.
        finalizeCurrentTranscriptIfNeeded(QStringLiteral("next_recording"), m_pendingFinalizeBypassQivType);
    }

    cancelRecognitionPipeline();
    m_currentTranscript.clear();
    setTranscriptPreview(QString());
    m_lastCommitShortcut.clear();
    setLastCommittedText(QString());
    m_hasCommittedThisRecording = false;
    m_focusAtStop.reset();
    // Raised before the task starts because the handlers capture the number. A late result of
    // recording 4 that arrives during recording 5 compares 4 with 5 and is ignored; the time-out
    // and the filled signal are guarded in the same way.
    const quint64 generation = ++m_generation;

    QPointer<NativeSpeechTranscriptionService> self(this);
    SpeechRecognitionTask::Handlers handlers;
    handlers.result = [self, generation](const SpeechRecognitionTask::Result& result) {
        if (self)
            self->handleRecognition(generation, &result, nullptr);
    };
    handlers.error = [self, generation](const QString& description) {
        if (self)
            self->handleRecognition(generation, nullptr, &description);
    };
    std::shared_ptr<SpeechRecognitionTask> task = choice->recognizer->start(choice->locale, std::move(handlers));
    if (!task) {
        setStatusMessage(QStringLiteral("当前系统语言暂不支持") + LinuxWording::text(LinuxWording::Text::offlineTranscription) + QStringLiteral("。"));
        appendDiagnostic(QStringLiteral("speech recognizer unavailable"));
        return;
    }

    // The capture thread only keeps each chunk and hands it to this recording's task.
    dropRecording();
    // The cast comes first so that the whole product is computed as qsizetype; as an int it would
    // overflow above 2147483647.
    auto recording =
        std::make_shared<DictationRecording>(qsizetype(DictationBounds::kRecordingSeconds) * AudioSource::kSampleRate * 2);
    // With this as the context object, a signal emitted on the capture thread runs the lambda on
    // the service's thread, where stopping is allowed to change members.
    connect(recording.get(), &DictationRecording::filled, this, [this, generation] { recordingFilled(generation); });
    const QString audioError = m_services.audio.start(
        [target = std::weak_ptr<SpeechRecognitionTask>(task), recording](const QByteArray& chunk) {
            // A chunk that the recording does not accept is not passed on, so the recogniser gets
            // no audio beyond what is kept for a retry.
            if (!recording->append(chunk))
                return;
            // The callback holds the task only weakly, so the audio source cannot keep a dropped
            // task alive. The lock keeps it alive for the length of this one call.
            if (const auto current = target.lock())
                current->appendAudio(chunk);
        });
    if (!audioError.isEmpty()) {
        // The task was started before the audio and would otherwise wait for chunks that never
        // come.
        task->cancel();
        setStatusMessage(QStringLiteral("无法启动麦克风录音。"));
        appendDiagnostic(QStringLiteral("audio engine start failed: ") + audioError);
        return;
    }

    // The members are filled only after both starts have succeeded, so the failure exits above
    // have no half-set recording to undo.
    m_recording = std::move(recording);
    // Noted now because the chosen recogniser may change before an error of this recording has to
    // be worded.
    m_recognizerIsServer = choice->recognizer->identifier() == QLatin1String(TranscriptionSpeechRecognizer::kIdentifier);
    m_recognitionTask = std::move(task);
    m_finalizeGrace = choice->recognizer->finalResultGrace();
    setRecording(true);
    setStatusMessage(LinuxWording::text(LinuxWording::Text::nativeTranscription) + QStringLiteral("录音中… 再按一次语音键结束。"));
    showStatusHUD(VoiceStatusHUDState::Kind::recording, QStringLiteral("录音中"), QStringLiteral("再次按语音键结束"));
    appendDiagnostic(QStringLiteral("start recording locale=") + choice->locale.name());
}

// Ends the capture but not the recognition: the text is finalised later by the final result, an
// error or the time-out, whichever comes first. A second call does nothing, since the recording
// flag is already down.
void NativeSpeechTranscriptionService::stopRecording(bool bypassQivType)
{
    if (!m_isRecording)
        return;
    setRecording(false);
    setStatusMessage(QStringLiteral("正在结束录音并整理文字…"));
    showStatusHUD(VoiceStatusHUDState::Kind::processing, QStringLiteral("本地识别中"), QStringLiteral("正在整理语音文本"));
    // Remembered for the finalisations that do not come from the timer: a final result, an error
    // with text, or the start of the next recording.
    m_pendingFinalizeBypassQivType = bypassQivType;
    // The window is noted at the stop because the text arrives later, when the focus may have
    // moved on.
    m_focusAtStop = m_services.focusedWindow.current();
    appendDiagnostic(QStringLiteral("stop recording requested bypassQivType=") + flag(bypassQivType));

    if (m_finalizeTimer)
        m_services.scheduler.cancel(m_finalizeTimer);
    QPointer<NativeSpeechTranscriptionService> self(this);
    // Armed before the audio is ended below. A recogniser that answers within that call finds the
    // timer and cancels it; armed afterwards, it would be left running for a finished recording.
    m_finalizeTimer = m_services.scheduler.singleShot(
        m_finalizeGrace, [self, bypassQivType, generation = m_generation] {
            if (!self || self->m_generation != generation)
                return;
            // The timer has fired, so its id is cleared before the finalisation, which would
            // otherwise try to cancel it.
            self->m_finalizeTimer = 0;
            self->finalizeCurrentTranscriptIfNeeded(QStringLiteral("timeout_finalize"), bypassQivType);
        });

    // The recogniser now delivers what is left; the finalisation drops the task.
    m_services.audio.stop();
    // The audio is put away before any text has come, so an error or a quit during the wait still
    // finds it.
    keepRecording();
    // Comes after the audio stop, so that no chunk follows the end of the audio.
    if (m_recognitionTask)
        m_recognitionTask->endAudio();
}

void NativeSpeechTranscriptionService::recordingFilled(quint64 generation)
{
    // The signal may have been queued. The number rules out one from an earlier recording, the
    // flag one that arrives after the user has already stopped.
    if (generation != m_generation || !m_isRecording)
        return;
    appendDiagnostic(QStringLiteral("recording reached %1 s → stop").arg(DictationBounds::kRecordingSeconds));
    // The key may still be held. With the flag cleared here, its release finds no long press, no
    // timer and no recording, and does nothing. The old value still chooses the clean-up setting
    // below.
    const bool longPress = std::exchange(m_isLongPressRecording, false);
    if (longPress)
        emit isLongPressRecordingChanged();
    stopRecording(longPress ? !m_longPressQivTypeEnabled : !m_shortPressQivTypeEnabled);
}

void NativeSpeechTranscriptionService::keepRecording()
{
    // Called at the stop and again by recordFailure. The second call finds the recording moved out
    // or a name already set, so the same audio is stored once.
    if (!m_recording || !m_keptRecording.isEmpty())
        return;
    // m_recording is emptied even when no audio had arrived. In that case no name is set, which
    // later reads as "no audio".
    const QByteArray pcm = std::exchange(m_recording, nullptr)->take();
    if (pcm.isEmpty())
        return;
    m_keptRecording = VoiceRecordingFolder::nameFor(QUuid::createUuid());
    voiceStore().keepRecording(m_keptRecording, pcm);
}

// Forgets the audio in both forms, the one still in memory and the one already stored. The name is
// cleared along with it, so that no later failure entry can point to discarded audio.
void NativeSpeechTranscriptionService::dropRecording()
{
    m_recording.reset();
    if (const QString kept = std::exchange(m_keptRecording, QString()); !kept.isEmpty())
        voiceStore().discardRecording(kept);
}

void NativeSpeechTranscriptionService::recordFailure(const QString& cause)
{
    // Needed for an error that ends a running recording without a stop; after a stop this finds
    // the audio already kept and changes nothing.
    keepRecording();
    // Clearing the name passes the audio on to the history entry: a later dropRecording no longer
    // finds it and leaves it alone. Without audio the name is empty, and retryDictation refuses an
    // entry that has no recording.
    const QString kept = std::exchange(m_keptRecording, QString());
    appendDiagnostic(QStringLiteral("recording kept for a retry: ") + (kept.isEmpty() ? QStringLiteral("no audio") : kept));
    voiceStore().appendFailedDictation(cause, kept);
}

// Leaves m_finalizeTimer alone, so callers with a pending time-out cancel it before they call
// this.
void NativeSpeechTranscriptionService::cancelRecognitionPipeline()
{
    // Audio first: once it stops no chunk can reach the task any more.
    m_services.audio.stop();
    // The member is emptied before the cancel, so a handler that runs inside that call cannot
    // cancel the same task again.
    if (const auto task = std::exchange(m_recognitionTask, nullptr))
        task->cancel();
    setRecording(false);
}

// Both task handlers end up here, with exactly one of result and error set. The code after the
// result branch depends on that when it dereferences error.
void NativeSpeechTranscriptionService::handleRecognition(quint64 generation, const SpeechRecognitionTask::Result* result,
                                                         const QString* error)
{
    // A late call of a task that an earlier recording dropped.
    if (generation != m_generation)
        return;
    if (result) {
        // An empty result leaves the transcript and the preview as they are, so it cannot wipe out
        // what was heard before.
        if (!result->text.isEmpty()) {
            applyStreamingTranscriptionPartial(result->text);
            setTranscriptPreview(m_currentTranscript);
        }
        // The text itself is logged once, when it is final.
        appendDiagnostic(QStringLiteral("partial result chars=%1 isFinal=%2").arg(result->text.size()).arg(flag(result->isFinal)));
        if (result->isFinal)
            finalizeCurrentTranscriptIfNeeded(QStringLiteral("final_result"), m_pendingFinalizeBypassQivType);
        return;
    }
    appendDiagnostic(QStringLiteral("recognition error: ") + *error);
    if (m_currentTranscript.trimmed().isEmpty()) {
        // No time-out is to report "nothing heard" later: this is the outcome, and
        // the recording waits in the history for a retry.
        if (m_finalizeTimer)
            m_services.scheduler.cancel(std::exchange(m_finalizeTimer, 0));
        // The audio has to stop before recordFailure takes the recording, or a chunk could still
        // be on its way into it.
        cancelRecognitionPipeline();
        recordFailure(*error);
        setStatusMessage((m_recognizerIsServer ? QStringLiteral("转写失败：")
                                               : LinuxWording::text(LinuxWording::Text::nativeTranscription)
                                                     + QStringLiteral("失败："))
                         + *error + QStringLiteral("。录音已存入历史记录，可重试。"));
        showStatusHUD(VoiceStatusHUDState::Kind::warning, m_recognizerIsServer ? QStringLiteral("转写失败") : QStringLiteral("识别失败"),
                      *error, 4.0);
        return;
    }
    // Words heard before the error are committed like a normal result, and the audio is not kept
    // for a retry.
    finalizeCurrentTranscriptIfNeeded(QStringLiteral("error_with_text"), m_pendingFinalizeBypassQivType);
}

void NativeSpeechTranscriptionService::applyStreamingTranscriptionPartial(const QString& text)
{
    // The result is merged into the text so far instead of replacing it. Finalisation reads this
    // accumulated text, not the last result.
    m_currentTranscript = StreamingTranscriptMerge::merge(m_currentTranscript, text);
}

// Finalisation

void NativeSpeechTranscriptionService::finalizeCurrentTranscriptIfNeeded(const QString& reason, bool bypassQivType)
{
    // The timer is cancelled before anything else, whatever led here, so no time-out can follow
    // this finalisation.
    if (m_finalizeTimer)
        m_services.scheduler.cancel(std::exchange(m_finalizeTimer, 0));
    // Several triggers may arrive for one recording, such as a final result and then an error. The
    // first one with text commits and the rest stop here, so the text is not typed twice.
    if (m_hasCommittedThisRecording) {
        appendDiagnostic(QStringLiteral("skip duplicate finalize reason=") + reason);
        return;
    }
    const QString rawText = withoutControlCharacters(m_currentTranscript).trimmed();
    cancelRecognitionPipeline();
    // From here on the text is what was said; the audio is no longer needed.
    dropRecording();
    // The recogniser finished without hearing anything. Unlike after an error, the audio is
    // already gone, and the entry is marked cancelled and offers no recording to retry.
    if (rawText.isEmpty()) {
        setStatusMessage(QStringLiteral("未识别到有效语音内容。"));
        showStatusHUD(VoiceStatusHUDState::Kind::warning, QStringLiteral("未识别到内容"), QStringLiteral("请靠近麦克风重试"),
                      1.8);
        appendDiagnostic(QStringLiteral("finalize empty reason=") + reason);
        voiceStore().appendDictation(QString(), VoiceHistoryStatus::cancelled);
        return;
    }
    // Set before the commit, so a trigger that arrives while the clean-up or the typing is still
    // under way is skipped as a duplicate.
    m_hasCommittedThisRecording = true;
    commitTranscript(rawText, reason, bypassQivType);
}

void NativeSpeechTranscriptionService::commitTranscript(const QString& rawText, const QString& reason,
                                                        bool bypassQivType)
{
    // The clean-up runs only if the press asked for it and the optimiser is enabled; otherwise the
    // raw text is delivered as it is.
    const bool useQivType = !bypassQivType && textOptimizer().isEnabled();
    if (useQivType) {
        setStatusMessage(QStringLiteral("QivType 整理中…"));
        showStatusHUD(VoiceStatusHUDState::Kind::processing, QStringLiteral("QivType 整理中"),
                      QStringLiteral("云端正在优化文本"));
    } else {
        setStatusMessage(QStringLiteral("准备粘贴…"));
        showStatusHUD(VoiceStatusHUDState::Kind::processing, QStringLiteral("准备粘贴"),
                      QStringLiteral("正在写入当前光标"));
    }
    appendDiagnostic(QStringLiteral("finalize begin reason=%1 bypass=%2 rawText=%3")
                         .arg(reason, flag(bypassQivType), VoiceLogBounds::excerpt(rawText)));

    // A recogniser error ends a recording without a stop: the focus is taken now.
    const quint64 focus = m_focusAtStop.value_or(m_services.focusedWindow.current());
    QPointer<NativeSpeechTranscriptionService> self(this);
    // Everything the delivery needs is captured by value, because a new recording may reset the
    // members before the clean-up answers.
    const auto deliver = [self, rawText, reason, focus](const QString& text) {
        if (self)
            self->deliverTranscript(rawText, reason, focus, text);
    };
    if (useQivType)
        textOptimizer().processIfEnabled(rawText, deliver);
    else
        m_services.scheduler.singleShot(0ms, [deliver, rawText] { deliver(rawText); });
}

void NativeSpeechTranscriptionService::deliverTranscript(const QString& rawText, const QString& reason, quint64 focus,
                                                         const QString& cleaned)
{
    // The filter runs again because a clean-up reply is new text; raw text that skipped the
    // clean-up passes unchanged. The dictionary comes afterwards, so it works on the final
    // wording.
    const QString text = voiceStore().applyDictionary(withoutControlCharacters(cleaned));
    QPointer<NativeSpeechTranscriptionService> self(this);
    m_typing->type(text, focus, [self, rawText, reason, text](const FocusedWindowTyping::Result& typed) {
        if (self)
            self->reportInjection(typed, rawText, reason, text);
    });
}

// Each of the three outcomes sets a message, shows a HUD and adds one history entry. A failed
// write still stores its text there, so the words are not lost.
void NativeSpeechTranscriptionService::reportInjection(const FocusedWindowTyping::Result& typed, const QString& rawText,
                                                       const QString& reason, const QString& text)
{
    if (typed.outcome == FocusedWindowTyping::Outcome::copied) {
        // The window never asked for it: the user is told where the text is, not "done".
        const QString hint = QStringLiteral("已复制，按 %1 粘贴").arg(typed.shortcut);
        // Set before the committed text, whose change signal may make a listener read the
        // shortcut.
        m_lastCommitShortcut = typed.shortcut;
        setLastCommittedText(text);
        setStatusMessage(hint + QStringLiteral("：") + text);
        showStatusHUD(VoiceStatusHUDState::Kind::success, QStringLiteral("已复制"),
                      QStringLiteral("按 %1 粘贴").arg(typed.shortcut), 3.0);
        appendDiagnostic(QStringLiteral("finalize copied reason=%1 (not taken by the focused window)").arg(reason));
        voiceStore().appendDictation(text, VoiceHistoryStatus::ok);
        return;
    }
    // Clears the shortcut for both remaining outcomes, so a hint from an earlier copy does not
    // stay behind.
    m_lastCommitShortcut.clear();
    if (typed.outcome == FocusedWindowTyping::Outcome::failed) {
        setStatusMessage(QStringLiteral("识别完成，但写入当前光标失败。"));
        showStatusHUD(VoiceStatusHUDState::Kind::warning, QStringLiteral("写入失败"), QStringLiteral("请检查输入权限"),
                      2.0);
        appendDiagnostic(QStringLiteral("finalize inject failed reason=%1 text=%2")
                             .arg(reason, text == rawText ? QStringLiteral("(rawText)") : VoiceLogBounds::excerpt(text)));
        voiceStore().appendDictation(text, VoiceHistoryStatus::failed);
        return;
    }
    setLastCommittedText(text);
    // isFinalizingStatus excludes the first of these prefixes by its exact wording, so the two
    // have to change together.
    setStatusMessage((text != rawText ? QStringLiteral("QivType 已整理并写入：") : QStringLiteral("已写入：")) + text);
    showStatusHUD(VoiceStatusHUDState::Kind::success, QStringLiteral("已写入"), QStringLiteral("语音文本已完成"), 1.4);
    // The raw text was logged as the finalisation began: only a changed one again.
    appendDiagnostic(QStringLiteral("finalize success reason=%1 outputText=%2")
                         .arg(reason, text == rawText ? QStringLiteral("(rawText)") : VoiceLogBounds::excerpt(text)));
    voiceStore().appendDictation(text, VoiceHistoryStatus::ok);
}

// A store set on this service takes precedence; the shared one is touched only when none is set.
// The optimiser and the HUD are chosen in the same way.
VoiceInputStore& NativeSpeechTranscriptionService::voiceStore() const
{
    return m_voiceStore ? *m_voiceStore : VoiceInputStore::shared();
}

QivTypeTextOptimizer& NativeSpeechTranscriptionService::textOptimizer() const
{
    return m_textOptimizer ? *m_textOptimizer : QivTypeTextOptimizer::shared();
}

// The result messages pass a hiding time between 1.4 and 4 seconds. The recording and processing
// states pass none, as a later state replaces them.
void NativeSpeechTranscriptionService::showStatusHUD(VoiceStatusHUDState::Kind kind, const QString& title,
                                                     const QString& subtitle, std::optional<double> autoHideAfterSeconds)
{
    VoiceStatusHUDController& hud = m_statusHUD ? *m_statusHUD : VoiceStatusHUDController::shared();
    hud.show(VoiceStatusHUDState{kind, title, subtitle}, autoHideAfterSeconds);
}
