#pragma once

#include "agentmanager/BluetoothConnectionOwner.h"
#include "agentmanager/StudioKeyboardLending.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class AgentDaemonService;
class QivletBLEManager;
class Scheduler;
class UserDefaults;

// The keyboard handed between the application and the daemon: the Bluetooth owner
// (stored), the steps that bring the daemon up to hold the keyboard or let the
// application's link have it, the application holding it meanwhile where the daemon
// did not come up (the holder), and the keyboard lent to the studio for an edit
// (StudioKeyboardLending). Whether this copy of the application may hold the keyboard
// at all is its caller's to decide. GUI thread only; every step runs on the scheduler.
class BluetoothHandOver : public QObject {
    Q_OBJECT
public:
    struct Options {
        UserDefaults& defaults;
        AgentDaemonService& service;
        Scheduler& scheduler;
        // Reads the installation and the daemon's state again.
        std::function<void()> refresh;
        // What the user is to read of a step (`details`: a service tool's words).
        std::function<void(const QString& text, const QString& details)> say;
    };

    // Reads the stored owner (an unknown value is replaced by the daemon).
    explicit BluetoothHandOver(Options options, QObject* parent = nullptr);
    ~BluetoothHandOver() override;

    BluetoothConnectionOwner owner() const { return m_owner; }
    // The owner, or the application while a hand-over to the daemon fell back.
    BluetoothConnectionOwner holder() const { return m_fellBack ? BluetoothConnectionOwner::qivletStudio : m_owner; }
    const StudioKeyboardLending& lending() const { return m_lending; }
    StudioKeyboardLending& lending() { return m_lending; }
    void setKeyboardLink(QivletBLEManager* link) { m_lending.setKeyboardLink(link); }

    // The user's choice: published, stored and applied; the same owner again changes
    // nothing, unless the application holds the keyboard after a hand-over to the
    // daemon fell back (tried again) or holds it lent (then it is its own for good).
    void choose(BluetoothConnectionOwner owner, QivletBLEManager& bleManager);
    // To the daemon: the link lets go, the lease ends, and the daemon is brought up
    // (one that answers is asked to take the keyboard; else the unit, written anew
    // where it no longer matches, is loaded and started, then the socket probed every
    // 0.25 s, at most 10 times) or the application takes the keyboard back. To the
    // application: the unit stops, a daemon that still answers is asked to let go,
    // the link reconnects. Returns at once; a newer hand-over voids the older's steps.
    void apply(BluetoothConnectionOwner owner, QivletBLEManager& bleManager, bool isLaunch);
    // The studio's edit: the application becomes the owner without storing it, on a
    // lease from a running daemon; nothing while the application is the owner already.
    void lend(QivletBLEManager& bleManager);
    // The steps still pending do nothing.
    void cancelPending() { ++m_generation; }
    // After the uninstall: the daemon (one that still answers) let go for good, the
    // application the owner, its link free to connect.
    void giveBackToStudio(QivletBLEManager* bleManager);

signals:
    void ownerChanged();
    void holderChanged();
    // The owner was published, or the keyboard's being lent set: who uses the
    // keyboard may have changed.
    void holdingSet();

private:
    // Publishes a new owner, and stores it unless it is the lent keyboard's.
    void publish(BluetoothConnectionOwner owner, bool store = true);
    void setFellBack(bool fellBack);
    // A daemon that answers on the socket is asked to let the keyboard go or to hold
    // it again; `done` learns whether one answered (at once false without one).
    void askRunningDaemon(BluetoothConnectionOwner owner, bool isLaunch, std::function<void(bool)> done);
    // A step scheduled for `generation` runs only while no newer hand-over began.
    void scheduleStep(std::chrono::milliseconds delay, quint64 generation, std::function<void()> step);
    void reconnectLater(QPointer<QivletBLEManager> link, std::chrono::milliseconds delay, quint64 generation);
    void probeDaemon(QPointer<QivletBLEManager> link, int attempt, bool isLaunch, quint64 generation);
    // The daemon did not come up: the application holds the keyboard meanwhile. With
    // a failed run of the service tool, its output goes into the alert; `said` when
    // an alert has told of the failure already.
    void takeKeyboardBack(QivletBLEManager* link, bool isLaunch, const std::optional<QString>& failedOutput = {},
                          bool said = false);
    void refreshLater(std::chrono::milliseconds delay);
    // Writes the unit where it no longer matches; false (and said) when it cannot be.
    bool unitInPlace();

    Options m_options;
    AgentDaemonService& m_service;
    Scheduler& m_scheduler;
    StudioKeyboardLending m_lending;
    BluetoothConnectionOwner m_owner = BluetoothConnectionOwner::agentDaemon;
    bool m_fellBack = false;
    quint64 m_generation = 0;
};
