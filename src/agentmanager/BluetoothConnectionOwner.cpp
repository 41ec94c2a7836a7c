/*
 * Converts an owner to its stored text and back; fromText() compares against text(), so both
 * directions share one spelling.
 */
#include "agentmanager/BluetoothConnectionOwner.h"

namespace BluetoothConnectionOwners {

QString text(BluetoothConnectionOwner owner)
{
    switch (owner) {
    case BluetoothConnectionOwner::qivletStudio: return QStringLiteral("qivletStudio");
    case BluetoothConnectionOwner::agentDaemon: return QStringLiteral("agentDaemon");
    }
    // Reached only by a value outside the enum's cases.
    return QStringLiteral("agentDaemon");
}

std::optional<BluetoothConnectionOwner> fromText(const QString& text)
{
    for (const BluetoothConnectionOwner owner : all) {
        // Qualified because the parameter hides the function's name.
        if (BluetoothConnectionOwners::text(owner) == text)
            return owner;
    }
    return std::nullopt;
}

}  // namespace BluetoothConnectionOwners
