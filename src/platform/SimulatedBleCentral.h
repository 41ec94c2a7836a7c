/*
 * Declares the simulated central, which pairs each keyboard of the transport with a peripheral and
 * delivers its signals through a queue. The transport is held by reference and must outlive it.
 */
#pragma once

#include "platform/BleCentral.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <deque>
#include <functional>

class SimulatedBlePeripheral;
class SimulatedBleTransport;
class SimulatedKeyboard;

// The central of SimulatedBleTransport.
class SimulatedBleCentral final : public BleCentral {
    Q_OBJECT
public:
    explicit SimulatedBleCentral(SimulatedBleTransport& transport);
    ~SimulatedBleCentral() override;

    State state() const override { return m_state; }
    void startScan(const QList<QBluetoothUuid>& services) override;
    void stopScan() override;
    bool isScanning() const override { return m_scanning; }
    QList<BlePeripheral*> retrievePeripherals(const QStringList& identifiers) override;
    QList<BlePeripheral*> retrieveConnectedPeripherals(const QList<QBluetoothUuid>& services) override;
    void connectPeripheral(BlePeripheral* peripheral) override;
    void cancelPeripheralConnection(BlePeripheral* peripheral) override;

    // Runs `event` after the transport's latency, after every event posted before it.
    void post(std::function<void()> event);

private:
    SimulatedBlePeripheral* peripheralFor(SimulatedKeyboard* keyboard);
    SimulatedBlePeripheral* own(BlePeripheral* peripheral) const;
    void watch(SimulatedKeyboard* keyboard);
    void onStateChanged(State state);
    void reportScanResults();
    void completePendingConnects();
    void runNext();

    SimulatedBleTransport& m_transport;
    State m_state;
    bool m_scanning = false;
    QList<QBluetoothUuid> m_scanFilter;
    // Keyboards already reported in the current scan, compared by address only and dropped when
    // destroyed.
    QList<SimulatedKeyboard*> m_reported;
    // Entries stay until the keyboard is destroyed, so callers get the same peripheral each time.
    QHash<SimulatedKeyboard*, SimulatedBlePeripheral*> m_peripherals;
    // Requests waiting for a reachable keyboard; an entry turns null if its peripheral is deleted.
    QList<QPointer<SimulatedBlePeripheral>> m_pendingConnects;
    // Each post() adds one event and one timer, and each timer takes one event.
    std::deque<std::function<void()>> m_queue;
};
