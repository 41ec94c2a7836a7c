#pragma once

#include "agentmanager/AgentDaemonService.h"
#include "agentmanager/AiToolStatus.h"
#include "agentmanager/AiToolReading.h"
#include "agentmanager/AiToolTable.h"
#include "agentmanager/BluetoothConnectionOwner.h"
#include "agentmanager/BluetoothHandOver.h"
#include "agentmanager/KeyboardHolder.h"
#include "platform/KeyboardClaim.h"
#include "platform/ServiceControl.h"
#include "foundation/Scheduler.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QFileSystemWatcher;
class QJSEngine;
class QQmlEngine;
class ProcessRunner;
class QivletBLEManager;
class SwitchOverrideQueue;
class UserDefaults;

// The application's one controller of everything that links the keyboard to the AI
// coding tools, for the views: a facade over the daemon's service (AgentDaemonService:
// the systemd user unit, the daemon's socket and status), the Bluetooth owner and its
// hand-over (BluetoothHandOver, with the keyboard lent to the studio), and the table of
// AI tools (AiToolTable), whose hooks it reads, installs and removes tool by tool. What
// it keeps itself: the one alert, the operation in progress, the keyboard claim among
// the application's copies and the keyboard's holder. Lives on the GUI thread;
// views observe its published properties. Nothing it does blocks that thread: the
// service tool and the login-shell check run as processes that answer later
// (ProcessRunner::start), the daemon probes and queries in the background.
class AgentManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isInstalled READ isInstalled NOTIFY isInstalledChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(bool isAgentBLEConnected READ isAgentBLEConnected NOTIFY isAgentBLEConnectedChanged)
    // Any tool on this machine holds hooks of ours.
    Q_PROPERTY(bool hooksInstalled READ hooksInstalled NOTIFY toolsChanged)
    // The socket's path is held by another user: what to do instead; empty otherwise.
    Q_PROPERTY(QString socketProblem READ socketProblem NOTIFY socketProblemChanged)
    // The running daemon's last status said it cannot write the live-state file: what
    // to do; empty otherwise.
    Q_PROPERTY(QString liveStateProblem READ liveStateProblem NOTIFY liveStateProblemChanged)
    // The owner's text value: "qivletStudio" or "agentDaemon".
    Q_PROPERTY(QString bluetoothConnectionOwner READ bluetoothConnectionOwnerText NOTIFY bluetoothConnectionOwnerChanged)
    // Who holds the keyboard now: the owner, or the application while a hand-over to
    // the daemon fell back (no daemon to hand over to, or it did not come up).
    Q_PROPERTY(QString bluetoothHolder READ bluetoothHolderText NOTIFY bluetoothHolderChanged)
    // The application holds the keyboard for the studio's edit, lent by the daemon,
    // which takes it back when the application ends, however it ends. False where the
    // user made the application the owner (the daemon then stays off the keyboard
    // while the application is closed too).
    Q_PROPERTY(bool isKeyboardLent READ isKeyboardLent NOTIFY keyboardLentChanged)
    // Who is connected to the keyboard now (KeyboardHolders::text): the one answer
    // every view gives. Followed within kDaemonWatchPeriod once a link is set.
    Q_PROPERTY(QString keyboardHolder READ keyboardHolderText NOTIFY keyboardHolderChanged)
    // While another copy of the application holds the keyboard: its display (may be
    // empty); see anotherCopyHoldsKeyboard and keyboardClaimNotOurs.
    Q_PROPERTY(QString anotherCopyDisplay READ anotherCopyDisplay NOTIFY keyboardHolderChanged)
    // Why the studio cannot have the keyboard now, in one sentence with what to do
    // (another copy holds it, or the daemon did not answer the request in time);
    // empty otherwise. keyboardRetryOffered: a retry (retryKeyboardRequest) may help.
    Q_PROPERTY(QString keyboardProblem READ keyboardProblem NOTIFY keyboardProblemChanged)
    Q_PROPERTY(bool keyboardRetryOffered READ keyboardRetryOffered NOTIFY keyboardProblemChanged)
    // The message to show after an operation; hasAgentUserAlert false means none.
    // Plain text: the markup some texts carry is taken out.
    Q_PROPERTY(QString agentUserAlert READ agentUserAlertText NOTIFY agentUserAlertChanged)
    // What the service tool said behind a failure in the alert, shown on request; empty for none.
    Q_PROPERTY(QString agentUserAlertDetails READ agentUserAlertDetails NOTIFY agentUserAlertChanged)
    // One sentence while no user service manager answers (nothing can be installed
    // as a unit then), with what to do instead; empty while it answers or before it did.
    Q_PROPERTY(QString serviceManagerProblem READ serviceManagerProblem NOTIFY serviceManagerProblemChanged)
    Q_PROPERTY(bool hasAgentUserAlert READ hasAgentUserAlert NOTIFY agentUserAlertChanged)
    Q_PROPERTY(bool isAgentOperationInProgress READ isAgentOperationInProgress NOTIFY isAgentOperationInProgressChanged)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString socketPath READ socketPath CONSTANT)
    Q_PROPERTY(QString serviceFilePath READ serviceFilePath CONSTANT)
    Q_PROPERTY(QString agentBinaryPath READ agentBinaryPath CONSTANT)
    Q_PROPERTY(QString logFilePath READ logFilePath CONSTANT)
