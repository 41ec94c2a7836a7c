/*
 * Decides whether the first-run onboarding is still pending and feeds it a snapshot of the
 * permissions. Signals from the keyboard link and the voice services lead to update(), which
 * compares a fresh snapshot with the kept one and emits only on a difference. When the overall
 * grant flips, allGrantedChanged follows: a full grant writes the completion key, a loss holds the
 * relay's prompt back. Changes of the completion flag arrive separately in completedChanged. The
 * constructor and setBleManager store their snapshot directly, bypassing these handlers.
 */
#include "app/onboarding/ContentViewModel.h"

#include "app/agent/AgentLinkControl.h"
#include "app/diagnostics/MissingMicrophone.h"
#include "app/diagnostics/VoicePermissionServices.h"
#include "app/onboarding/OnboardingPermissionRequests.h"
#include "foundation/QivletLocaleResolver.h"
#include "foundation/Scheduler.h"
#include "foundation/UserDefaults.h"
#include "keyboard/QivletBLEManager.h"
#include "navigation/FeatureCoachTipController.h"
#include "navigation/UnifiedOnboardingCompletionFlag.h"
#include "navigation/UnifiedOnboardingStorage.h"
#include "platform/SystemSettingsOpener.h"
#include "platform/SystemSettingsPanes.h"
#include "voice/NativeSpeechTranscriptionService.h"
#include "voice/VoiceRelayService.h"

ContentViewModel::ContentViewModel(QObject* parent)
    : ContentViewModel(Services{VoiceRelayService::shared(), NativeSpeechTranscriptionService::shared(),
                                UserDefaults::standard(), FeatureCoachTipController::shared(),
                                SystemSettingsOpener::system(), Scheduler::standard()},
                       parent)
{
}

ContentViewModel::ContentViewModel(Services services, QObject* parent)
    : QObject(parent), m_services(services), m_completed(new UnifiedOnboardingCompletionFlag(services.defaults, this))
{
    connect(m_completed, &UnifiedOnboardingCompletionFlag::valueChanged, this, &ContentViewModel::completedChanged);
    // The store reports each changed key here; only the language and region keys affect
    // localeName.
    connect(&m_services.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (QivletLocaleResolver::isStorageKey(key))
            emit localeNameChanged();
    });
    connect(&m_services.voiceRelay, &VoiceRelayService::stateChanged, this, &ContentViewModel::update);
    NativeSpeechTranscriptionService* speech = &m_services.nativeSpeech;
    using Base = StudioSpeechService;
    for (auto signal : {&Base::microphoneGrantedChanged, &Base::speechRecognitionGrantedChanged,
                        &Base::siriEnabledChanged, &Base::dictationEnabledChanged, &Base::isRecordingChanged})
        connect(speech, signal, this, &ContentViewModel::update);
    using S = NativeSpeechTranscriptionService;
    // A second loop, because the elements of a braced list must share one type and pointers to
    // signals of the base class and of the service itself differ.
    for (auto signal : {&S::statusMessageChanged, &S::transcriptPreviewChanged, &S::lastCommittedTextChanged,
                        &S::lastPermissionCheckSummaryChanged})
        connect(speech, signal, this, &ContentViewModel::update);
    readMicrophoneIfItDecides();
    // The baseline for update(): it is stored without a signal and without calling
    // allGrantedChanged.
    m_state = readState();
    m_allGranted = m_state.everyPermissionGranted();
}

ContentViewModel::~ContentViewModel() = default;

QString ContentViewModel::localeName() const
{
    return QivletLocaleResolver::identifier(QivletAppLanguages::stored(m_services.defaults),
                                            QivletAppRegions::stored(m_services.defaults));
}

void ContentViewModel::setBleManager(QivletBLEManager* bleManager)
{
    if (m_bleManager == bleManager)
        return;
    m_bleManager = bleManager;
    connectLink();
    // Comes after the new link is in place, since the decision depends on that link's Bluetooth
    // flags.
    readMicrophoneIfItDecides();
    // The flags of another link are no change of a permission: the handlers wait
    // for the next real one.
    m_state = readState();
    m_allGranted = m_state.everyPermissionGranted();
    emit servicesChanged();
    emit permissionStateChanged();
}

