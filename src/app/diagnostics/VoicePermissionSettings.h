#pragma once

#include "platform/SystemSettingsOpener.h"

#include <QStringList>

class NativeSpeechTranscriptionService;
class QivletBLEManager;
class VoiceRelayService;
struct VoicePermissionServices;

// The permission diagnostics' ways into the settings: the pane of the first
// permission still missing, and asking for the permissions again before that.
namespace VoicePermissionSettings {

// The pane of each missing permission, in the order they are checked:
// Bluetooth (authorised and switched on), microphone, speech recognition, Siri,
// dictation, accessibility, input monitoring.
QStringList missingPermissionLinks(const QivletBLEManager& bleManager, const VoiceRelayService& voiceRelay,
                                   const NativeSpeechTranscriptionService& nativeSpeech);

// Opens the pane of the first missing permission whose pane opens; when none is
// missing or none of their panes opened, the combined privacy settings. `done`
// (may be empty) says whether anything opened.
void openFirstMissingVoicePermissionSettings(const VoicePermissionServices& services,
                                             SystemSettingsOpener::Completion done = {});

// Re-reads Bluetooth, asks the relay and the speech service for whatever they
// still miss, and `delaySeconds` later re-reads Bluetooth and opens what is then
// missing (openFirstMissingVoicePermissionSettings, with `done`). Each call
// schedules its own step; none can be cancelled.
void requestPermissionsThenOpenPrivacySettingsIfNeeded(const VoicePermissionServices& services, double delaySeconds,
                                                       SystemSettingsOpener::Completion done = {});

}  // namespace VoicePermissionSettings
