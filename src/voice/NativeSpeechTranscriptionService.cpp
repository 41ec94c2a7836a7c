#include "voice/NativeSpeechTranscriptionService.h"

#include "foundation/Paths.h"
#include "foundation/Scheduler.h"
#include "foundation/TextLog.h"
#include "foundation/UserDefaults.h"
#include "platform/LinuxMicrophonePermissionReset.h"
#include "platform/LinuxSpeechPermissionReset.h"
#include "platform/LinuxSpeechSwitches.h"
#include "platform/MicrophoneAccess.h"
#include "platform/MicrophonePermissionReset.h"
#include "platform/QtMicrophoneAccess.h"
#include "platform/SpeechPermissionReset.h"
#include "platform/SpeechRecognizer.h"
#include "platform/SpeechSwitches.h"
#include "platform/SystemSettingsOpener.h"
#include "voice/MediumTimeText.h"
#include "voice/SpeechRecognizerCatalog.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QLocale>
#include <QPointer>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <limits>

using namespace std::chrono_literals;

namespace {

NativeSpeechTranscriptionService* g_override = nullptr;

constexpr auto kDeferredFirstRead = 450ms;
constexpr auto kDeferredSecondRead = 800ms;

const QString kAssistantDomain = QStringLiteral("com.apple.assistant.support");
const QString kHIToolboxDomain = QStringLiteral("com.apple.HIToolbox");

QString word(bool on) { return on ? QStringLiteral("已开启") : QStringLiteral("未开启"); }
QString flag(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }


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
    static QtMicrophoneAccess microphone;
    static LinuxSpeechSwitches switches;
    static LinuxMicrophonePermissionReset microphoneReset;
    static LinuxSpeechPermissionReset speechReset;
    return Services{Scheduler::standard(),
                    UserDefaults::standard(),
                    microphone,
                    switches,
                    SpeechRecognizerCatalog::standard(),
                    microphoneReset,
                    speechReset,
                    Paths::nativeSpeechLog(),
                    QStringLiteral("lab.morvu.qivletconfig"),
                    [](const QString& line) {
                        std::printf("%s\n", qPrintable(line));
                        std::fflush(stdout);
                    }};
}

NativeSpeechTranscriptionService::NativeSpeechTranscriptionService(Services services, QObject* parent)
    : StudioSpeechService(parent)
    , m_services(std::move(services))
    , m_statusMessage(QStringLiteral("等待苹果原生转写就绪。"))
    , m_lastPermissionCheckSummary(QStringLiteral("尚未检查麦克风、语音转写与 Siri 权限。"))
{
    readSettings();
}

NativeSpeechTranscriptionService::~NativeSpeechTranscriptionService() = default;

NativeSpeechTranscriptionService& NativeSpeechTranscriptionService::shared()
{
    if (g_override)
        return *g_override;
    // Lives as long as the application object.
    static QPointer<NativeSpeechTranscriptionService> instance;
    if (!instance)
        instance = new NativeSpeechTranscriptionService(Services::standard(), QCoreApplication::instance());
    return *instance;
}

void NativeSpeechTranscriptionService::setShared(NativeSpeechTranscriptionService* service) { g_override = service; }

NativeSpeechTranscriptionService* NativeSpeechTranscriptionService::create(QQmlEngine*, QJSEngine*)
{
    NativeSpeechTranscriptionService* service = &shared();
    QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

// Settings

void NativeSpeechTranscriptionService::readSettings()
{
    const UserDefaults& defaults = m_services.defaults;
    m_shortPressQivTypeEnabled = storedBool(defaults, QLatin1String(kShortPressQivTypeKey)).value_or(true);
    m_longPressQivTypeEnabled = storedBool(defaults, QLatin1String(kLongPressQivTypeKey)).value_or(false);
    m_longPressThresholdMs = storedInt(defaults, QLatin1String(kLongPressThresholdMsKey)).value_or(500);
}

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

void NativeSpeechTranscriptionService::setLongPressThresholdMs(int milliseconds)
{
    if (std::exchange(m_longPressThresholdMs, milliseconds) != milliseconds)
        emit longPressThresholdMsChanged();
    m_services.defaults.setInteger(QLatin1String(kLongPressThresholdMsKey), m_longPressThresholdMs);
}

// Published state

void NativeSpeechTranscriptionService::setRecording(bool recording)
{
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
    return m_services.recognizers.chosen(m_services.defaults);
}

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

void NativeSpeechTranscriptionService::refreshPermissions(bool requestIfNeeded, bool deferredTCCRequery)
{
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
        if (self->m_microphoneGranted && self->m_speechRecognitionGranted)
            return;
        self->m_services.scheduler.singleShot(kDeferredSecondRead, [self] {
            if (self)
                self->performPermissionRead(false);
        });
    });
}

