/*
 * Copies the current values of the keyboard link, the voice services and the agents into the
 * island state. attach ties the sources' signals to handlers without arguments, which run on a
 * later turn of the event loop, read what they need at that moment and write it to the state.
 * syncAgentStatus derives its result from values already in the state, so a handler has to write
 * its own values before calling it. The static functions hold the mapping rules and use no member.
 */
#include "app/island/NimboBarBridge.h"

#include "agentmanager/AgentManager.h"
#include "app/island/NimboBarKeyPadBinding.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarIslandAppearanceSettings.h"
#include "island/NimboBarState.h"
#include "keyboard/IDEState.h"
#include "keyboard/QivletBLEManager.h"
#include "keyboard/QivletLiveState.h"
#include "studio/QivletModeNameStore.h"
#include "studio/QivletModeNames.h"
#include "studio/QivletStudioStore.h"
#include "studio/StudioSpeechService.h"
#include "studio/StudioVoiceRelay.h"

#include <algorithm>

// The centre is kept as a reference, so it must outlive the bridge.
NimboBarBridge::NimboBarBridge(NotificationCenter* notifications, QObject* parent)
    : QObject(parent)
    , m_state(std::make_unique<NimboBarState>())
    , m_notifications(notifications ? *notifications : NotificationCenter::defaultCenter())
{
}

// Defined here because the header only forward-declares NimboBarState, and its unique_ptr needs
// the full type to delete it. Members go in reverse order, so the subscriptions end before the
// state they write to is destroyed.
NimboBarBridge::~NimboBarBridge() = default;

void NimboBarBridge::attach(QivletBLEManager& bleManager, StudioVoiceRelay& voiceRelay,
                            StudioSpeechService& nativeSpeech, std::function<void()> onOpenMainWindow,
                            AgentManager* agents)
{
    // Set before anything is connected, since the handlers read the sources through these members.
    // They are guarded pointers: a source destroyed later reads as null, which the handlers test
    // for.
    m_bleManager = &bleManager;
    m_agents = agents;
    m_voiceRelay = &voiceRelay;
    m_speech = &nativeSpeech;
    m_state->onOpenMainWindow = std::move(onOpenMainWindow);

    // Dropping the earlier context ends its connections and its deliveries still waiting.
    m_subscriptions = std::make_unique<QObject>();
    QObject* const context = m_subscriptions.get();
    // The signal's arguments are dropped and the handler reads the value when it runs. Two changes
    // within one turn therefore run it twice, both times with the latest value. The queued
    // connection also lets the emitter finish its own updates first.
    const auto follow = [this, context](auto* source, auto signal, void (NimboBarBridge::*handler)()) {
        connect(source, signal, context, [this, handler] { (this->*handler)(); }, Qt::QueuedConnection);
    };
    QivletLiveState* const live = bleManager.liveState();

    // The connection is followed again further down, because the lever and the bound keys are
    // chosen by it as well and each handler writes only its own part of the state.
    follow(&bleManager, &QivletBLEManager::isConnectedChanged, &NimboBarBridge::connectionChanged);
    if (agents)
        follow(agents, &AgentManager::keyboardHolderChanged, &NimboBarBridge::otherHolderChanged);
    follow(&bleManager, &QivletBLEManager::batteryLevelChanged, &NimboBarBridge::batteryChanged);
    follow(&bleManager, &QivletBLEManager::deviceNameChanged, &NimboBarBridge::deviceNameChanged);
    follow(&bleManager, &QivletBLEManager::isConnectedChanged, &NimboBarBridge::leverChanged);
    follow(&bleManager, &QivletBLEManager::switchStateChanged, &NimboBarBridge::leverChanged);
    follow(live, &QivletLiveState::agentSwitchStateChanged, &NimboBarBridge::leverChanged);
    follow(&voiceRelay, &StudioVoiceRelay::isListeningChanged, &NimboBarBridge::listeningChanged);
    follow(&nativeSpeech, &StudioSpeechService::isRecordingChanged, &NimboBarBridge::recordingChanged);
    follow(&nativeSpeech, &StudioSpeechService::isLongPressRecordingChanged, &NimboBarBridge::recordingChanged);
    follow(&bleManager, &QivletBLEManager::workModeChanged, &NimboBarBridge::agentWorkChanged);
    follow(live, &QivletLiveState::agentWorkingChanged, &NimboBarBridge::agentWorkChanged);
    follow(live, &QivletLiveState::agentSessionsChanged, &NimboBarBridge::agentWorkChanged);
    follow(&bleManager, &QivletBLEManager::isConnectedChanged, &NimboBarBridge::agentWorkChanged);
    follow(&bleManager, &QivletBLEManager::workModeChanged, &NimboBarBridge::boundKeysChanged);
    follow(&bleManager, &QivletBLEManager::isConnectedChanged, &NimboBarBridge::boundKeysChanged);
    follow(live, &QivletLiveState::agentWorkModeChanged, &NimboBarBridge::boundKeysChanged);
    // The key has to be checked when the signal arrives, so this connection takes the argument and
    // then goes through later() to get the same deferred delivery as the others.
    connect(&bleManager.defaults(), &UserDefaults::changed, context, [this](const QString& key) {
        if (key == QivletStudioStore::kSyncRecordKey)
            later(&NimboBarBridge::boundKeysChanged);
    });
    follow(live, &QivletLiveState::liveIDEStateValueChanged, &NimboBarBridge::agentWorkChanged);
    for (const char* name : {NimboBarIslandAppearanceSettings::appearanceDidChangeNotification,
                             appearanceApplyRequestedNotification})
        m_notifications.observe(QString::fromLatin1(name), context,
                                [this](const QVariantMap&) { later(&NimboBarBridge::syncAppearance); });

    // These two run at once on what is known now. The agent status is computed from what the state
    // still holds, and is computed again when the agentWorkChanged posted below has written the
    // link's values.
    syncAppearance();
    syncAgentStatus();
    // The sources' current values, as each would deliver them on subscribing.
    for (const auto handler : {&NimboBarBridge::connectionChanged, &NimboBarBridge::otherHolderChanged,
                               &NimboBarBridge::batteryChanged,
                               &NimboBarBridge::deviceNameChanged, &NimboBarBridge::leverChanged,
                               &NimboBarBridge::listeningChanged, &NimboBarBridge::recordingChanged,
                               &NimboBarBridge::agentWorkChanged, &NimboBarBridge::boundKeysChanged})
        later(handler);
}

