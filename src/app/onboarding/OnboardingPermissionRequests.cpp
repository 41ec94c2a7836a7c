#include "app/onboarding/OnboardingPermissionRequests.h"

#include "app/agent/AgentLinkControl.h"
#include "app/diagnostics/MissingMicrophone.h"
#include "app/diagnostics/SystemSettingsLinks.h"
#include "app/diagnostics/VoicePermissionServices.h"
#include "foundation/Scheduler.h"
#include "keyboard/QivletBLEManager.h"
#include "voice/NativeSpeechTranscriptionService.h"
#include "voice/VoiceRelayService.h"

#include <QPointer>

namespace OnboardingPermissionRequests {

namespace {

using Kind = QivletOnboardingPermissionKind;

// What the follow-up needs; a service gone by then ends it.
struct FollowUp {
    Kind kind;
    QPointer<QivletBLEManager> link;
    QPointer<VoiceRelayService> relay;
    QPointer<NativeSpeechTranscriptionService> speech;
    SystemSettingsOpener* opener;

    void operator()() const
    {
        if (!link || !relay || !speech)
            return;
        // Each flag is read right after its re-read started: what the services
        // published in the second since the request decides.
        bool missing = false;
        switch (kind) {
        case Kind::bluetooth:
            link->refreshBluetoothAuthorization();
            missing = !link->bluetoothPermissionGranted() || !link->bluetoothPoweredOn();
            break;
        case Kind::inputMonitoring:
            relay->refreshPermissions(false, true);
            missing = !relay->inputMonitoringGranted();
            break;
        case Kind::accessibility:
            relay->refreshPermissions(false, true);
            missing = !relay->accessibilityGranted();
            break;
        case Kind::microphone:
            speech->refreshPermissions(false, true);
            missing = !speech->microphoneGranted();
            break;
        case Kind::speechRecognition:
            speech->refreshPermissions(false, true);
            missing = !speech->speechRecognitionGranted();
            break;
        }
        if (missing)
            SystemSettingsLinks::openFirstAvailableOrCombined(
                *opener, QivletOnboardingPermissionKinds::singleRequestAddresses(kind));
    }
};

}  // namespace

void requestSingleOnboardingPermission(Kind kind, const VoicePermissionServices& services,
                                       const AgentLinkControl* agentLink)
{
    services.voiceRelay.suppressPermissionOnboarding(holdBackSeconds);

    switch (kind) {
    case Kind::bluetooth:
        // A new central is what lets the system ask for Bluetooth.
        services.bleManager.ensureCentral();
        services.bleManager.refreshBluetoothAuthorization();
        // Never take the keyboard from the daemon that owns it.
        if (agentLink && agentLink->bluetoothConnectionOwner() != BluetoothConnectionOwner::agentDaemon)
            services.bleManager.userInitiatedConnect();
        break;
    case Kind::inputMonitoring:
    case Kind::accessibility:
        // Here the read itself is the request: the display either offers the access or not.
        services.voiceRelay.performPermissionRead(false, true);
        break;
    case Kind::microphone:
        // Nothing to ask for: a missing microphone's row offers the sound settings
        // or a fresh look, and that is all it does.
        if (services.nativeSpeech.microphoneGranted())
            services.nativeSpeech.requestMicrophonePermission();
        else
            MissingMicrophone::act(services.nativeSpeech, services.opener);
        return;
    case Kind::speechRecognition:
        services.nativeSpeech.requestSpeechRecognitionPermission();
        break;
    }

    services.scheduler.singleShot(followUpDelay, FollowUp{kind, &services.bleManager, &services.voiceRelay,
                                                          &services.nativeSpeech, &services.opener});
}

}  // namespace OnboardingPermissionRequests
