#pragma once

#include "island/NimboBarKeyPadSlot.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The island's four key caps, one JSON document (compact, as data) in the standard
// user defaults: no instances, no cache. Whatever is read or written is repaired
// into a valid set: exactly four slots, at most one voice slot, no blank title or
// empty symbol, at least one shown. A read never writes back.
namespace NimboBarKeyPadSettings {

inline constexpr const char* storageKey = "nimbobar.island.keyPadSettings";
inline constexpr const char* didChangeNotification = "nimbobar.island.keyPadSettingsDidChange";

// key1 voice, key2 approve, key3 reject, key4 submit, all shown.
QList<NimboBarKeyPadSlot> defaultSlots();

// The stored slots repaired, or the factory set when nothing readable of four is
// stored.
// (`slots` is taken by Qt's keywords, hence the longer names.)
QList<NimboBarKeyPadSlot> keyPadSlots();
// Repairs, stores, then posts didChangeNotification and the island's appearance
// notification, in that order.
void setKeyPadSlots(const QList<NimboBarKeyPadSlot>& caps);
// The shown slots in order (never empty).
QList<NimboBarKeyPadSlot> visibleSlots();
// Replaces the stored slot with the same id (nothing at all when none has it). A
// voice slot takes the voice role from the others, and the last shown slot cannot
// be hidden.
void updateSlot(const NimboBarKeyPadSlot& slot);
void resetToDefaults();

// The repair rules, as every read and write applies them.
QList<NimboBarKeyPadSlot> repaired(QList<NimboBarKeyPadSlot> caps);

// "#RRGGBB" or "RRGGBB", case and surrounding blanks aside, as an opaque sRGB
// colour; any other text gives none.
std::optional<QColor> colorFromHex(const QString& text);

}  // namespace NimboBarKeyPadSettings
