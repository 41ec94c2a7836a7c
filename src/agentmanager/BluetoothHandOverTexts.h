#pragma once

#include "agentmanager/KeyboardHolder.h"
#include "platform/KeyboardClaim.h"

#include <QString>

// The texts of the Bluetooth hand-over between the application and the daemon.
// What they tell the user to do names the main window's controls.
namespace BluetoothHandOverTexts {

// The keyboard link's log line when the application lets the keyboard go.
QString released();
// agentUserAlert: no daemon to hand over to; the daemon did not come up (the service
// tool's output, when a run of it failed, goes into the alert's details).
QString notInstalledAlert();
QString notStartedAlert();
// A daemon the service manager did not start serves `socketPath` and did not let
// the keyboard go when asked.
QString otherDaemonKeepsKeyboardAlert(const QString& socketPath);
// System log: the two fall-backs, and the hand-over with a daemon the service
// manager did not start.
QString notInstalledLog();
QString notStartedLog();
QString otherDaemonReleasedLog(const QString& socketPath);
QString otherDaemonHoldsLog(const QString& socketPath);
QString otherDaemonKeepsKeyboardLog(const QString& socketPath);

// Another copy of the application holds the keyboard claim: one sentence with who is
// connected to the keyboard now (`connected`: that copy, the daemon, or nobody) and
// what to do. The holder is named by its display, else by its process.
QString anotherCopyHolds(const KeyboardClaim::Holder& holder, KeyboardHolder connected = KeyboardHolder::anotherCopy);
// Who holds the keyboard, as a view's short line says it.
QString anotherCopyShort(const KeyboardClaim::Holder& holder);
// The claim's path cannot be used, so this copy connects nothing: one sentence with
// the path, why and what the user can do.
QString claimUnusable(const KeyboardClaim::Problem& problem);
// The daemon did not answer the studio's request for the keyboard in `seconds`.
QString requestTimedOut(int seconds);
QString requestTimedOutLog(const QString& socketPath);
QString lateAnswerLog();

}  // namespace BluetoothHandOverTexts