public:
    struct Options {
        QString socketPath;              // empty: $QIVLET_AGENT_SOCKET, else /tmp/qivlet.sock
        QString applicationDir;          // empty: the running program's folder
        UserDefaults* defaults = nullptr;  // null: the application's user defaults
        Scheduler* scheduler = nullptr;    // null: Scheduler::standard()
        ServiceControl* serviceControl = nullptr;  // null: the platform's service manager
        // The Codex command path repair and the Kimi CLI search: the runner of the
        // login-shell check (null: the system's), the Codex application's built-in
        // command (empty: its documented place) and the search path (nothing: $PATH).
        ProcessRunner* processRunner = nullptr;
        QString codexBuiltInCommand;
        std::optional<QString> searchPath;
        // Which copy of the application may hold the keyboard (taken once a link is
        // set); null: this one always may.
        KeyboardClaim* keyboardClaim = nullptr;
        // Runs the first probe of the user's service manager (a `systemctl` child); null:
        // at once. The application's waits for the main window's first frame.
        std::function<void(std::function<void()> probe)> firstProbe;
    };

    // One run of the service tool (see ServiceControl::Result).
    using LaunchctlResult = ServiceControl::Result;
    // What runService() asks of the service manager (see ServiceControl).
    using ServiceVerb = AgentDaemonService::Verb;
    using TextCompletion = std::function<void(const QString&)>;

    static constexpr const char* kLabel = AgentDaemonService::kLabel;
    // How often the daemon's presence and hold on the keyboard are looked at while
    // the application's keyboard link is set.
    static constexpr std::chrono::milliseconds kDaemonWatchPeriod{1000};
    static constexpr const char* kAgentExecutableName = AgentDaemonService::kAgentExecutableName;
    // Set by the studio the first time it is shown, so that the stored owner is
    // applied once per process.
    static inline bool didApplyLaunchBluetoothPreference = false;
    // The `firstProbe` of the process's manager (set before its first use).
    static inline std::function<void(std::function<void()> probe)> sharedFirstProbe;

    // Reads the stored owner (an unknown value is replaced by "agentDaemon"), then refreshes.
    explicit AgentManager(const Options& options, QObject* parent = nullptr);
    AgentManager() : AgentManager(Options{}) {}
    ~AgentManager() override;

    // The process's manager, created on first use (on the GUI thread).
    static AgentManager& shared();
    static AgentManager* create(QQmlEngine*, QJSEngine*);

    bool isInstalled() const { return m_service.isInstalled(); }
    bool isRunning() const { return m_service.isRunning(); }
    bool isAgentBLEConnected() const { return m_service.holdsKeyboard(); }
    // The AI tools as the last refresh read them, in the table's order.
    const QList<AiToolStatus>& tools() const { return m_tools; }
    // The tools are read off the GUI thread: until the first reading is there,
    // tools() is empty and says nothing of them.
    bool toolsRead() const { return m_toolsRead; }
    const AiToolTable& toolTable() const { return m_table; }
    // The tool of that id ("claude", "cursor", "codex", "kimi"); null for none.
    const AiToolStatus* tool(const QString& id) const;
    bool hooksInstalled() const;
    // The tool is on this machine and holds hooks of ours.
    bool hooksInstalled(const QString& id) const;
    QString socketProblem() const { return m_service.socketProblem(); }
    QString liveStateProblem() const { return m_service.liveStateProblem(); }
    // While a view shows the hooks' state, the tools' files are watched
    // (AiToolTable::watchedPaths), so that the trust Codex records there shows at
    // once; nothing is watched otherwise. The files are read again once a burst of
    // changes has settled this long.
    static constexpr std::chrono::milliseconds kToolFilesSettling{300};
    void watchToolFiles(bool watched);
    BluetoothConnectionOwner bluetoothConnectionOwner() const { return m_handOver.owner(); }
    QString bluetoothConnectionOwnerText() const { return BluetoothConnectionOwners::text(bluetoothConnectionOwner()); }
    BluetoothConnectionOwner bluetoothHolder() const { return m_handOver.holder(); }
    QString bluetoothHolderText() const { return BluetoothConnectionOwners::text(bluetoothHolder()); }
    bool isKeyboardLent() const { return m_handOver.lending().isLent(); }
    KeyboardHolder keyboardHolder() const { return m_keyboardHolder; }
    QString keyboardHolderText() const { return KeyboardHolders::text(m_keyboardHolder); }
    // Another copy of the application holds the keyboard claim.
    bool anotherCopyHoldsKeyboard() const { return m_anotherCopy.has_value(); }
    QString anotherCopyDisplay() const { return m_anotherCopy ? m_anotherCopy->display : QString(); }
    const std::optional<KeyboardClaim::Holder>& anotherCopy() const { return m_anotherCopy; }
    // The keyboard claim is not this copy's (another copy holds it, or its path cannot
    // be used): this one connects nothing, lends nothing and hands nothing over until
    // it has the claim.
    bool keyboardClaimNotOurs() const { return m_anotherCopy || m_claimProblem; }
    QString keyboardProblem() const;
    bool keyboardRetryOffered() const { return m_handOver.lending().timedOut() && !keyboardClaimNotOurs(); }
    // Asks the daemon for the keyboard again after a request that timed out.
    Q_INVOKABLE void retryKeyboardRequest();
    const std::optional<QString>& agentUserAlert() const { return m_agentUserAlert; }
    QString agentUserAlertText() const { return m_agentUserAlert.value_or(QString()); }
    bool hasAgentUserAlert() const { return m_agentUserAlert.has_value(); }
    QString agentUserAlertDetails() const { return m_agentUserAlertDetails; }
    // Nothing until the first probe answered.
    std::optional<bool> serviceManagerReachable() const { return m_service.serviceManagerReachable(); }
    QString serviceManagerProblem() const { return m_service.serviceManagerProblem(); }
    // The command line that starts the daemon by hand on this socket.
    QString handStartCommand() const { return m_service.handStartCommand(); }
    bool isAgentOperationInProgress() const { return m_isAgentOperationInProgress; }

    // A view that has shown the alert clears it.
    Q_INVOKABLE void dismissAgentUserAlert() { setAgentUserAlert(std::nullopt); }
    // An outcome a view reports itself.
    void presentAgentUserAlert(const QString& text) { setAgentUserAlert(text); }

    QString label() const { return QString::fromLatin1(kLabel); }
    QString socketPath() const { return m_service.socketPath(); }
    // See AgentDaemonService.
    QString serviceFilePath() const { return m_service.serviceFilePath(); }
    QString agentBinaryPath() const { return m_service.agentBinaryPath(); }
    QString logFilePath() const { return m_service.logFilePath(); }

    // Re-reads the installation from the disk now, and asks the running daemon
    // whether it holds the keyboard in the background; isAgentBLEConnected changes
    // when the answer arrives.
    Q_INVOKABLE void refresh();
    // Only the daemon's part of refresh(): whether it answers on its socket, and (in
    // the background, one question at a time) whether it holds the keyboard. What the
    // watch runs every kDaemonWatchPeriod.
    void refreshDaemonState();

    // The daemon socket client (blocking; see AgentSocketClient).
    static bool querySocketBLEConnected(const QString& socketPath);
    static bool agentSocketAlive(const QString& socketPath);
    // Sets (a value) or clears (none) the daemon's software lever override. Returns at
    // once; the exchanges run in the background one at a time, in order, a newer value
    // replacing one still waiting. Every failure is silent. The future finishes when
    // the value was sent or replaced.
    QFuture<void> sendSwitchOverride(std::optional<quint8> value);

    // One tool's hooks, by its id: installed (or renewed) or removed; each reports its
    // outcome in agentUserAlert and refreshes, in progress until then (Codex's waits
    // for the login-shell check without blocking). An unknown id does nothing.
    Q_INVOKABLE void installToolHooks(const QString& id);
    Q_INVOKABLE void removeToolHooks(const QString& id);
    // The tools' part of the one-click linkage: every tool on this machine brought to
    // current (AiToolTable::bringToCurrent), in progress until done; the alert says
    // per tool what was done, unless nothing was to do and nothing waits.
    Q_INVOKABLE void bringToolsToCurrent();

    // One-shot merges of allowances into Cursor's permission files, each backed up
    // first; the text reports the outcome (CursorPermissionMerges).
    Q_INVOKABLE QString mergeUserCursorCliConfigForShellAutoApprove();
    Q_INVOKABLE QString mergeUserCursorPermissionsJsonForAgentTUI();

    // --- Launch control of the daemon -----------------------------------------------
    // Install: writes the service's unit, loads it (enables and starts it) when the
    // daemon owns the keyboard, installs the tools' hooks and reports in
    // agentUserAlert. Start loads and starts the unit and reports 1.25 s later unless
    // all went well; stop stops it (the unit stays, and still starts at the next
    // login; a daemon that the unit did not start is told of, not stopped).
    // Each returns at once and goes on as the service tool answers. Install, start
    // and stop first ask whether a user service manager answers: without one no unit
    // is written or run (the install still installs the hooks) and the alert says
    // what runs the daemon instead. A failure is one sentence in the alert, the
    // tool's output in agentUserAlertDetails.
    Q_INVOKABLE void install();
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    // Unloads (disables and stops) and deletes the unit, removes every tool's hooks,
    // leaves the tools as the manual lever position leaves them, and gives the
    // keyboard back to the application (the link, when given, may connect again on
    // its own; a daemon the unit did not start is asked to let it go), once the
    // unload has answered. Silent, unless a service manager that answers did not
    // disable the unit that was there.
    void uninstall(QivletBLEManager* bleManager);
    // Writes the unit (false: M5 is published).
    bool writeServiceDefinition();
    // A load, start, stop or unload of the unit through the service manager; `done`
    // gets the outcome later, on this thread.
    void runService(ServiceVerb verb, ServiceControl::Completion done) { m_service.runService(verb, std::move(done)); }
    ServiceControl::Job launchJob() const { return m_service.job(); }

    // --- Bluetooth owner hand-over --------------------------------------------------
    // Publishes and stores a new owner and hands the keyboard over; the same owner
    // again changes nothing, unless the application holds the keyboard after a
    // hand-over to the daemon fell back: then the hand-over is tried again.
    void setBluetoothConnectionOwner(BluetoothConnectionOwner owner, QivletBLEManager& bleManager);
    // Lets the application's link go and brings the daemon up (a daemon that already
    // answers is asked to take the keyboard; else the unit is loaded and started, a
    // failed run of the service tool taking the keyboard back at once; then its
    // socket is probed every 0.25 s, at most 10 times, before the keyboard is taken
    // back), or stops the unit, asks a daemon that still answers to let the keyboard
    // go, and lets the link reconnect. Returns at once; the rest runs on the
    // scheduler. A newer hand-over (or an uninstall) makes the pending steps of an
    // older one do nothing.
    void applyBluetoothOwner(BluetoothConnectionOwner owner, QivletBLEManager& bleManager, bool isLaunch);
    // The studio's edit takes the keyboard: the application becomes the owner without
    // storing it, on a lease from the running daemon (its unit keeps running), and
    // the application's link may connect. A daemon that comes up meanwhile, or takes
    // the keyboard back while the application lives, is asked again. One too old
    // for a lease lets go for good: its unit is then stopped as before, and on the
    // application's orderly quit started again (or a daemon run by hand asked to hold
    // the keyboard). Handing the keyboard to the daemon ends the lease. Nothing
    // happens while the application is the owner already.
    void lendKeyboardToStudio(QivletBLEManager& bleManager);

    // The application's keyboard link, for the views' calls below (held weakly). Its
    // connection counts for keyboardHolder, and from then on the daemon is watched.
    void setKeyboardLink(QivletBLEManager* bleManager);
    // setBluetoothConnectionOwner() and uninstall() with that link; an unknown owner
    // text is ignored, and without a link the owner switch does nothing.
    Q_INVOKABLE void selectBluetoothConnectionOwner(const QString& owner);
    Q_INVOKABLE void uninstallAgent();

