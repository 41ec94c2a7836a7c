#pragma once

#include "agent/AgentCommandWaiters.h"
#include "agent/AgentKeyboardLink.h"
#include "foundation/Scheduler.h"
#include "platform/BleCentral.h"
#include "platform/BleCharacteristic.h"
#include "platform/BlePeripheral.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <set>
#include <vector>

class BleTransport;
struct BleGattService;

// The daemon's own Bluetooth LE link to the keyboard, on a platform transport.
// It connects the keyboard it knew last in this process, else one the system
// already holds, else scans for one by name; subscribes to its notify channel,
// writes the light-state and status-query frames to its command channel, reads
// status frames, and reconnects 2 s after a disconnect (unless released). A connection attempt
// that fails, or is not ready within kConnectTimeout, is dropped and retried
// the same way, so the link never stays "connecting" for good. No attempt starts
// before the connection cancelled last has reported its end, so that end never
// reaches the attempt after it.
class BleAgentKeyboardLink final : public AgentKeyboardLink {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kReconnectDelay{2000};
    static constexpr std::chrono::milliseconds kConnectTimeout{10000};

    // The transport must outlive the link.
    BleAgentKeyboardLink(BleTransport& transport, Scheduler& scheduler, QObject* parent = nullptr);
    ~BleAgentKeyboardLink() override;

    void start() override;
    bool isConnected() const override { return m_peripheral && m_commandChar; }
    void writeLightState(quint8 state) override;
    void requestStatus(std::chrono::milliseconds timeout, StatusCompletion completion) override;
    std::optional<AgentDeviceStatus> lastStatus() const override { return m_lastStatus; }
    void release() override;
    void hold() override;
    bool isReleased() const override { return m_released; }
    QString identifier() const override { return isConnected() ? m_lastIdentifier : QString(); }
    void writeCommand(const QByteArray& frame, std::chrono::milliseconds timeout, CommandCompletion completion) override;

    // Identifier of the keyboard connected last in this process, if any.
    QString lastIdentifier() const { return m_lastIdentifier; }

    // A keyboard's name: it begins with "Qivlet" or "nimbo code", in any case.
    static bool nameMatches(const QString& name);

private:
    void connectAutomatically();
    void connectTo(BlePeripheral* peripheral);
    void follow(BlePeripheral* peripheral);
    void onStateChanged(BleCentral::State state);
    void onDiscovered(BlePeripheral* peripheral, const BleAdvertisement& advertisement);
    void onConnected(BlePeripheral* peripheral);
    void onConnectFailed(BlePeripheral* peripheral, const QString& error);
    void onDisconnected(BlePeripheral* peripheral);
    void onAttemptTimedOut();
    void onServicesDiscovered(BlePeripheral* peripheral);
    void onCharacteristicsDiscovered(BlePeripheral* peripheral, const BleGattService& service);
    void onValueUpdated(BlePeripheral* peripheral, const BleCharacteristic& characteristic, const QByteArray& value);
    // Drops the peripheral and what belongs to its connection, answers every
    // waiting request with none, and connects again after kReconnectDelay.
    void dropAndReconnect(const QString& reason);
    // Forgets the peripheral and its connection; answers waiting requests with none.
    void drop();
    // Cancels the peripheral's connection and awaits its end before the next attempt.
    void cancel(BlePeripheral* peripheral);
    void write(const QByteArray& frame);
    void answerAll(const std::optional<AgentDeviceStatus>& status);
    void log(const QString& text) { emit message(text); }

    BleTransport& m_transport;
    Scheduler& m_scheduler;
    std::unique_ptr<BleCentral> m_central;
    QPointer<BlePeripheral> m_peripheral;
    std::optional<BleCharacteristic> m_commandChar;
    std::optional<BleCharacteristic> m_notifyChar;
    QString m_lastIdentifier;
    std::optional<AgentDeviceStatus> m_lastStatus;
    std::vector<StatusCompletion> m_waiters;
    std::set<Scheduler::TimerId> m_statusTimeouts;
    AgentCommandWaiters m_commands;
    ScopedTimer m_reconnect;
    ScopedTimer m_attemptTimeout;
    QList<QPointer<BlePeripheral>> m_followed;
    QPointer<BlePeripheral> m_ending;  // cancelled, its end not yet reported
    bool m_connectWhenEnded = false;
    bool m_released = false;
};
