#pragma once

#include "agentmanager/BluetoothConnectionOwner.h"
#include "app/devices/DeviceInfoChrome.h"

#include <QString>

// The texts in which the two layouts of the my-device page differ: the owner
// choices' descriptions, the "this app" half of the holder line, the fallback
// device name, the connect button's help and the missing-executable warning.
struct DeviceInfoChromeTexts {
    QString studioOwnerDescription;
    QString agentOwnerDescription;
    QString ownerIntro;
    QString appConnected;
    QString appDisconnected;
    // Between the app's half and the agent's half of the holder line.
    QString holderSeparator;
    // Shown for the device name while the keyboard gave none.
    QString unnamedDevice;
    QString connectHelpAgentOwns;
    QString connectHelpAppOwns;
    QString missingExecutable;

    static const DeviceInfoChromeTexts& of(DeviceInfoChrome chrome);
    QString ownerDescription(BluetoothConnectionOwner owner) const
    {
        return owner == BluetoothConnectionOwner::qivletStudio ? studioOwnerDescription : agentOwnerDescription;
    }
};