signals:
    void isInstalledChanged();
    void isRunningChanged();
    void isAgentBLEConnectedChanged();
    // Any value of tools() changed, or the first reading arrived.
    void toolsChanged();
    void bluetoothConnectionOwnerChanged();
    void agentUserAlertChanged();
    void isAgentOperationInProgressChanged();
    // Each answer of a daemon status query, also when it changes nothing.
    void agentStatusAnswered(bool holdsKeyboard);
    void bluetoothHolderChanged();
    void keyboardLentChanged();
    void keyboardHolderChanged();
    void keyboardProblemChanged();
    void serviceManagerProblemChanged();
    void socketProblemChanged();
    void liveStateProblemChanged();

private:
    static void setFlag(bool& field, bool value, void (AgentManager::*changed)(), AgentManager* self);
    // `details`: the service tool's own words behind a failure.
    void setAgentUserAlert(std::optional<QString> alert, const QString& details = {});
    void updateKeyboardHolder();
    // The tools as the table reads them, read in the background; the last reading
    // stays until the new one is there.
    void refreshHooks();
    // After the user's own action on the tools' files: readUnit, the tools read on
    // the spot (the action has just read them too) and the daemon's state.
    void refreshAfterAction();
    void publishTools(const QList<AiToolStatus>& tools);
    void setAlert(const std::optional<AgentDaemonService::Alert>& alert);
    void setAgentOperationInProgress(bool inProgress);
    // Takes the keyboard claim when it is free, and follows who holds it otherwise.
    void followKeyboardClaim();
    // Runs a per-tool hook action the way the views expect: in progress while it
    // runs, its text as the alert, then a refresh.
    void runHookAction(const std::function<void(TextCompletion)>& action);
    // The rest of uninstall() once the unload has answered.
    void removeAfterUnload(QivletBLEManager* bleManager);
    // The rest of install() once the launch agent is in place.
    void installHooksAndReport(bool daemonOwns, bool loadFailed);
    void refreshLater(std::chrono::milliseconds delay);
    ServiceControl& serviceControl() { return m_service.control(); }
    const ServiceControl& serviceControl() const { return m_service.control(); }

    UserDefaults& m_defaults;
    Scheduler& m_scheduler;
    AgentDaemonService m_service;
    QPointer<QivletBLEManager> m_keyboardLink;
    std::unique_ptr<SwitchOverrideQueue> m_switchOverrides;
    BluetoothHandOver m_handOver;
    AiToolTable m_table;
    AiToolReading m_toolReading;
    QList<AiToolStatus> m_tools;
    bool m_toolsRead = false;

    std::unique_ptr<QFileSystemWatcher> m_toolFileWatch;
    ScopedTimer m_toolFilesSettle;
    KeyboardClaim* m_keyboardClaim = nullptr;
    // The copy that holds the claim, while another one does; why the claim's path
    // cannot be used, while it cannot.
    std::optional<KeyboardClaim::Holder> m_anotherCopy;
    std::optional<KeyboardClaim::Problem> m_claimProblem;
    // What this copy was asked for while another held the keyboard: the launch's
    // owner, and the studio's lend; done once the claim is ours.
    bool m_launchOwnerPending = false;
    bool m_lendWanted = false;
    std::optional<QString> m_agentUserAlert;
    QString m_agentUserAlertDetails;
    bool m_isAgentOperationInProgress = false;
    KeyboardHolder m_keyboardHolder = KeyboardHolder::nobody;
    QMetaObject::Connection m_linkConnection;
    ScopedTimer m_daemonWatch;
};