void ContentViewModel::setAgentLink(AgentLinkControl* agentLink)
{
    if (m_agentLink == agentLink)
        return;
    m_agentLink = agentLink;
    emit servicesChanged();
}

void ContentViewModel::connectLink()
{
    // Without this an earlier link that lives on would keep calling update(). Disconnecting an
    // empty handle, as on the first call, does nothing.
    disconnect(m_linkPermission);
    disconnect(m_linkPower);
    if (!m_bleManager)
        return;
    m_linkPermission = connect(m_bleManager, &QivletBLEManager::bluetoothPermissionGrantedChanged, this,
                               &ContentViewModel::update);
    m_linkPower = connect(m_bleManager, &QivletBLEManager::bluetoothPoweredOnChanged, this, &ContentViewModel::update);
}

bool ContentViewModel::onboardingCompleted() const { return m_completed->value(); }

QivletOnboardingPermissionState ContentViewModel::readState() const
{
    const VoiceRelayService& relay = m_services.voiceRelay;
    const NativeSpeechTranscriptionService& speech = m_services.nativeSpeech;
    QivletOnboardingPermissionState state;
    // The pointer is a QPointer, so a destroyed link reads as absent, the same as one never set.
    state.bluetoothPermissionGranted = m_bleManager && m_bleManager->bluetoothPermissionGranted();
    state.bluetoothPoweredOn = m_bleManager && m_bleManager->bluetoothPoweredOn();
    state.inputMonitoringGranted = relay.inputMonitoringGranted();
    state.accessibilityGranted = relay.accessibilityGranted();
    state.microphoneGranted = speech.microphoneGranted();
    state.speechRecognitionGranted = speech.speechRecognitionGranted();
    state.siriEnabled = speech.siriEnabled();
    state.dictationEnabled = speech.dictationEnabled();
    state.voiceSummary = relay.statusMessage();
    state.speechSummary = speech.statusMessage();
    state.relayCheckSummary = relay.lastPermissionCheckSummary();
    state.speechCheckSummary = speech.lastPermissionCheckSummary();
    // Recording and transcript are part of the snapshot, so update() emits permissionStateChanged
    // for a new preview text even when no permission has changed.
    state.isRecording = speech.isRecording();
    state.transcriptPreview = speech.transcriptPreview();
    state.lastCommittedText = speech.lastCommittedText();
    state.speechStatusMessage = speech.statusMessage();
    state.soundSettingsAvailable = MissingMicrophone::opensSoundSettings(m_services.opener);
    state.bluetoothSettingsAvailable = m_services.opener.canOpen(QString::fromLatin1(SystemSettingsPanes::bluetooth));
    return state;
}

void ContentViewModel::needMicrophoneState() { m_services.nativeSpeech.needMicrophoneState(); }

// The microphone is read when its state is needed (see NativeSpeechTranscriptionService).
// Here it is when it alone decides whether every permission is granted, which ends a
// pending onboarding by itself.
void ContentViewModel::readMicrophoneIfItDecides()
{
    // Once the onboarding is completed nothing waits for the answer, so an unread microphone stays
    // unread.
    if (!m_services.nativeSpeech.isMicrophoneLeftUnread() || onboardingCompleted())
        return;
    QivletOnboardingPermissionState state = readState();
    // Only this local copy assumes the grant. If everything is then granted, the microphone is the
    // one open question and is read; if another needed permission is missing, the result stays
    // false and the microphone is left alone.
    state.microphoneGranted = true;
    if (state.everyPermissionGranted())
        needMicrophoneState();
}

void ContentViewModel::update()
{
    // Comes before readState so that the snapshot can include the answer. If the read signals at
    // once, a nested update() stores the result and this one then finds no difference.
    readMicrophoneIfItDecides();
    QivletOnboardingPermissionState state = readState();
    if (state == m_state)
        return;
    m_state = std::move(state);
    const bool granted = m_state.everyPermissionGranted();
    const bool grantedChanged = granted != m_allGranted;
    // Both members are set before the signal, so a slot reads a grant that matches the snapshot
    // and a nested update() compares with the new state.
    m_allGranted = granted;
    emit permissionStateChanged();
    if (grantedChanged)
        allGrantedChanged(granted);
}

