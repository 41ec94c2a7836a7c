#pragma once

// The addresses of the system's settings panes the application opens, as stored
// and passed on to the settings opener (which maps them to this desktop's panes).
namespace SystemSettingsPanes {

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

}  // namespace SystemSettingsPanes
