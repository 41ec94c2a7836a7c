#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <memory>

class BleCentral;
class Scheduler;

// Where the Bluetooth LE centrals come from: the system's Bluetooth, the simulated
// keyboard in process, or a standalone simulated keyboard on a Unix socket.
class BleTransport {
public:
    enum class Authorization { NotDetermined, Restricted, Denied, AllowedAlways };

    virtual ~BleTransport() = default;

    // Whether this program may use Bluetooth. Readable without a central, so that
    // asking does not prompt the user.
    virtual Authorization authorization() const = 0;
    // A new central; it must not outlive this transport.
    virtual std::unique_ptr<BleCentral> createCentral() = 0;
    // Short name for logs: "bluetooth", "simulator", "simulator:<path>".
    virtual QString description() const = 0;

    // QIVLET_KEYBOARD=simulator: the simulated keyboard in process;
    // QIVLET_KEYBOARD=simulator:<socket path>: the standalone simulated keyboard
    // (an empty path means its default socket); anything else: the system's Bluetooth.
    static std::unique_ptr<BleTransport> fromEnvironment(const QProcessEnvironment& environment, Scheduler& scheduler);
    static std::unique_ptr<BleTransport> fromEnvironment();

    // The standalone simulator's default socket: $XDG_RUNTIME_DIR/qivlet-keyboard-sim.sock,
    // else /tmp/qivlet-keyboard-sim-<uid>.sock.
    static QString defaultSimulatorSocket();
};
