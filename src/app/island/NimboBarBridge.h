#pragma once

#include "island/NimboBarAgentStatus.h"
#include "keyboard/LiveStateFileValues.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AgentManager;
class NimboBarState;
class NotificationCenter;
class QivletBLEManager;
class StudioSpeechService;
class StudioVoiceRelay;

// Keeps the application's one island state in step with the keyboard link and who
// else holds the keyboard, the voice services, the AI tools' work, the stored
// island settings and the keys as the keyboard's current mode binds them, and turns the agents' live light state into the island's agent
// status, task title and progress.
//
// The island's "agent running" is an AI tool at work as its hooks report it
// through the daemon's live state (QivletLiveState::agentWorking), never the mere
// fact that the daemon runs: with no tool at work the island rests. While tools
// work, the capsule names them (not the keyboard's mode) and its session count is
// the number of their sessions at work.
//
// Every source hands its changes over on the next turn of the event loop; a handler
// then reads the sources' current values and writes them without comparing, so the
// state's observers hear every delivery. Nothing is reported or logged.
class NimboBarBridge : public QObject {
    Q_OBJECT
public:
    // The notification that an island settings page posts after a change, so that
    // the bridge applies the stored settings again.
    static constexpr const char* appearanceApplyRequestedNotification = "qivlet.island.appearanceApplyRequested";

    // What the agent status, title and progress show.
    struct AgentActivity {
        NimboBarAgentStatus status = NimboBarAgentStatus::idle;
        QString taskTitle;
        double progress = 0;
        bool operator==(const AgentActivity&) const = default;
    };
    struct Lever {
        bool known = false;
        bool isAuto = false;
        bool operator==(const Lever&) const = default;
    };

    // The centre of the settings notifications; null: the default centre.
    explicit NimboBarBridge(NotificationCenter* notifications = nullptr, QObject* parent = nullptr);
    ~NimboBarBridge() override;

    // The only island state of the application, with its own defaults until the
    // first attach.
    NimboBarState& state() const { return *m_state; }
    // The link of the last attach while it exists.
    QivletBLEManager* bleManager() const { return m_bleManager; }

    // Follows these sources from now on, in place of those of an earlier attach
    // (whose pending deliveries are dropped), and sets the state's open-main-window
    // action. The appearance and the agent status are applied at once; every value
    // of the link and the voice services follows on the next turn of the loop.
    // `agents` tells who else holds the keyboard (none: nobody else does).
    void attach(QivletBLEManager& bleManager, StudioVoiceRelay& voiceRelay, StudioSpeechService& nativeSpeech,
                std::function<void()> onOpenMainWindow, AgentManager* agents = nullptr);

    // Recording (either kind) shows listening; otherwise the live light state
    // (negative counts as 0, above 255 as 255), and when that is none of the nine,
    // or absent, a working agent thinks and a resting one waits.
    static AgentActivity agentActivity(bool voiceRecording, std::optional<qint64> liveIDEStateValue, bool agentRunning);
    // The live light state as the island takes it: while no tool works, only the
    // states of rest and of a finished task (5, 6, 8) and values that are no light
    // state; a state of work that no work backs (a tool opened, a reminder after
    // its Stop, one the daemon has not ended yet) counts as none.
    static std::optional<qint64> islandLightState(std::optional<int> liveIDEStateValue, bool working);
    // The daemon's lever while it reports one, else the keyboard's while connected,
    // else unknown. 0 is the automatic position.
    static Lever lever(std::optional<int> agentSwitchState, bool connected, int switchState);
    // The user's name of the work mode's slot when one is stored (an empty one
    // too), else the slot's built-in name; a work mode outside 0-3 is slot 0.
    static QString modeName(int workMode, const QMap<int, QString>& customNames);
    // The tools whose sessions work, each named once in the order they began
    // ("Claude Code", "Codex", "Cursor", "Kimi"; another by the name it gave),
    // joined by " + "; empty for none.
    static QString toolNames(const QList<LiveStateFileValues::Session>& sessions);
    // The capsule's session count: the sessions at work while the daemon lists them
    // (0 while none works), none from a daemon that lists none (nothing counts them).
    static std::optional<qint64> sessionCount(const std::optional<QList<LiveStateFileValues::Session>>& sessions);

private:
    // Posts `handler` to run on the next turn, unless a later attach comes first.
    void later(void (NimboBarBridge::*handler)());

    void connectionChanged();
    void otherHolderChanged();
    void batteryChanged();
    void deviceNameChanged();
    void leverChanged();
    void listeningChanged();
    void recordingChanged();
    void agentWorkChanged();
    // The key pad's keys as the keyboard's current mode binds them.
    void boundKeysChanged();

    void syncAppearance();
    void syncAgentStatus();

    bool working() const;
    std::optional<QList<LiveStateFileValues::Session>> sessions() const;

    std::unique_ptr<NimboBarState> m_state;
    NotificationCenter& m_notifications;
    QPointer<QivletBLEManager> m_bleManager;
    QPointer<StudioVoiceRelay> m_voiceRelay;
    QPointer<StudioSpeechService> m_speech;
    QPointer<AgentManager> m_agents;
    // The context of every subscription of the last attach; replaced by the next.
    std::unique_ptr<QObject> m_subscriptions;
};
