#pragma once

#include "island/NimboBarPetAppearance.h"

#include <functional>

// The pet's appearance, one JSON document (compact, as data) in the standard user
// defaults: no instances, no cache. A missing or unreadable document reads as the
// default appearance; a read never writes back.
namespace NimboBarPetAppearanceSettings {

inline constexpr const char* storageKey = "nimbobar.island.petAppearance";
inline constexpr const char* didChangeNotification = "nimbobar.island.petAppearanceDidChange";

NimboBarPetAppearance appearance();
// Stores, then posts didChangeNotification and the island's appearance
// notification, in that order, an unchanged value too.
void setAppearance(const NimboBarPetAppearance& appearance);
// Reads, lets `change` edit a copy and writes it (posting once).
void update(const std::function<void(NimboBarPetAppearance&)>& change);
void resetToDefaults();

}  // namespace NimboBarPetAppearanceSettings
