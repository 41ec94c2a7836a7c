#pragma once

#include <QString>

// The texts of the Bluetooth hand-over between the application and the daemon.
namespace BluetoothHandOverTexts {

// The keyboard link's log line when the application lets the keyboard go.
QString released();
// agentUserAlert: no daemon to hand over to; the daemon did not come up.
QString notInstalledAlert();
QString notStartedAlert();
// System log: the same two fall-backs.
QString notInstalledLog();
QString notStartedLog();

}  // namespace BluetoothHandOverTexts
