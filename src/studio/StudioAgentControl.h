#pragma once

#include <QObject>
#include <QString>

#include <QtGlobal>

#include <optional>

class QivletBLEManager;

// What the studio needs of the agent manager: the daemon's installation, socket and
// hold on the keyboard, the tools' hooks, the Bluetooth owner and its hand-over, the
// daemon's install and start, its lever override and the "Agent" alert.
// The application implements it over its agent manager. GUI thread only.
class StudioAgentControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // True while the daemon's status says it holds the keyboard.
    virtual bool isAgentBLEConnected() const = 0;
    // The daemon's unit file exists.
    virtual bool isInstalled() const = 0;
    // A socket exists at the daemon's socket path.
    virtual bool isRunning() const = 0;
    // At least one AI tool has the hooks installed.
    virtual bool hooksInstalled() const = 0;
    // The stored Bluetooth owner is the application (else the daemon).
    virtual bool isBluetoothOwnedByStudio() const = 0;
    // The owner is the daemon, but the hand-over fell back and the application holds
    // the keyboard (the agent manager has told the user why).
    virtual bool keyboardFellBackToStudio() const = 0;
    // An install, start or similar operation of the agent manager is under way.
    virtual bool isAgentOperationInProgress() const = 0;
    virtual std::optional<QString> agentUserAlert() const = 0;
    virtual void clearAgentUserAlert() = 0;

    // The stored owner is applied once per process, by the first studio shown.
    virtual bool didApplyLaunchBluetoothPreference() const = 0;
    virtual void setDidApplyLaunchBluetoothPreference() = 0;
    // Applies the stored owner the way a launch does (no alert when the daemon is
    // not installed).
    virtual void applyStoredBluetoothOwnerAtLaunch(QivletBLEManager& link) = 0;
    // Makes the daemon the owner and hands the keyboard over.
    virtual void setBluetoothOwnerToAgentDaemon(QivletBLEManager& link) = 0;
    // Makes the application the owner for the edit: the daemon lends the keyboard
    // and takes it back when the application ends, however it ends.
    virtual void setBluetoothOwnerToStudio(QivletBLEManager& link) = 0;

    // Re-reads the installation and asks the daemon for its status in the background.
    virtual void refresh() = 0;
    // Writes the daemon's unit (loaded when the daemon owns Bluetooth) and
    // installs the hooks of every tool; problems reach the alert.
    virtual void install() = 0;
    // Loads and starts the daemon's service.
    virtual void start() = 0;
    // Hands the daemon its software lever override (none clears it) in the
    // background; every failure is silent.
    virtual void sendSwitchOverride(std::optional<quint8> value) = 0;

    // The keyboard claim is not this copy's (another copy of the application holds it,
    // or its path cannot be used): this one lends, writes and hands back nothing.
    virtual bool keyboardClaimNotOurs() const { return false; }
    // Why the studio cannot have the keyboard now, one sentence with what to do;
    // empty otherwise. A retry is offered when retryKeyboardRequest() may help.
    virtual QString keyboardProblem() const { return {}; }
    virtual bool keyboardRetryOffered() const { return false; }
    virtual void retryKeyboardRequest() {}

signals:
    void isAgentBLEConnectedChanged();
    void isInstalledChanged();
    void isRunningChanged();
    void hooksInstalledChanged();
    void bluetoothOwnerChanged();
    void agentUserAlertChanged();
    void isAgentOperationInProgressChanged();
    void keyboardProblemChanged();
};
