#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The application's side of the daemon's socket: one new connection per call, one
// request line, at most one reply line. Every call first checks that the daemon
// runs as our own user; a socket served by anyone else counts as no daemon, and
// nothing is sent to it. The status query and the override block up to their
// time-outs: run them off the GUI thread. The probe never waits.
class AgentSocketClient {
public:
    // {"cmd":"status","connected":true} and a line feed: the status, and whether the
    // keyboard is connected (a daemon that predates that member leaves it out).
    static QByteArray statusRequest();
    // {"cmd":"set_switch_override","value":v} (v in decimal, or null) and a line feed.
    static QByteArray switchOverrideRequest(std::optional<quint8> value);

    // {"cmd":"set_bluetooth_owner","value":"<owner>"} and a line feed.
    static QByteArray bluetoothOwnerRequest(const QString& owner);
    // {"cmd":"set_bluetooth_owner","value":"qivletStudio","lease":true} and a line feed.
    static QByteArray bluetoothLeaseRequest();

    // Whether a status reply comes from a daemon that holds the keyboard: its
    // "connected" says so; without it (an older daemon), it reports a lever position
    // together with a light mode. The light mode comes only from
    // the keyboard's status frames; a lever alone may be the daemon's software
    // override, which it reports with or without a keyboard.
    static bool statusShowsKeyboard(const QByteArray& reply);

    // Asks for the daemon's status (2 s time-outs): does it hold the keyboard?
    // Every failure answers false.
    static bool querySocketBLEConnected(const QString& socketPath);
    // The same question, with what the daemon could not store: the live-state file's
    // path and the system's words when its last write failed (empty otherwise).
    struct DaemonStatus {
        bool holdsKeyboard = false;
        QString liveStatePath;
        QString liveStateProblem;
    };
    static DaemonStatus queryStatus(const QString& socketPath);
    static DaemonStatus statusOf(const QByteArray& reply);

    // Sets (a value) or clears (none) the daemon's software lever override (2 s
    // time-outs); the reply is read and ignored. Every failure is silent.
    static void sendSwitchOverride(const QString& socketPath, std::optional<quint8> value);

    // Asks the daemon to let the keyboard go ("qivletStudio") or to hold it again
    // ("agentDaemon"), 2 s time-outs: true when it did, false when it answered
    // without doing so (a daemon that does not know the request), nothing when no
    // daemon answered.
    static std::optional<bool> askBluetoothOwner(const QString& socketPath, const QString& owner);

    // What a lease request got (see requestBluetoothLease).
    struct BluetoothLease {
        bool answered = false;  // a daemon of ours replied
        bool released = false;  // it let the keyboard go
        int descriptor = -1;    // the open lease when it granted one; the caller's to close
    };
    // Asks the daemon to let the keyboard go for as long as the connection stays open
    // (2 s time-outs). A daemon that predates leases ignores the request's "lease" and
    // lets the keyboard go for good: answered and released without a descriptor.
    static BluetoothLease requestBluetoothLease(const QString& socketPath);

    // Does our own daemon listen there? Connects without waiting and sends nothing:
    // a connection taken into the daemon's queue, or a full queue on a socket file of
    // our own user, says yes.
    static bool agentSocketAlive(const QString& socketPath);
};
