#pragma once

#include "app/island/NimboBarCommandKey.h"
#include "island/NimboBarBoundKey.h"
#include "island/NimboBarKeyPadSlot.h"
#include "studio/QivletModeDraft.h"
#include "studio/QivletModeSlot.h"

#include <optional>

class UserDefaults;

// The island's key pad as a miniature of the keyboard: each key cap shows the key of
// its role as the keyboard's current mode binds it, where the cap still has its
// role's own title and symbol. A title or symbol the user gave the cap stays.
namespace NimboBarKeyPadBinding {

// The mode's four keys in role order, each with the caption the studio's canvas shows
// and the symbol of what it sends.
NimboBarBoundKeyList boundKeys(const QivletModeDraft& mode);
// What the keyboard holds as far as the studio wrote it (as it ships when nothing was
// written or the record cannot be read), in `mode`.
NimboBarBoundKeyList storedBoundKeys(UserDefaults& defaults, QivletModeSlot mode);
// The keyboard's work mode: as its own link reads it while connected, else as the
// daemon says, else as the link last read it.
QivletModeSlot currentMode(bool connected, int linkWorkMode, std::optional<int> daemonWorkMode);

// `key`, made from `slot`, with the bound key of the slot's role: the title while the
// slot's is its role's default, the symbol while the slot's names a key of its own
// ("return", "delete.left"). Unchanged without bound keys.
void bind(NimboBarCommandKey& key, const NimboBarKeyPadSlot& slot, const NimboBarBoundKeyList& bound);

}  // namespace NimboBarKeyPadBinding
