/*
 * Turns the owner into text and back for the user defaults, writing the default owner where the
 * stored text can't be used.
 */
#include "agentmanager/BluetoothOwnerStore.h"

#include "foundation/UserDefaults.h"

BluetoothConnectionOwner BluetoothOwnerStore::load()
{
    const QString key = QString::fromLatin1(kKey);
    if (const std::optional<QString> stored = m_defaults.string(key)) {
        if (const auto owner = BluetoothConnectionOwners::fromText(*stored))
            return *owner;
    }
    // Missing and unknown values both fall through to here.
    store(BluetoothConnectionOwner::agentDaemon);
    return BluetoothConnectionOwner::agentDaemon;
}

void BluetoothOwnerStore::store(BluetoothConnectionOwner owner)
{
    m_defaults.setString(QString::fromLatin1(kKey), BluetoothConnectionOwners::text(owner));
}