void NimboBarBridge::later(void (NimboBarBridge::*handler)())
{
    // Posted to the context and not to the bridge itself, so that replacing the context discards
    // the call. It needs the context that attach creates.
    QMetaObject::invokeMethod(m_subscriptions.get(), [this, handler] { (this->*handler)(); }, Qt::QueuedConnection);
}

void NimboBarBridge::connectionChanged()
{
    if (!m_bleManager)
        return;
    m_state->setKeyboardConnected(m_bleManager->isConnected());
    syncAppearance();
}

void NimboBarBridge::otherHolderChanged()
{
    // Starts from none and is written in every case, so attaching without agents clears a holder
    // left by an earlier attach. This application's own hold also stays none, as it is not another
    // holder.
    NimboBarOtherHolder other = NimboBarOtherHolder::none;
    if (m_agents) {
        switch (m_agents->keyboardHolder()) {
        case KeyboardHolder::agentDaemon: other = NimboBarOtherHolder::agent; break;
        case KeyboardHolder::anotherCopy: other = NimboBarOtherHolder::otherWindow; break;
        case KeyboardHolder::qivletStudio:
        case KeyboardHolder::nobody: break;
        }
    }
    m_state->setKeyboardOtherHolder(other);
}

void NimboBarBridge::batteryChanged()
{
    if (m_bleManager)
        m_state->setBatteryLevel(m_bleManager->batteryLevel());
}

void NimboBarBridge::deviceNameChanged()
{
    if (m_bleManager)
        m_state->setDeviceName(m_bleManager->knownDeviceName());
}

void NimboBarBridge::leverChanged()
{
    if (!m_bleManager)
        return;
    const Lever value =
        lever(m_bleManager->liveState()->agentSwitchState(), m_bleManager->isConnected(), m_bleManager->switchState());
    m_state->setLeverKnown(value.known);
    m_state->setLeverIsAuto(value.isAuto);
}

