#pragma once

#include "platform/BleCentral.h"
#include "platform/BleTransport.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>

class Scheduler;
class SimulatedKeyboard;

// Bluetooth LE in process: centrals that reach simulated keyboards. Every event
// is delivered through the scheduler after `latency` (none by default), in the
// order it happened, so tests on a ManualScheduler decide when things arrive.
class SimulatedBleTransport final : public QObject, public BleTransport {
    Q_OBJECT
public:
    explicit SimulatedBleTransport(Scheduler& scheduler, QObject* parent = nullptr);
    ~SimulatedBleTransport() override;

    // The keyboard made with the transport, in range from the start.
    SimulatedKeyboard& keyboard() { return *m_keyboard; }
    // A further device in range (not owned; it must outlive the transport's centrals
    // or be removed first).
    void addKeyboard(SimulatedKeyboard* keyboard);
    void removeKeyboard(SimulatedKeyboard* keyboard);
    QList<SimulatedKeyboard*> keyboards() const;

    Authorization authorization() const override { return m_authorization; }
    void setAuthorization(Authorization authorization);
    // The host adapter's power as every central of this transport reports it.
    BleCentral::State adapterState() const { return m_adapterState; }
    void setAdapterState(BleCentral::State state);
    // Connect requests fail with this error while it is not empty.
    QString connectFailure() const { return m_connectFailure; }
    void setConnectFailure(const QString& error) { m_connectFailure = error; }
    std::chrono::milliseconds latency() const { return m_latency; }
    void setLatency(std::chrono::milliseconds latency) { m_latency = latency; }

    std::unique_ptr<BleCentral> createCentral() override;
    QString description() const override { return QStringLiteral("simulator"); }
    Scheduler& scheduler() const { return m_scheduler; }

    // What a central reports: Unauthorized when use is refused, else the adapter's state.
    BleCentral::State centralState() const;

signals:
    void centralStateChanged(BleCentral::State state);
    void keyboardsChanged();

private:
    Scheduler& m_scheduler;
    SimulatedKeyboard* m_keyboard;
    QList<QPointer<SimulatedKeyboard>> m_keyboards;
    Authorization m_authorization = Authorization::AllowedAlways;
    BleCentral::State m_adapterState = BleCentral::State::PoweredOn;
    QString m_connectFailure;
    std::chrono::milliseconds m_latency{0};
};
