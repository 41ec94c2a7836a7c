#pragma once

#include "island/NimboBarLanguageMode.h"
#include "island/NimboBarPreferredDisplay.h"

// The island's look-and-behaviour settings in the standard user defaults: no
// instances, no cache; every read applies the setting's default and clamp and never
// writes back.
namespace NimboBarIslandAppearanceSettings {

using PreferredDisplay = NimboBarPreferredDisplays::PreferredDisplay;
using LanguageMode = NimboBarLanguageModes::LanguageMode;

inline constexpr double islandWidthMin = 200;
inline constexpr double islandWidthMax = 450;
inline constexpr double islandWidthDefault = 450;
inline constexpr const char* islandWidthKey = "nimbobar.island.islandWidth";

// Width of the island shell in points: the default while nothing above 0 is stored,
// else the stored value clamped to min…max.
double islandWidth();

}  // namespace NimboBarIslandAppearanceSettings
