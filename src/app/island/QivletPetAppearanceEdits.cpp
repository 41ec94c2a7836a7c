/*
 * Changes the stored pet appearance through a caller's function and returns the record as read
 * after the write, so an editor's copy matches the store.
 */
#include "app/island/QivletPetAppearanceEdits.h"

#include "app/island/NimboBarBridge.h"
#include "foundation/NotificationCenter.h"
#include "keyboard/QivletBLEManager.h"
#include "island/NimboBarPetAppearanceSettings.h"

namespace QivletPetAppearanceEdits {

NimboBarPetAppearance apply(const std::function<void(NimboBarPetAppearance&)>& change)
{
    NimboBarPetAppearanceSettings::update(change);
    NimboBarPetAppearance stored = NimboBarPetAppearanceSettings::appearance();
    // Posted after the write, so an observer that reads the settings finds the new record.
    NotificationCenter::defaultCenter().post(QString::fromLatin1(NimboBarBridge::appearanceApplyRequestedNotification));
    return stored;
}

QStringList statusIds()
{
    QStringList ids;
    for (const NimboBarAgentStatus status : RawValues::allCases<NimboBarAgentStatus>())
        ids << RawValues::rawValue(status);
    return ids;
}

}  // namespace QivletPetAppearanceEdits
