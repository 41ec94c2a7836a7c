/*
 * Merges two sources of the lever, the link's status frames and the polled file, into one
 * effective value and one shown value. Link signals, polls and override changes all end in
 * updateLever(), which derives both anew and signals only differences. The override lies over the
 * effective lever without altering it, and is dropped by a poll once either source reports the
 * same value.
 */
#include "keyboard/QivletLiveState.h"

#include "foundation/Paths.h"
#include "keyboard/QivletBLEManager.h"

QivletLiveState::QivletLiveState(QivletBLEManager& link, Scheduler& scheduler, QString path, QObject* parent)
    : QObject(parent), m_link(link), m_scheduler(scheduler), m_path(std::move(path)), m_daemonSocket(Paths::agentSocket()),
      m_pollTimer(scheduler)
{
    // Connecting and disconnecting both reset the flag, so a lever value left from an earlier
    // connection does not count until a new status frame arrives.
    connect(&link, &QivletBLEManager::isConnectedChanged, this, [this] {
        m_frameSinceConnect = false;
        updateLever();
    });
    connect(&link, &QivletBLEManager::deviceStatusReceived, this, [this] {
        m_frameSinceConnect = m_link.isConnected();
        updateLever();
    });
    connect(&link, &QivletBLEManager::switchStateChanged, this, &QivletLiveState::updateLever);
    startIDEStatePolling();
}

QivletLiveState::QivletLiveState(QivletBLEManager& link, Scheduler& scheduler, QObject* parent)
    : QivletLiveState(link, scheduler, Paths::liveStateFile(), parent)
{
}

bool QivletLiveState::keyboardLeverKnown() const { return m_link.isConnected() && m_frameSinceConnect; }

void QivletLiveState::setOptimisticSwitchOverride(std::optional<int> value)
{
    publish(m_override, value, &QivletLiveState::optimisticSwitchOverrideChanged);
    updateLever();
}

void QivletLiveState::setOptimisticSwitchOverrideVariant(const QVariant& value)
{
    // The ok flag tells a real 0, which sets the override, from a failed conversion, which also
    // yields 0 but clears it, as an undefined or null value does.
    bool ok = false;
    const int number = value.toInt(&ok);
    setOptimisticSwitchOverride(value.isValid() && !value.isNull() && ok ? std::optional<int>(number) : std::nullopt);
}

void QivletLiveState::startIDEStatePolling()
{
    m_pollTimer.startRepeating(pollInterval, [this] { pollIDEStateFile(); });
}

void QivletLiveState::pollIDEStateFile()
{
    // The fields are stored and announced one after another, so a listener of an early signal
    // still reads the previous poll's values of the later fields, and the effective lever of
    // before this poll.
    const LiveStateFileValues values = LiveStateFileValues::read(m_path, m_scheduler.clock().now(), m_daemonSocket);
    publish(m_values.liveIDEStateValue, values.liveIDEStateValue, &QivletLiveState::liveIDEStateValueChanged);
    publish(m_values.agentLightMode, values.agentLightMode, &QivletLiveState::agentLightModeChanged);
    publish(m_values.agentSwitchState, values.agentSwitchState, &QivletLiveState::agentSwitchStateChanged);
    publish(m_values.agentWorkMode, values.agentWorkMode, &QivletLiveState::agentWorkModeChanged);
    // The sessions are set before the work is announced, so that a listener of the
    // work reads the sessions of the same poll.
    const bool sessionsChanged = values.agentSessions != m_values.agentSessions;
    m_values.agentSessions = values.agentSessions;
    if (values.agentWorking != m_values.agentWorking) {
        m_values.agentWorking = values.agentWorking;
        emit agentWorkingChanged();
    }
    if (sessionsChanged)
        emit agentSessionsChanged();
    // An unreadable file confirms nothing.
    if (values.parsed)
        clearOptimisticSwitchOverrideIfMatched();
    // Runs after the override may have been dropped, so the shown lever passes straight to the
    // effective one. With override 0 confirmed by a 0 in the file, it stays 0 and no change of the
    // shown lever is signalled.
    updateLever();
}

void QivletLiveState::clearOptimisticSwitchOverrideIfMatched()
{
    if (!m_override)
        return;
    // An absent file value never matches, since the override is known to be set here.
    const bool byAgent = m_values.agentSwitchState == m_override;
    const bool byKeyboard = keyboardLeverKnown() && m_link.switchState() == *m_override;
    if (byAgent || byKeyboard)
        publish(m_override, std::nullopt, &QivletLiveState::optimisticSwitchOverrideChanged);
}

void QivletLiveState::publish(std::optional<int>& field, std::optional<int> value, void (QivletLiveState::*changed)())
{
    // The value is stored before the signal, so a listener reads the new one; an equal value stays
    // silent.
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

void QivletLiveState::updateLever()
{
    const bool byKeyboard = keyboardLeverKnown();
    // A known keyboard lever wins over the file: keyboard 1 and file 0 give 1 with source
    // keyboard.
    const std::optional<int> effective = byKeyboard ? std::optional<int>(m_link.switchState()) : m_values.agentSwitchState;
    const LeverSource source = !effective ? LeverSource::none : byKeyboard ? LeverSource::keyboard : LeverSource::daemon;
    // Both are set before either is announced, so a listener of one sees the other's new value too.
    const bool sourceChanged = source != m_source;
    m_source = source;
    publish(m_effective, effective, &QivletLiveState::effectiveSwitchStateChanged);
    if (sourceChanged)
        emit effectiveSwitchSourceChanged();
    const int shown = liveKeyboardSwitchState();
    // Compared with the last announced value, because an override can hide a move: with override
    // 0, an effective change from 1 to 2 still shows 0 and signals nothing.
    if (shown != m_shown) {
        m_shown = shown;
        emit liveKeyboardSwitchStateChanged();
    }
}
