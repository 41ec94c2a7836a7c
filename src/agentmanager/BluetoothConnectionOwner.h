#pragma once

#include <QString>

#include <array>
#include <optional>

// Who holds the keyboard's one Bluetooth link: the application's own keyboard link,
// or the agent daemon (the application then keeps its link idle). The text value of
// a case is its name; it is what the user defaults store.
enum class BluetoothConnectionOwner {
    qivletStudio,
    agentDaemon,
};

namespace BluetoothConnectionOwners {

// Every case, in case order.
inline constexpr std::array<BluetoothConnectionOwner, 2> all{BluetoothConnectionOwner::qivletStudio,
                                                             BluetoothConnectionOwner::agentDaemon};

QString text(BluetoothConnectionOwner owner);

// The case whose text value is exactly `text` (case-sensitive); nothing otherwise.
std::optional<BluetoothConnectionOwner> fromText(const QString& text);

}  // namespace BluetoothConnectionOwners