void NativeSpeechTranscriptionService::performPermissionRead(bool requestIfNeeded)
{
    const MicrophoneAccess::Status micStatus = m_services.microphone.status();
    const bool microphone = micStatus == MicrophoneAccess::Status::Authorized;
    const bool speech = speechRecognitionStatus() == SpeechStatus::Authorized;
    const bool siri = readBooleanPreference(kAssistantDomain, QStringLiteral("Assistant Enabled")).value_or(false);
    std::optional<bool> dictation = readBooleanPreference(kAssistantDomain, QStringLiteral("Dictation Enabled"));
    if (!dictation)
        dictation = readBooleanPreference(kHIToolboxDomain, QStringLiteral("AppleDictationAutoEnable"));

    // The speech status is never undecided here (the backend is ready or not), so
    // only the microphone may have something to ask.
    if (requestIfNeeded && micStatus == MicrophoneAccess::Status::NotDetermined) {
        QPointer<NativeSpeechTranscriptionService> self(this);
        requestMicrophoneAccess([self](bool) {
            if (self)
                self->performPermissionRead(false);
        });
        return;
    }

    if (std::exchange(m_microphoneGranted, microphone) != microphone)
        emit microphoneGrantedChanged();
    if (std::exchange(m_speechRecognitionGranted, speech) != speech)
        emit speechRecognitionGrantedChanged();
    if (std::exchange(m_siriEnabled, siri) != siri)
        emit siriEnabledChanged();
    const bool dictationOn = dictation.value_or(false);
    if (std::exchange(m_dictationEnabled, dictationOn) != dictationOn)
        emit dictationEnabledChanged();

    const QDateTime now = m_services.scheduler.clock().now();
    setLastPermissionCheckSummary(QStringLiteral("麦克风 %1 · 语音转写 %2 · Siri %3 · 听写 %4 · 检查于 %5")
                                      .arg(word(m_microphoneGranted), word(m_speechRecognitionGranted),
                                           word(m_siriEnabled), word(m_dictationEnabled),
                                           mediumTimeText(now.toLocalTime().time())));

    if (m_microphoneGranted && m_speechRecognitionGranted && m_siriEnabled && m_dictationEnabled) {
        if (!m_isRecording)
            setStatusMessage(QStringLiteral("苹果原生转写已就绪，按一次语音键开始，再按一次结束。"));
    } else {
        setStatusMessage(QStringLiteral("还缺苹果原生语音权限，请先打开麦克风、语音转写、Siri 与听写。"));
    }

    appendDiagnostic(QStringLiteral("permissions mic=%1 speech=%2 siri=%3 dictation=%4")
                         .arg(flag(m_microphoneGranted), flag(m_speechRecognitionGranted), flag(m_siriEnabled),
                              flag(m_dictationEnabled)));
}

void NativeSpeechTranscriptionService::requestMicrophoneAccess(std::function<void(bool granted)> completion)
{
    QPointer<NativeSpeechTranscriptionService> self(this);
    m_services.microphone.requestAccess([self, completion = std::move(completion)](bool granted) {
        if (self)
            self->onGuiThread([completion, granted] { completion(granted); });
    });
}

bool NativeSpeechTranscriptionService::isMicrophoneDenied() const
{
    const MicrophoneAccess::Status status = m_services.microphone.status();
    return status == MicrophoneAccess::Status::Restricted || status == MicrophoneAccess::Status::Denied;
}

