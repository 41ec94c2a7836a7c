/*
 * Gathers the state of three services and the studio for the sheet, and turns its buttons into
 * calls on them. Service signals and the studio's draft and mode signals all end in `changed`,
 * after which the getters read the live values again; nothing is cached. The one piece of state
 * that belongs to the sheet is the settings note with its group, written when an attempt to open
 * the settings fails and cleared when the next attempt starts. Until a studio is set, the actions
 * that depend on it do nothing.
 */
#include "app/diagnostics/QivletDiagnosticsSheetModel.h"

#include "app/diagnostics/MissingMicrophone.h"
#include "app/diagnostics/SettingsByHand.h"
#include "app/diagnostics/SystemSettingsLinks.h"
#include "app/diagnostics/VoicePermissionServices.h"
#include "app/diagnostics/VoicePermissionSettings.h"
#include "foundation/LinuxWording.h"
#include "foundation/Paths.h"
#include "foundation/Scheduler.h"
#include "platform/SystemSettingsOpener.h"
#include "studio/QivletStudioViewModel.h"
#include "voice/NativeSpeechTranscriptionService.h"
#include "voice/QivTypeTextOptimizer.h"
#include "voice/VoiceRelayService.h"

#include <QVariantMap>

namespace {

// The base of a badge row's entry; speechBadges() may add a third key, "statusWord".
QVariantMap badge(const QString& title, bool granted)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("granted"), granted}};
}

}  // namespace

QivletDiagnosticsSheetModel::QivletDiagnosticsSheetModel(QObject* parent)
    : QivletDiagnosticsSheetModel(VoiceRelayService::shared(), NativeSpeechTranscriptionService::shared(),
                                  QivTypeTextOptimizer::shared(), SystemSettingsOpener::system(), Scheduler::standard(),
                                  parent)
{
}

