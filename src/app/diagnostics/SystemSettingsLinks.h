#pragma once

#include "platform/SystemSettingsOpener.h"

#include <QString>
#include <QStringList>

// The addresses of the system's settings panes that the permission views open,
// the lists they try, and the two ways of trying them.
namespace SystemSettingsLinks {

inline constexpr const char* bluetooth = "x-apple.systempreferences:com.apple.preference.security?Privacy_Bluetooth";
inline constexpr const char* microphone = "x-apple.systempreferences:com.apple.preference.security?Privacy_Microphone";
inline constexpr const char* speechRecognition =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_SpeechRecognition";
inline constexpr const char* siri = "x-apple.systempreferences:com.apple.Siri-Settings.extension";
inline constexpr const char* keyboard = "x-apple.systempreferences:com.apple.Keyboard-Settings.extension";
inline constexpr const char* privacy = "x-apple.systempreferences:com.apple.preference.security?Privacy";
inline constexpr const char* accessibility =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";
inline constexpr const char* inputMonitoring =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent";

// Bluetooth, Microphone, Speech recognition, Siri, Keyboard, Privacy.
QStringList generalList();
// Bluetooth, Input monitoring, Accessibility, Microphone, Speech recognition,
// Siri, Keyboard, Privacy.
QStringList combinedList();

// A text that makes an address: a valid URL with a scheme.
bool isAddress(const QString& text);

// Tries the addresses in order, skipping texts that are no address, and stops at
// the first that opens: `done(true)`. `done(false)` when none opened; an empty
// list asks the opener nothing. `opener` must outlive the attempt.
void openFirstAvailable(SystemSettingsOpener& opener, const QStringList& addresses,
                        SystemSettingsOpener::Completion done = {});

// The last resort: the combined list (as far as the opener takes its entries to
// the privacy settings as a whole), and when none of it opens, the settings
// application itself.
void openCombinedPrivacySettings(SystemSettingsOpener& opener, SystemSettingsOpener::Completion done = {});

// openFirstAvailable(), then openCombinedPrivacySettings() when nothing opened.
void openFirstAvailableOrCombined(SystemSettingsOpener& opener, const QStringList& addresses);

}  // namespace SystemSettingsLinks
