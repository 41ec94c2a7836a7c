#pragma once

// What the studio journey changes in the first mode ("Mode 1") of a first-generation
// keyboard, whose light bar takes an effect per state, for the journeys and for the
// road's test, which finds the same changes in the keyboard's frames: key 2 (the
// approve key) gets Control+K by key capture and the description "Ship"; the light
// of a permission request becomes the warning blink.
namespace StudioEdits {

inline constexpr int mode = 0;
inline constexpr const char* keyPart = "key2";
inline constexpr const char* description = "Ship";
// As the key's binding shows it once captured.
inline constexpr const char* shortcutSummary = "Ctrl+K";
inline constexpr int lightState = 3;
inline constexpr const char* lightEffect = "警告闪烁";

}  // namespace StudioEdits

// What the journeys of a write that fails change in the same mode, for them and for
// the road's test: key 1 (the voice key) gets the description "D4" and the display's
// speed goes up by one, from 12 to 13 frames a second.
namespace UnwrittenEdits {

inline constexpr const char* keyPart = "key1";
inline constexpr const char* description = "D4";
inline constexpr int framesPerSecond = 13;

}  // namespace UnwrittenEdits