// The services are kept as references, so they have to outlive this model.
QivletDiagnosticsSheetModel::QivletDiagnosticsSheetModel(VoiceRelayService& voiceRelay,
                                                         NativeSpeechTranscriptionService& nativeSpeech,
                                                         QivTypeTextOptimizer& qivType, SystemSettingsOpener& opener,
                                                         Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_relay(voiceRelay), m_speech(nativeSpeech), m_qivType(qivType), m_opener(opener),
      m_scheduler(scheduler)
{
    // One signal serves every live property, so any service change makes bindings read all of them
    // again. A new getter over these services needs its source signal connected here, or it will
    // show an old value.
    const auto notify = &QivletDiagnosticsSheetModel::changed;
    connect(&m_relay, &VoiceRelayService::stateChanged, this, notify);
    using Speech = NativeSpeechTranscriptionService;
    using SpeechSignal = void (Speech::*)();
    // The array needs a single pointer type, so a signal listed here must take no arguments.
    const SpeechSignal speechSignals[] = {
        &Speech::microphoneGrantedChanged, &Speech::speechRecognitionGrantedChanged, &Speech::siriEnabledChanged,
        &Speech::dictationEnabledChanged,  &Speech::isRecordingChanged,              &Speech::statusMessageChanged,
        &Speech::transcriptPreviewChanged, &Speech::lastCommittedTextChanged,
        &Speech::lastPermissionCheckSummaryChanged};
    for (const SpeechSignal signal : speechSignals)
        connect(&m_speech, signal, this, notify);
    connect(&m_qivType, &QivTypeTextOptimizer::isEnabledChanged, this, notify);
    connect(&m_qivType, &QivTypeTextOptimizer::statusMessageChanged, this, notify);
    connect(&m_qivType, &QivTypeTextOptimizer::lastQuotaSummaryChanged, this, notify);
}

void QivletDiagnosticsSheetModel::setStudio(QivletStudioViewModel* studio)
{
    if (m_studio == studio)
        return;
    // Without this the previous studio would go on emitting `changed` here. On the first call the
    // handles are still empty, and disconnecting an empty handle does nothing.
    disconnect(m_draftConnection);
    disconnect(m_modeConnection);
    disconnect(m_shownConnection);
    m_studio = studio;
    if (studio) {
        m_draftConnection = connect(studio, &QivletStudioViewModel::studioDraftChanged, this,
                                    &QivletDiagnosticsSheetModel::changed);
        m_modeConnection = connect(studio, &QivletStudioViewModel::selectedModeChanged, this,
                                   &QivletDiagnosticsSheetModel::changed);
        // The sheet shows the microphone's state while the studio shows the sheet.
        const auto needMicrophone = [this] {
            // Reads m_studio when it runs instead of capturing the pointer: the QPointer is null
            // once the studio is destroyed.
            if (m_studio && m_studio->showsDiagnostics())
                m_speech.needMicrophoneState();
        };
        m_shownConnection = connect(studio, &QivletStudioViewModel::showsDiagnosticsChanged, this, needMicrophone);
        // The sheet may already be showing when the studio arrives, in which case no change signal
        // would follow to ask for the microphone's state.
        needMicrophone();
    }
    // The studio property has its own notify signal; `changed` is needed as well because
    // showsFnGroup() depends on which studio is set.
    emit studioChanged();
    emit changed();
}

QObject* QivletDiagnosticsSheetModel::studioObject() const { return m_studio; }

void QivletDiagnosticsSheetModel::setStudioObject(QObject* studio)
{
    // An object of another type casts to null, so passing one detaches the current studio just as
    // passing null does.
    setStudio(qobject_cast<QivletStudioViewModel*>(studio));
}

QString QivletDiagnosticsSheetModel::relayGroupTitle() { return QStringLiteral("后台语音桥"); }
QString QivletDiagnosticsSheetModel::nativeGroupTitle() { return LinuxWording::text(LinuxWording::Text::nativeTranscription); }
QString QivletDiagnosticsSheetModel::fnGroupTitle() { return LinuxWording::text(LinuxWording::Text::relayGroupTitle); }
QString QivletDiagnosticsSheetModel::fnGroupTrigger() { return LinuxWording::text(LinuxWording::Text::relayGroupTrigger); }
QString QivletDiagnosticsSheetModel::fnGroupLogHint()
{
    return QStringLiteral("排查请看 voice-relay.log（matched · function relay · post fn）。"
                          "路径：")
           + Paths::forDisplay(Paths::diagnosticsDir()) + QLatin1Char('/');
}
QString QivletDiagnosticsSheetModel::openSettingsTitle() { return LinuxWording::text(LinuxWording::Text::openSettingsButton); }
QString QivletDiagnosticsSheetModel::relaunchTitle() { return QStringLiteral("退出并重新打开"); }

QString QivletDiagnosticsSheetModel::requestAgainTitle() { return QStringLiteral("检查并打开相关设置"); }

QString QivletDiagnosticsSheetModel::relayDot() const
{
    return m_relay.isListening() ? QStringLiteral("green") : QStringLiteral("orange");
}

QString QivletDiagnosticsSheetModel::relayStateText() const
{
    return m_relay.isListening() ? QStringLiteral("后台监听中") : LinuxWording::text(LinuxWording::Text::relayNotListening);
}

QVariantList QivletDiagnosticsSheetModel::relayBadges() const
{
    return {badge(LinuxWording::text(LinuxWording::Text::inputMonitoring), m_relay.inputMonitoringGranted()),
            badge(LinuxWording::text(LinuxWording::Text::accessibility), m_relay.accessibilityGranted())};
}

QString QivletDiagnosticsSheetModel::relayStatusMessage() const { return m_relay.statusMessage(); }
QString QivletDiagnosticsSheetModel::relayPermissionSummary() const { return m_relay.lastPermissionCheckSummary(); }
QString QivletDiagnosticsSheetModel::relayRouteSummary() const { return m_relay.activeRouteSummary(); }

QString QivletDiagnosticsSheetModel::speechDot() const
{
    // Tested first, so a running recording shows red whatever the two grants say.
    if (m_speech.isRecording())
        return QStringLiteral("red");
    return m_speech.microphoneGranted() && m_speech.speechRecognitionGranted() ? QStringLiteral("green")
                                                                                : QStringLiteral("orange");
}

QString QivletDiagnosticsSheetModel::speechStateText() const
{
    return m_speech.isRecording() ? QStringLiteral("录音转写中") : QStringLiteral("等待触发");
}

QVariantList QivletDiagnosticsSheetModel::speechBadges() const
{
    // Linux has no Siri and no system dictation to read: their badges are left out,
    // and "语音转写" reads the recogniser itself (the offline one: its language model).
    // A missing microphone says what is missing: there is no permission to give.
    QVariantMap microphone = badge(QStringLiteral("麦克风"), m_speech.microphoneGranted());
    // The key is added only while the microphone is missing; otherwise the entry carries just its
    // title and flag.
    if (!m_speech.microphoneGranted())
        microphone[QStringLiteral("statusWord")] = MissingMicrophone::statusText();
    return {microphone, badge(QStringLiteral("语音转写"), m_speech.speechRecognitionGranted())};
}

QString QivletDiagnosticsSheetModel::speechStatusMessage() const { return m_speech.statusMessage(); }
QString QivletDiagnosticsSheetModel::speechPermissionSummary() const { return m_speech.lastPermissionCheckSummary(); }
bool QivletDiagnosticsSheetModel::isRecording() const { return m_speech.isRecording(); }

QString QivletDiagnosticsSheetModel::testRecordingTitle() const
{
    return m_speech.isRecording() ? QStringLiteral("录音中") : QStringLiteral("转写测试");
}

QString QivletDiagnosticsSheetModel::testRecordingLine() const
{
    if (!m_speech.transcriptPreview().isEmpty())
        return m_speech.transcriptPreview();
    if (!m_speech.lastCommittedText().isEmpty())
        return QStringLiteral("最近写入：") + m_speech.lastCommittedText();
    return {};
}

QString QivletDiagnosticsSheetModel::recordButtonTitle() const
{
    return m_speech.isRecording() ? QStringLiteral("结束并写入") : QStringLiteral("开始录音");
}

bool QivletDiagnosticsSheetModel::nativeSpeechPermissionsReady() const
{
    // Stricter than speechDot(), which looks at the first two alone: with microphone and
    // recogniser on but Siri off, the dot is green and this is false.
    return m_speech.microphoneGranted() && m_speech.speechRecognitionGranted() && m_speech.siriEnabled()
           && m_speech.dictationEnabled();
}

bool QivletDiagnosticsSheetModel::showsFnGroup() const
{
    // Without a studio there is no selected mode to look up. With one, the result follows both the
    // draft and the mode, which is why setStudio() connects the signals of both.
    if (!m_studio)
        return false;
    const QivletKeyDraft key = m_studio->studioDraft().draft(m_studio->selectedMode()).key(QivletKeyRole::voice);
    return key.voicePreset == VoicePreset::typeless;
}

bool QivletDiagnosticsSheetModel::hasSimulateHint() const { return !m_relay.lastInspectorSimulateHint().isEmpty(); }
QString QivletDiagnosticsSheetModel::simulateHint() const { return m_relay.lastInspectorSimulateHint(); }

bool QivletDiagnosticsSheetModel::cleanupEnabled() const { return m_qivType.isEnabled(); }
QString QivletDiagnosticsSheetModel::cleanupStatusMessage() const { return m_qivType.statusMessage(); }
QString QivletDiagnosticsSheetModel::cleanupQuotaSummary() const { return m_qivType.lastQuotaSummary(); }

void QivletDiagnosticsSheetModel::close()
{
    // Hides the sheet through the studio's flag. Nothing else is reset, so a settings note stays
    // until the next attempt clears it.
    if (m_studio)
        m_studio->setShowsDiagnostics(false);
}

void QivletDiagnosticsSheetModel::clearSettingsNote()
{
    // Group::none means there is no note, so group and text must change together. The early return
    // saves a `changed` when there is nothing to clear.
    if (m_settingsNoteGroup == Group::none)
        return;
    m_settingsNoteGroup = Group::none;
    m_settingsNote.clear();
    emit changed();
}

// Clears at once but judges later: `panes` is a function, called only after a failure, so the note
// lists what is missing then and not what was missing at the click. There is one note for both
// groups: if a relay attempt fails and then a native one does, only the native group shows a note.
SystemSettingsOpener::Completion QivletDiagnosticsSheetModel::settingsAttemptDone(Group group,
                                                                                  std::function<QStringList()> panes)
{
    clearSettingsNote();
    // The opener may answer after the model has been destroyed, so the completion holds a QPointer
    // and not `this`.
    return [self = QPointer<QivletDiagnosticsSheetModel>(this), group, panes = std::move(panes)](bool opened) {
        // Success needs no work here, as the note was already cleared when the attempt began.
        if (!self || opened)
            return;
        self->m_settingsNoteGroup = group;
        self->m_settingsNote = SettingsByHand::note(panes());
        emit self->changed();
    };
}

void QivletDiagnosticsSheetModel::requestPermissionsAgain()
{
    // The Bluetooth manager comes from the studio, so there is nothing to check without one.
    if (!m_studio)
        return;
    const VoicePermissionServices services{m_studio->bleManager(), m_relay, m_speech, m_opener, m_scheduler};
    // What is missing once the step runs, as the step itself reads it.
    auto missing = [self = QPointer<QivletDiagnosticsSheetModel>(this)] {
        return self && self->m_studio ? VoicePermissionSettings::missingPermissionLinks(self->m_studio->bleManager(), self->m_relay,
                                                                                        self->m_speech)
                                      : QStringList();
    };
    // The request comes first and the settings step follows 0.45 s later, so a grant read in
    // between is no longer counted as missing.
    VoicePermissionSettings::requestPermissionsThenOpenPrivacySettingsIfNeeded(services, kRequestAgainDelaySeconds,
                                                                               settingsAttemptDone(Group::relay, missing));
}

void QivletDiagnosticsSheetModel::recheckRelayPermissions() { m_relay.refreshPermissions(false, true); }
// No state is set here: the button's title changes when the service reports isRecordingChanged.
void QivletDiagnosticsSheetModel::toggleRecording() { m_speech.toggleRecordingFromVoiceKey(); }
void QivletDiagnosticsSheetModel::recheckSpeechPermissions() { m_speech.refreshPermissions(false, true); }

void QivletDiagnosticsSheetModel::openSystemSettings()
{
    // Collects only what the native group can name, although six addresses are tried below. With
    // the microphone missing and the recogniser ready the list holds one pane and the note one
    // line; with both ready it is empty and the note stays general.
    auto missing = [self = QPointer<QivletDiagnosticsSheetModel>(this)] {
        QStringList panes;
        if (self && !self->m_speech.microphoneGranted())
            panes << QLatin1String(SystemSettingsLinks::microphone);
        if (self && !self->m_speech.speechRecognitionGranted())
            panes << QLatin1String(SystemSettingsLinks::speechRecognition);
        return panes;
    };
    // The addresses are tried in their fixed order, whatever is missing; `missing` shapes only the
    // note after a failure.
    SystemSettingsLinks::openFirstAvailable(m_opener, SystemSettingsLinks::generalList(),
                                            settingsAttemptDone(Group::native, missing));
}

void QivletDiagnosticsSheetModel::simulateVoiceKeyTap()
{
    // The relay needs a mode to simulate, and only the studio knows the selected one.
    if (m_studio)
        m_relay.simulateInspectorVoiceKeyTap(m_studio->selectedMode());
}

// Emits nothing itself; the property updates once the clean-up service sends isEnabledChanged.
void QivletDiagnosticsSheetModel::setCleanupEnabled(bool enabled) { m_qivType.setEnabled(enabled); }
void QivletDiagnosticsSheetModel::reload() { m_qivType.reload(); }
