#pragma once

#include "agentmanager/BluetoothConnectionOwner.h"
#include "platform/ServiceControl.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Scheduler;

// The daemon as a service of this user: its unit (written, loaded, started, stopped,
// unloaded and removed through the service manager), whether a user service manager
// answers at all, and the daemon's process as its socket shows it (whether it answers,
// whether it holds the keyboard, what its status says it cannot do). GUI thread only;
// nothing blocks it: the service tool answers later, the daemon is asked in the
// background. A failure that the user is to read comes back as an Alert.
class AgentDaemonService : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString socketPath;      // in use as given
        QString applicationDir;  // empty: the running program's folder
        Scheduler* scheduler = nullptr;            // null: Scheduler::standard()
        ServiceControl* serviceControl = nullptr;  // null: the platform's service manager
    };
    // One sentence for the user and the service tool's words behind it (may be empty).
    struct Alert {
        QString text;
        QString details;
    };
    using AlertCompletion = std::function<void(const std::optional<Alert>&)>;
    // What runService() asks of the service manager (see ServiceControl).
    enum class Verb { load, start, stop, unload };
    // How installUnit() ended.
    enum class UnitInstall {
        programMissing,  // no agent program beside the application: nothing done
        noManager,       // no user service manager answers: no unit written
        notWritten,      // the unit could not be written
        written,         // written, not loaded (the daemon does not own the keyboard)
        loaded,
        loadFailed,
    };

    static constexpr const char* kLabel = "lab.morvu.qivletconfig.agent";
    static constexpr const char* kAgentExecutableName = "qivletconfig-agent";
    // How long start() lets the daemon come up before it reports.
    static constexpr std::chrono::milliseconds kStartSettling{1250};

    explicit AgentDaemonService(const Options& options, QObject* parent = nullptr);
    ~AgentDaemonService() override;

    QString socketPath() const { return m_socketPath; }
    // The agent program beside the application's own executable.
    QString agentBinaryPath() const;
    // diagnostics/agent.log; the diagnostics folder is created on every call (a
    // failure is ignored).
    QString logFilePath() const;
    // The unit's file: $XDG_CONFIG_HOME/systemd/user/lab.morvu.qivletconfig.agent.service.
    QString serviceFilePath() const;
    ServiceControl::Job job() const;
    ServiceControl& control() { return *m_control; }
    const ServiceControl& control() const { return *m_control; }

    // The unit's file is there (a folder at its path is told of once and counts as none).
    bool isInstalled() const { return m_isInstalled; }
    // The daemon answers on the socket; it said it holds the keyboard (false while it
    // does not answer).
    bool isRunning() const { return m_isRunning; }
    bool holdsKeyboard() const { return m_holdsKeyboard; }
    // The socket's path is another user's: what to do instead; empty otherwise.
    QString socketProblem() const { return m_socketProblem; }
    // The running daemon cannot write its live-state file: what to do; empty otherwise.
    QString liveStateProblem() const { return m_liveStateProblem; }
    // Nothing until the first probe answered.
    std::optional<bool> serviceManagerReachable() const { return m_serviceManagerReachable; }
    // One sentence while no user service manager answers; empty otherwise.
    QString serviceManagerProblem() const;
    // The command line that starts the daemon by hand on this socket.
    QString handStartCommand() const;
    // `withHandStart`, unless the socket's path is another user's: then that.
    QString handStartAdvice(const QString& withHandStart) const;

    // Reads whether the unit's file is there.
    void readUnit();
    // Whether the daemon answers on its socket now, and (in the background, one
    // question at a time) whether it holds the keyboard.
    void refreshState();

    // A socket file of our own that takes a connection (a leftover of a killed daemon
    // counts as none).
    bool daemonAnswers() const;
    // Something takes a connection on the socket (never waits).
    bool socketAlive() const;
    // Deletes the socket file when it is stale: ours, and nobody accepts a connection
    // on it. A live daemon's socket and another user's are never removed.
    void removeStaleSocket();
    // Stops the unit when its file exists, then removes a stale socket, then `done`.
    void stopRemovingSocket(std::function<void()> done = {});

    // Asks the service manager whether it answers, publishes the answer and hands it on.
    void probeManager(std::function<void(bool reachable, const QString& output)> done);
    // Writes the unit: nothing, or why it cannot be (then nothing is written).
    std::optional<Alert> writeDefinition();
    void runService(Verb verb, ServiceControl::Completion done);
    // A load output that says the job was loaded before ("already", "repeated load").
    static bool isBenignLoadMessage(const QString& output);

    // The service part of an install: the unit written anew (a running one stopped
    // first) and, when `load()` says so then, loaded. `done` gets how it ended and
    // what to say of it (nothing once all went well).
    void installUnit(std::function<bool()> load, std::function<void(UnitInstall, const std::optional<Alert>&)> done);
    // Loads and starts the unit (written anew first where it no longer matches), and
    // reports once kStartSettling has passed and the state is read again: nothing
    // when all went well.
    void start(AlertCompletion done);
    // Stops the unit (it stays, and starts at the next login); says so when a daemon
    // the unit did not start still answers.
    void stop(AlertCompletion done);
    // Unloads (disables and stops) the unit and removes its file and a stale socket:
    // silent, unless a manager that answers did not disable the unit that was there.
    void removeUnit(AlertCompletion done);
    // For a quitting process, waiting for nothing: a daemon that answers is asked to
    // hold the keyboard, else the unit (when there) is started.
    void bringBackAtQuit();

    // Asks a daemon that answers to hold the keyboard or to let it go, in the
    // background: its answer (see AgentSocketClient::askBluetoothOwner), or nothing
    // when none answered.
    void askOwner(BluetoothConnectionOwner owner, std::function<void(std::optional<bool>)> done);

signals:
    void isInstalledChanged();
    void isRunningChanged();
    void holdsKeyboardChanged();
    void socketProblemChanged();
    void liveStateProblemChanged();
    void serviceManagerProblemChanged();
    // The state was read: at once while no daemon answers, else once it answered.
    void stateRead();
    // Each answer of a status query, also when it changes nothing (after stateRead).
    void statusAnswered(bool holdsKeyboard);

private:
    // The uid of another user whose socket file stands at the socket's path.
    std::optional<unsigned> foreignSocketOwner() const;
    template <typename T>
    void inBackground(std::function<T()> probe, std::function<void(T)> done);
    void setFlag(bool& field, bool value, void (AgentDaemonService::*changed)());
    void setText(QString& field, const QString& value, void (AgentDaemonService::*changed)());

    QString m_socketPath;
    QString m_applicationDir;
    Scheduler& m_scheduler;
    std::unique_ptr<ServiceControl> m_ownControl;
    ServiceControl* m_control;
    bool m_isInstalled = false;
    bool m_isRunning = false;
    bool m_holdsKeyboard = false;
    QString m_socketProblem;
    QString m_liveStateProblem;
    // A unit path that is no file has been told of (once, until it is one again).
    bool m_unusableUnitPathSaid = false;
    bool m_statusQueryInFlight = false;
    bool m_statusQueryWanted = false;
    std::optional<bool> m_serviceManagerReachable;
};
