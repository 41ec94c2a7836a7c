#pragma once

#include "agentmanager/BluetoothConnectionOwner.h"

class UserDefaults;

// The stored Bluetooth owner: the case's text value under one key of the
// application's user defaults. The keyboard link reads the same key when it is
// created; only the agent manager writes it.
class BluetoothOwnerStore {
public:
    static constexpr const char* kKey = "lab.morvu.qivletconfig.bluetoothConnectionOwner";

    explicit BluetoothOwnerStore(UserDefaults& defaults) : m_defaults(defaults) {}

    // The stored owner. A missing value, or one that names no owner (any other
    // text, or a value of another type), is replaced by "agentDaemon" in the store.
    BluetoothConnectionOwner load();

    void store(BluetoothConnectionOwner owner);

private:
    UserDefaults& m_defaults;
};