// Runs only when the overall grant flips. A permission lost after completion takes neither branch.
void ContentViewModel::allGrantedChanged(bool granted)
{
    if (granted) {
        // Every permission turned granted while the onboarding waited: it ends
        // here, whichever step it shows.
        m_services.defaults.setBool(QString::fromLatin1(UnifiedOnboardingStorage::completedKey), true);
        m_services.voiceRelay.setShowsPermissionOnboarding(false);
        m_services.coachTips.refreshInterested();
    } else if (!onboardingCompleted()) {
        holdBackPrompt(kPendingHoldBackSeconds);
    }
}

void ContentViewModel::completedChanged(bool completed)
{
    if (completed) {
        // Runs for a change of the flag whoever made it, so this can repeat the refresh of
        // completeOnboarding or allGrantedChanged.
        m_services.coachTips.refreshInterested();
    } else {
        // The onboarding is back on screen (a replay, or the key removed): its
        // prompt is held back as at the window's showing.
        holdBackPrompt(kPendingHoldBackSeconds);
        // An unread microphone was left alone while the onboarding was completed and may decide
        // now. If everything was granted already, nothing flips here, and the onboarding stays
        // until completeOnboarding or until a permission is lost and granted again.
        update();
    }
    emit onboardingCompletedChanged();
}

void ContentViewModel::holdBackPrompt(int seconds) { m_services.voiceRelay.suppressPermissionOnboarding(seconds); }

void ContentViewModel::appear()
{
    VoiceRelayService& relay = m_services.voiceRelay;
    // Once the onboarding is completed the prompt is only hidden, with no hold-back.
    if (!onboardingCompleted())
        relay.suppressPermissionOnboarding(kPendingHoldBackSeconds);
    relay.setShowsPermissionOnboarding(false);
    recheckPermissions();
}

// Asks for a refresh and reads nothing itself: changed flags come back through the services'
// signals and update(), so an unchanged state emits nothing.
void ContentViewModel::recheckPermissions()
{
    if (m_bleManager)
        m_bleManager->refreshBluetoothAuthorization();
    m_services.voiceRelay.refreshPermissions(false, true);
    m_services.nativeSpeech.refreshPermissions(false, true);
}

// Skipping counts as completing: the key is written even with permissions missing, and the relay's
// prompt stays back for another 60 seconds.
void ContentViewModel::completeOnboarding(bool, bool)
{
    m_services.defaults.setBool(QString::fromLatin1(UnifiedOnboardingStorage::completedKey), true);
    holdBackPrompt(kPendingHoldBackSeconds);
    m_services.coachTips.refreshInterested();
}

QivletOnboardingActions ContentViewModel::onboardingActions()
{
    // The actions are copied out to the onboarding and may outlive this object, so each one checks
    // the guarded pointer before using it.
    const QPointer<ContentViewModel> self(this);
    QivletOnboardingActions actions;
    actions.requestPermission = [self](QivletOnboardingPermissionKind kind) {
        if (!self)
            return;
        // Held back before anything is asked, and also when there is no link and the action ends
        // here.
        self->holdBackPrompt(kActionHoldBackSeconds);
        // Without a keyboard link there is nothing to ask the permissions of.
        if (!self->m_bleManager)
            return;
        const Services& s = self->m_services;
        // The services struct takes the link by dereferencing it, which the check above makes
        // valid.
        OnboardingPermissionRequests::requestSingleOnboardingPermission(
            kind, VoicePermissionServices{*self->m_bleManager, s.voiceRelay, s.nativeSpeech, s.opener, s.scheduler},
            self->m_agentLink);
    };
    actions.recheckPermissions = [self] {
        if (!self)
            return;
        self->holdBackPrompt(kActionHoldBackSeconds);
        self->recheckPermissions();
    };
    actions.toggleTryExperience = [self] {
        if (!self)
            return;
        self->holdBackPrompt(kActionHoldBackSeconds);
        // The recording state and the transcript return through the speech service's signals and
        // update(), not from this call.
        self->m_services.nativeSpeech.toggleRecordingFromVoiceKey();
    };
    return actions;
}
