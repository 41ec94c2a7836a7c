#pragma once

#include <QString>

// One snapshot of everything the onboarding shows about the permissions and the
// voice try-out, copied from the keyboard link, the voice relay and the speech
// service; it holds no reference to them. Equal when all fields are.
struct QivletOnboardingPermissionState {
    bool bluetoothPermissionGranted = false;
    bool bluetoothPoweredOn = false;
    bool inputMonitoringGranted = false;
    bool accessibilityGranted = false;
    bool microphoneGranted = false;
    bool speechRecognitionGranted = false;
    bool siriEnabled = false;
    bool dictationEnabled = false;
    QString voiceSummary;          // the relay's status line
    QString speechSummary;         // the speech service's status line
    bool isRecording = false;
    QString transcriptPreview;
    QString lastCommittedText;
    QString speechStatusMessage;   // the speech service's status line again
    // Whether the desktop has sound settings to open: what a missing microphone offers.
    bool soundSettingsAvailable = false;
    // What the last permission checks found, with their times.
    QString relayCheckSummary;
    QString speechCheckSummary;
    // Whether it has Bluetooth settings to open: what missing Bluetooth offers.
    bool bluetoothSettingsAvailable = false;

    bool operator==(const QivletOnboardingPermissionState&) const = default;

    // Authorised and switched on.
    bool bluetoothReady() const { return bluetoothPermissionGranted && bluetoothPoweredOn; }
    // Accessibility and input monitoring, the desktop settings step's rows, with the
    // Siri and Dictation switches the speech service reads (on where the system has neither).
    bool settingsPermissionsGranted() const
    {
        return siriEnabled && dictationEnabled && accessibilityGranted && inputMonitoringGranted;
    }
    // All eight flags.
    bool everyPermissionGranted() const
    {
        return bluetoothReady() && inputMonitoringGranted && accessibilityGranted && microphoneGranted
            && speechRecognitionGranted && siriEnabled && dictationEnabled;
    }
    // What the finish records for paste besides the microphone: input monitoring and accessibility.
    bool pasteGranted() const { return inputMonitoringGranted && accessibilityGranted; }
};