void NimboBarBridge::listeningChanged()
{
    if (!m_voiceRelay)
        return;
    m_state->setVoiceListening(m_voiceRelay->isListening());
    syncAppearance();
    syncAgentStatus();
}

void NimboBarBridge::recordingChanged()
{
    if (!m_speech)
        return;
    // Both kinds of recording become one flag. It is written before syncAgentStatus, which reads
    // it back from the state.
    m_state->setVoiceRecording(m_speech->isRecording() || m_speech->isLongPressRecording());
    syncAppearance();
    syncAgentStatus();
}

bool NimboBarBridge::working() const { return m_bleManager && m_bleManager->liveState()->agentWorking(); }

// No value stands for a link that is gone as well as for a daemon that lists no sessions; an empty
// list means sessions are listed and none is at work.
std::optional<QList<LiveStateFileValues::Session>> NimboBarBridge::sessions() const
{
    return m_bleManager ? m_bleManager->liveState()->agentSessions() : std::nullopt;
}

void NimboBarBridge::agentWorkChanged()
{
    // The work mode and the connection only trigger the handler. The work and the
    // light state come from one read of the daemon's file and are written together,
    // so that neither is seen with the other's old value.
    const bool work = working();
    m_state->setAgentRunning(work);
    m_state->setCompactSessionCount(sessionCount(sessions()));
    if (m_bleManager)
        m_state->setLiveIDEStateValue(islandLightState(m_bleManager->liveState()->liveIDEStateValue(), work));
    // Both calls come after the writes above: syncAgentStatus reads the running flag and the light
    // state back from the state, and would otherwise show the previous ones.
    syncAppearance();
    syncAgentStatus();
}

void NimboBarBridge::boundKeysChanged()
{
    if (!m_bleManager)
        return;
    const QivletModeSlot mode = NimboBarKeyPadBinding::currentMode(
        m_bleManager->isConnected(), m_bleManager->workMode(), m_bleManager->liveState()->agentWorkMode());
    // The bindings are read from the stored defaults on each run, which is why attach watches the
    // sync record's key besides the signals that can change the mode.
    m_state->setKeyPadBoundKeys(NimboBarKeyPadBinding::storedBoundKeys(m_bleManager->defaults(), mode));
}

void NimboBarBridge::syncAppearance()
{
    if (!m_bleManager)
        return;
    const bool work = working();
    // Tool names are looked up only while work goes on. At rest, or when the working sessions are
    // not listed, the text is empty and the mode name takes its place. With sessions of "claude"
    // and "codex" at work the capsule shows "Claude Code + Codex".
    const QString tools = work ? toolNames(sessions().value_or(QList<LiveStateFileValues::Session>())) : QString();
    // The custom names are loaded afresh each time, so a renamed mode shows at the next sync.
    const QString primary = tools.isEmpty() ? modeName(m_bleManager->workMode(), QivletModeNameStore().load()) : tools;
    NimboBarIslandAppearanceSettings::sync(*m_state, work, primary);
}

void NimboBarBridge::syncAgentStatus()
{
    // The inputs come from the state and not from the sources, so the light state used here has
    // already passed through islandLightState.
    const AgentActivity activity =
        agentActivity(m_state->voiceRecording(), m_state->liveIDEStateValue(), m_state->agentRunning());
    m_state->setAgentStatus(activity.status);
    m_state->setAgentTaskTitle(activity.taskTitle);
    m_state->setAgentProgress(activity.progress);
}