void NativeSpeechTranscriptionService::requestMicrophonePermission()
{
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
    } else if (isMicrophoneDenied()) {
        m_services.scheduler.singleShot(0ms, [self] {
            if (self)
                self->attemptResetAndRequestMicrophonePermission();
        });
    } else {
        performPermissionRead(false);
    }
}

void NativeSpeechTranscriptionService::attemptResetAndRequestMicrophonePermission()
{
    const int choice = presentAlert(QStringLiteral("麦克风权限已被拒绝"), QStringLiteral("需要重置麦克风权限才能重新授权。"),
                                    {QStringLiteral("重置并授权"), QStringLiteral("打开系统设置"), QStringLiteral("取消")});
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
            if (result.status != MicrophonePermissionReset::Status::Reset) {
                self->m_services.printLine(QStringLiteral("[NativeSpeech] tccutil reset failed: ") + result.message);
                self->openSettingsPane(kMicrophonePane);
                return;
            }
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

void NativeSpeechTranscriptionService::attemptResetAndRequestSpeechRecognitionPermission()
{
    const QString applicationId = m_services.applicationId;
    appendDiagnostic(QStringLiteral("attemptResetAndRequestSpeechRecognition bundleId=") + applicationId);
    const int choice =
        presentAlert(QStringLiteral("语音识别权限已被拒绝"),
                     QStringLiteral("需要重置语音识别权限才能继续。点击「重置」后需重启应用才能重新授权。"),
                     {QStringLiteral("重置并重启"), QStringLiteral("打开系统设置"), QStringLiteral("取消")});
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

int NativeSpeechTranscriptionService::presentAlert(const QString& message, const QString& informativeText,
                                                   const QStringList& buttons)
{
    return m_presentAlert ? m_presentAlert(message, informativeText, buttons) : -1;
}

void NativeSpeechTranscriptionService::openSettingsPane(const char* address)
{
    if (m_settingsOpener)
        m_settingsOpener->open(QLatin1String(address));
}

void NativeSpeechTranscriptionService::onGuiThread(std::function<void()> work)
{
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// Messages and log

QString NativeSpeechTranscriptionService::missingPermissionMessage(int micStatus, int speechStatus, bool siriEnabled,
                                                                   bool dictationEnabled)
{
    QStringList missing;
    if (micStatus != int(MicrophoneAccess::Status::Authorized))
        missing << QStringLiteral("麦克风");
    if (speechStatus != int(SpeechStatus::Authorized))
        missing << QStringLiteral("语音转写");
    if (!siriEnabled)
        missing << QStringLiteral("Siri");
    if (!dictationEnabled)
        missing << QStringLiteral("听写");
    return QStringLiteral("还缺") + missing.join(QStringLiteral("、"))
           + QStringLiteral("权限。请先在系统设置里打开后，再按一次语音键。");
}

void NativeSpeechTranscriptionService::appendDiagnostic(const QString& message)
{
    if (!m_log)
        m_log = TextLog::open(m_services.logPath);
    m_log->post(TextLog::isoLine(m_services.scheduler.clock().now(), message));
}

bool NativeSpeechTranscriptionService::isFinalizingStatus(const QString& statusMessage)
{
    return statusMessage.contains(QStringLiteral("整理")) && !statusMessage.startsWith(QStringLiteral("QivType 已整理并写入："));
}

void NativeSpeechTranscriptionService::toggleRecordingFromVoiceKey()
{
    if (m_isRecording)
        stopRecording(!m_shortPressQivTypeEnabled);
    else
        startRecording();
}

void NativeSpeechTranscriptionService::startRecording()
{
    appendDiagnostic(QStringLiteral("start recording requested"));
}

void NativeSpeechTranscriptionService::stopRecording(bool bypassQivType)
{
    if (!m_isRecording)
        return;
    setRecording(false);
    setStatusMessage(QStringLiteral("正在结束录音并整理文字…"));
    appendDiagnostic(QStringLiteral("stop recording requested bypassQivType=")
                     + (bypassQivType ? QStringLiteral("true") : QStringLiteral("false")));
}
