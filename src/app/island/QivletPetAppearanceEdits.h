#pragma once

#include "island/NimboBarPetAppearance.h"

#include <QStringList>

#include <functional>

// The one way the pet editors change the stored pet appearance: the stored record
// (never an editor's copy) is read, changed and written, which posts the pet's and
// the island's appearance notifications; then the island is asked to apply its
// settings ("qivlet.island.appearanceApplyRequested"). Gives the record as stored.
namespace QivletPetAppearanceEdits {

NimboBarPetAppearance apply(const std::function<void(NimboBarPetAppearance&)>& change);
// The agent statuses' ids in order: the keys of the per-status rows and overrides.
QStringList statusIds();

}  // namespace QivletPetAppearanceEdits