NimboBarBridge::AgentActivity NimboBarBridge::agentActivity(bool voiceRecording, std::optional<qint64> liveIDEStateValue,
                                                            bool agentRunning)
{
    using Status = NimboBarAgentStatus;
    // Checked first, so recording hides whatever the agent does until it ends.
    if (voiceRecording)
        return {Status::listening, QStringLiteral("Voice input active"), 0};
    // Used both for an absent light state and for a number that is none: a running agent gives
    // thinking at 0.3, a resting one idle at 0.
    const AgentActivity fallback = agentRunning ? AgentActivity{Status::thinking, QStringLiteral("Agent is running"), 0.3}
                                                : AgentActivity{Status::idle, QString(), 0};
    if (!liveIDEStateValue)
        return fallback;
    // Clamped before narrowing to int, because a plain cast keeps only the low bits: 4294967301
    // would become 5, a real light state, where the clamp makes it 255.
    const auto state = IDEStates::fromRaw(int(std::clamp<qint64>(*liveIDEStateValue, 0, 255)));
    if (!state)
        return fallback;
    const AgentActivity analyzing{Status::thinking, QStringLiteral("Analyzing context"), 0.4};
    // The progress figures are fixed for each state and not measured. There is no default case, so
    // a compiler can point out a state added without a case here.
    switch (*state) {
    case IDEState::notification: return analyzing;
    case IDEState::permissionRequest: return {Status::approval, QStringLiteral("Waiting for your confirm"), 0};
    case IDEState::postToolUse: return analyzing;
    case IDEState::preToolUse: return {Status::coding, QStringLiteral("Generating changes"), 0.72};
    case IDEState::sessionStart: return {Status::searching, QStringLiteral("Scanning project"), 0.5};
    case IDEState::stop: return {Status::idle, QString(), 0};
    case IDEState::taskCompleted: return {Status::completed, QStringLiteral("Task finished"), 1.0};
    case IDEState::userPromptSubmit: return analyzing;
    case IDEState::sessionEnd: return {Status::idle, QString(), 0};
    }
    return fallback;
}

std::optional<qint64> NimboBarBridge::islandLightState(std::optional<int> liveIDEStateValue, bool working)
{
    if (!liveIDEStateValue)
        return std::nullopt;
    if (!working) {
        // A negative value is looked up as 0, matching the clamp in agentActivity, but the value
        // handed back at the end is the original one.
        const auto state = IDEStates::fromRaw(std::max(*liveIDEStateValue, 0));
        // Without work, a state outside these three gives no value, and agentActivity then falls
        // back to idle. A number that is no light state passes through unchanged and meets the
        // same fallback there.
        if (state && *state != IDEState::stop && *state != IDEState::taskCompleted && *state != IDEState::sessionEnd)
            return std::nullopt;
    }
    return *liveIDEStateValue;
}

NimboBarBridge::Lever NimboBarBridge::lever(std::optional<int> agentSwitchState, bool connected, int switchState)
{
    // The agent's value wins even while the keyboard is connected: agent 1 and keyboard 0 give a
    // known lever that is not automatic. It also counts with no keyboard connected.
    if (agentSwitchState)
        return {true, *agentSwitchState == 0};
    if (connected)
        return {true, switchState == 0};
    // With an unknown lever isAuto is only a filler, so known has to be checked before it is used.
    return {false, false};
}

QString NimboBarBridge::modeName(int workMode, const QMap<int, QString>& customNames)
{
    const QivletModeSlot slot = QivletModeSlots::fromRaw(workMode).value_or(QivletModeSlot::mode0);
    return QivletModeNames::displayName(slot, customNames);
}

QString NimboBarBridge::toolNames(const QList<LiveStateFileValues::Session>& sessions)
{
    static const QMap<QString, QString> names{{QStringLiteral("claude"), QStringLiteral("Claude Code")},
                                              {QStringLiteral("codex"), QStringLiteral("Codex")},
                                              {QStringLiteral("cursor"), QStringLiteral("Cursor")},
                                              {QStringLiteral("kimi"), QStringLiteral("Kimi")}};
    QStringList named;
    for (const LiveStateFileValues::Session& session : sessions) {
        // The lookup is exact and case-sensitive; a tool not in the table keeps its own name.
        const QString name = names.value(session.tool, session.tool);
        // Compared by shown name, not by session, so "claude", "codex", "claude" gives "Claude
        // Code + Codex". The first appearance in the list sets the order.
        if (!named.contains(name))
            named.append(name);
    }
    // No sessions give an empty string, which syncAppearance takes as the sign to show the mode
    // name.
    return named.join(QStringLiteral(" + "));
}

std::optional<qint64> NimboBarBridge::sessionCount(const std::optional<QList<LiveStateFileValues::Session>>& sessions)
{
    return sessions ? std::optional<qint64>(sessions->size()) : std::nullopt;
}
