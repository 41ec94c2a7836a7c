#pragma once

#include "agent/AgentDeviceStatus.h"
#include "agent/AgentKeyboardLink.h"
#include "agent/DaemonCommandHandler.h"
#include "agent/DaemonKeyboardHandOver.h"
#include "agent/DaemonRequest.h"
#include "agent/DaemonSystemLog.h"
#include "agent/DaemonToolKeysWrite.h"
#include "agent/LightStateWatchdog.h"
#include "agent/LiveStateWriter.h"
#include "agent/SessionTranscripts.h"
#include "agent/ToolProcesses.h"
#include "agent/ToolSessions.h"
#include "agent/ToolWork.h"
#include "foundation/DaemonPresence.h"
#include "foundation/Scheduler.h"

#include <QJsonArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DaemonSocketServer;
class UserDefaults;

// The daemon: one per process, alive for the whole run. Holds the keyboard link,
// the socket server and its commands, the AI tools' sessions at work, the
// light-state watchdog, the live-state file (with the lock beside it that tells its
// readers the daemon runs) and the software lever override. Everything runs on the
// main thread.
class QivletAgent : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kOverrideKey = "lab.morvu.qivletconfig.agent.userSwitchOverride";
    static constexpr std::chrono::milliseconds kStatusTimeout{1500};

    // What the daemon runs on; anything left empty takes the process's own.
    struct Services {
        std::unique_ptr<AgentKeyboardLink> link;  // default: not connected
        Scheduler* scheduler = nullptr;           // default: Scheduler::standard()
        UserDefaults* defaults = nullptr;         // default: the agent's domain
        // The application's domain: the configured tool keys and the record of their write.
        UserDefaults* applicationDefaults = nullptr;
        QString liveStatePath;                    // default: Paths::liveStateFile()
        bool systemLog = false;                   // also log to the system log
        // A copy of the application uses the keyboard now (KeyboardClaim); none: never.
        std::function<bool()> studioUsesKeyboard;
        // What tells of a change to a transcript; default: the file system's watcher.
        std::unique_ptr<SessionTranscripts::Watch> transcriptWatch;
    };

    QivletAgent(const QString& socketPath, Services services, QObject* parent = nullptr);
    explicit QivletAgent(const QString& socketPath);
    ~QivletAgent() override;

    // Extra sink of every log message (the entry point's standard-output lines).
    std::function<void(const QString&)> onLog;
    void emitLog(const QString& message);

    // Listens on the socket path and starts the watchdog; false after a logged
    // refusal or failure.
    bool startSocketListener();
    // After a refusal: whether it was for a path another holds (see AgentExitStatus).
    bool socketTaken() const { return m_socketTaken; }

    // One parsed request; `reply` is called once for a command, never for a
    // bare light state. `connection` is the one it came on, when there is one.
    void handleRequest(const DaemonRequest& request, DaemonCommandHandler::Reply reply,
                       const std::shared_ptr<DaemonClientConnection>& connection = {});

    // The operations the commands and the watchdog use. A light state that names no
    // session also tells whether a tool works (ToolWork), which the live-state file
    // records whether or not the keyboard is there to show it.
    void sendState(quint8 state);
    // One hook event of a tool's session: the keyboard shows what the sessions do
    // together (ToolSessions::light(), else the event's own light state), and the
    // live-state file lists the sessions at work. While a session works or waits, the
    // transcript its event names (the path in `transcript`) is followed
    // (SessionTranscripts): the user's interrupt recorded there ends its turn as a
    // Stop does, a call let run at the tool's dialog ends its wait. When the process
    // that ran the event's hook (`runner`) is the tool itself, it is watched
    // (ToolProcesses): its end ends the sessions it ran as their SessionEnd does.
    void noteSessionEvent(const ToolSessions::Event& event, const QString& transcript = {},
                          const std::optional<ProcessStat>& runner = std::nullopt);
    // That session's open permission request was answered by its hook.
    void sessionAnswered(const QString& tool, const QString& session);
    void querySwitchState(std::chrono::milliseconds timeout, AgentKeyboardLink::StatusCompletion completion);
    void scheduleStateReset(quint8 state, std::chrono::milliseconds delay, const QString& reason);
    void setSwitchOverride(std::optional<quint8> value);
    void armWatchdog() { m_watchdog.arm(); }

    QString socketPath() const { return m_socketPath; }
    std::optional<quint8> userSwitchOverride() const { return m_userSwitchOverride; }
    std::optional<quint8> cachedSwitchState() const;
    std::optional<quint8> cachedLightMode() const;
    // The override when set, else the cached lever.
    std::optional<quint8> effectiveLever() const;
    quint8 lastSentState() const { return m_lastSentState; }
    // A session at work or waiting, or work reported without a session.
    bool isToolWorking() const { return !m_sessions.isEmpty() || m_toolWork.isWorking(); }
    const ToolSessions& sessions() const { return m_sessions; }
    bool isResetPending() const { return m_pendingReset.isActive(); }
    LightStateWatchdog& watchdog() { return m_watchdog; }
    LiveStateWriter& liveState() { return m_liveState; }
    AgentKeyboardLink& link() { return *m_link; }
    DaemonKeyboardHandOver& keyboardHandOver() { return m_keyboardHandOver; }
    DaemonToolKeysWrite& toolKeys() { return m_toolKeys; }
    const SessionTranscripts& transcripts() const { return m_transcripts; }
    const ToolProcesses& toolProcesses() const { return m_processes; }

    static quint8 clampToByte(qint64 value);
    // The light of a tool about to run (a hook's PreToolUse).
    static constexpr quint8 kToolRunsState = 3;
    // The light of a session's end.
    static constexpr quint8 kSessionEndState = 8;

private:
    void onStatusFrame(const AgentDeviceStatus& status);
    // Writes a light state to the keyboard and the live-state file, with the work.
    void showLight(quint8 state);
    void applySessionLimits();
    // The session's turn was interrupted, as its transcript records.
    void restInterrupted(const QString& tool, const QString& session);
    void noteSession(const ToolSessions::Event& event);
    // Those sessions' tool's process has ended (or was gone when its hook's event came).
    void toolExited(qint64 pid, const QList<ToolProcesses::Session>& sessions);
    // Follows and watches no more what the sessions kept no longer need.
    void forgetEnded();
    void armSessionTimer();
    QJsonArray sessionList() const;

    const QString m_socketPath;
    Scheduler& m_scheduler;
    UserDefaults& m_defaults;
    std::unique_ptr<AgentKeyboardLink> m_link;
    DaemonKeyboardHandOver m_keyboardHandOver;
    LiveStateWriter m_liveState;
    DaemonPresence m_presence;
    LightStateWatchdog m_watchdog;
    DaemonCommandHandler m_commands;
    DaemonToolKeysWrite m_toolKeys;
    ScopedTimer m_pendingReset;
    std::unique_ptr<DaemonSocketServer> m_server;
    std::optional<quint8> m_userSwitchOverride;
    quint8 m_lastSentState = 0;
    ToolWork m_toolWork;
    ToolSessions m_sessions;
    SessionTranscripts m_transcripts;
    ToolProcesses m_processes;
    bool m_unwatchedTold = false;
    ScopedTimer m_sessionTimer;
    std::optional<DaemonSystemLog> m_systemLog;
    bool m_socketTaken = false;
};
