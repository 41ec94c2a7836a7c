#pragma once

#include "foundation/Scheduler.h"
#include "keyboard/LiveStateFileValues.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QivletBLEManager;

// What the agent daemon reports of the keyboard through its live-state file, read
// every 0.5 s, and the lever the studio shows after a flip until it is confirmed.
// The keyboard link owns one (QivletBLEManager::liveState()); it polls for the
// link's whole life, whoever holds the keyboard. A value changes (and signals) only
// when a poll finds another one. In QML the optional values are undefined while
// there is none.
class QivletLiveState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The live state belongs to the keyboard link.")
    Q_PROPERTY(QVariant liveIDEStateValue READ liveIDEStateValueVariant NOTIFY liveIDEStateValueChanged)
    Q_PROPERTY(QVariant agentLightMode READ agentLightModeVariant NOTIFY agentLightModeChanged)
    Q_PROPERTY(QVariant agentSwitchState READ agentSwitchStateVariant NOTIFY agentSwitchStateChanged)
    Q_PROPERTY(QVariant agentWorkMode READ agentWorkModeVariant NOTIFY agentWorkModeChanged)
    Q_PROPERTY(bool agentWorking READ agentWorking NOTIFY agentWorkingChanged)
    Q_PROPERTY(QVariant optimisticSwitchOverride READ optimisticSwitchOverrideVariant
                   WRITE setOptimisticSwitchOverrideVariant NOTIFY optimisticSwitchOverrideChanged)
    Q_PROPERTY(QVariant effectiveSwitchState READ effectiveSwitchStateVariant NOTIFY effectiveSwitchStateChanged)
    Q_PROPERTY(int liveKeyboardSwitchState READ liveKeyboardSwitchState NOTIFY liveKeyboardSwitchStateChanged)
public:
    static constexpr std::chrono::milliseconds pollInterval{500};
    // Where the effective lever comes from.
    enum class LeverSource { none, keyboard, daemon };

    // Starts polling `path` (one interval from now; no immediate poll).
    QivletLiveState(QivletBLEManager& link, Scheduler& scheduler, QString path, QObject* parent = nullptr);
    // The daemon's file in the user's home.
    QivletLiveState(QivletBLEManager& link, Scheduler& scheduler, QObject* parent = nullptr);

    // From the file, each only while fresh and within its range.
    std::optional<int> liveIDEStateValue() const { return m_values.liveIDEStateValue; }
    std::optional<int> agentLightMode() const { return m_values.agentLightMode; }
    std::optional<int> agentSwitchState() const { return m_values.agentSwitchState; }
    std::optional<int> agentWorkMode() const { return m_values.agentWorkMode; }
    // An AI tool is at work as its hooks tell the daemon (not merely: the daemon runs).
    bool agentWorking() const { return m_values.agentWorking; }
    // The sessions at work as the daemon lists them (LiveStateFileValues::agentSessions).
    const std::optional<QList<LiveStateFileValues::Session>>& agentSessions() const { return m_values.agentSessions; }

    // Set by the studio's lever flip; cleared only by a poll that sees the daemon's
    // lever, or the lever of the application's own keyboard connection, at its value.
    std::optional<int> optimisticSwitchOverride() const { return m_override; }
    void setOptimisticSwitchOverride(std::optional<int> value);

    // The one lever that counts: the keyboard's while the application holds the
    // connection and its status frames arrive, else the daemon's. Nothing while
    // neither is known.
    std::optional<int> effectiveSwitchState() const { return m_effective; }
    // Changes (and signals) also when the value stays: a value of another source is no move.
    LeverSource effectiveSwitchSource() const { return m_source; }
    // The lever the studio shows: the override, else the effective lever, else 1 (manual).
    int liveKeyboardSwitchState() const { return m_override.value_or(m_effective.value_or(1)); }
    // The application's connection has delivered a status frame (its lever is real).
    bool keyboardLeverKnown() const;

    // Restarts the periodic poll.
    void startIDEStatePolling();
    // One poll now (the studio asks for one 200 ms after a flip).
    Q_INVOKABLE void pollIDEStateFile();
    void clearOptimisticSwitchOverrideIfMatched();

    QString path() const { return m_path; }

signals:
    void liveIDEStateValueChanged();
    void agentLightModeChanged();
    void agentSwitchStateChanged();
    void agentWorkModeChanged();
    void agentWorkingChanged();
    void agentSessionsChanged();
    void optimisticSwitchOverrideChanged();
    void effectiveSwitchStateChanged();
    void effectiveSwitchSourceChanged();
    void liveKeyboardSwitchStateChanged();

private:
    static QVariant variant(const std::optional<int>& value) { return value ? QVariant(*value) : QVariant(); }
    QVariant liveIDEStateValueVariant() const { return variant(liveIDEStateValue()); }
    QVariant agentLightModeVariant() const { return variant(agentLightMode()); }
    QVariant agentSwitchStateVariant() const { return variant(agentSwitchState()); }
    QVariant agentWorkModeVariant() const { return variant(agentWorkMode()); }
    QVariant optimisticSwitchOverrideVariant() const { return variant(m_override); }
    void setOptimisticSwitchOverrideVariant(const QVariant& value);
    QVariant effectiveSwitchStateVariant() const { return variant(m_effective); }

    void publish(std::optional<int>& field, std::optional<int> value, void (QivletLiveState::*changed)());
    // Re-derives the effective and shown lever after any of their inputs moved.
    void updateLever();

    QivletBLEManager& m_link;
    Scheduler& m_scheduler;
    QString m_path;
    // Asked whether a daemon answers when the file has no presence lock beside it.
    QString m_daemonSocket;
    ScopedTimer m_pollTimer;
    LiveStateFileValues m_values;
    std::optional<int> m_override;
    std::optional<int> m_effective;
    LeverSource m_source = LeverSource::none;
    int m_shown = 1;
    bool m_frameSinceConnect = false;
};
