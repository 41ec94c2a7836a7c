/*
 * Turns the current permission flags into an ordered list of settings panes and has the first one
 * that works opened. The delayed entry point asks for the permissions, waits, then runs the
 * immediate one, which builds its list from the flags as they stand at that moment. Everything
 * goes through the services passed in; no state is kept here between calls.
 */
#include "app/diagnostics/VoicePermissionSettings.h"

#include "app/diagnostics/SystemSettingsLinks.h"
#include "app/diagnostics/VoicePermissionServices.h"
#include "foundation/Scheduler.h"
#include "keyboard/QivletBLEManager.h"
#include "voice/NativeSpeechTranscriptionService.h"
#include "voice/VoiceRelayService.h"

#include <QPointer>

#include <cmath>

namespace VoicePermissionSettings {

QStringList missingPermissionLinks(const QivletBLEManager& bleManager, const VoiceRelayService& voiceRelay,
                                   const NativeSpeechTranscriptionService& nativeSpeech)
{
    // All seven states are read before any link is added. The order of the rows is the order in
    // which panes are tried: with only the microphone and Siri missing, the result is microphone,
    // then Siri.
    const std::pair<bool, const char*> checks[] = {
        {bleManager.bluetoothPermissionGranted() && bleManager.bluetoothPoweredOn(), SystemSettingsLinks::bluetooth},
        {nativeSpeech.microphoneGranted(), SystemSettingsLinks::microphone},
        {nativeSpeech.speechRecognitionGranted(), SystemSettingsLinks::speechRecognition},
        {nativeSpeech.siriEnabled(), SystemSettingsLinks::siri},
        {nativeSpeech.dictationEnabled(), SystemSettingsLinks::keyboard},
        {voiceRelay.accessibilityGranted(), SystemSettingsLinks::accessibility},
        {voiceRelay.inputMonitoringGranted(), SystemSettingsLinks::inputMonitoring},
    };
    QStringList links;
    for (const auto& [granted, link] : checks)
        if (!granted)
            links << QLatin1String(link);
    return links;
}

void openFirstMissingVoicePermissionSettings(const VoicePermissionServices& services, SystemSettingsOpener::Completion done)
{
    // Has to come before the list is built, because the list reads microphoneGranted().
    services.nativeSpeech.needMicrophoneState();
    // A pane that does not open passes on to the next missing permission.
    SystemSettingsLinks::openFirstAvailableOrCombined(
        services.opener, missingPermissionLinks(services.bleManager, services.voiceRelay, services.nativeSpeech),
        std::move(done));
}

void requestPermissionsThenOpenPrivacySettingsIfNeeded(const VoicePermissionServices& services, double delaySeconds,
                                                       SystemSettingsOpener::Completion done)
{
    services.bleManager.refreshBluetoothAuthorization();
    services.voiceRelay.refreshPermissions(true, false);
    services.nativeSpeech.performPermissionRead(true);

    // Whole milliseconds: 1.5 gives 1500 and 0.0004 rounds to 0. NaN, an infinity, zero or a
    // negative value gives 0, and the step is still scheduled.
    const auto delay = std::chrono::milliseconds(
        std::isfinite(delaySeconds) && delaySeconds > 0 ? std::llround(delaySeconds * 1000) : 0);
    // The flags are read when the step runs.
    services.scheduler.singleShot(delay, [link = QPointer<QivletBLEManager>(&services.bleManager),
                                          relay = QPointer<VoiceRelayService>(&services.voiceRelay),
                                          speech = QPointer<NativeSpeechTranscriptionService>(&services.nativeSpeech),
                                          opener = &services.opener, scheduler = &services.scheduler, done = std::move(done)] {
        // `done` is not called on this path. The opener and the scheduler are captured as plain
        // pointers without such a check, so both must outlive the delay.
        if (!link || !relay || !speech)
            return;
        link->refreshBluetoothAuthorization();
        // The bundle is put together again from the captured pointers, since the caller's struct
        // may be gone by now.
        openFirstMissingVoicePermissionSettings({*link, *relay, *speech, *opener, *scheduler}, done);
    });
}

}  // namespace VoicePermissionSettings
