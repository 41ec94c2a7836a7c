#pragma once

#include "platform/BleTransport.h"

#include <QString>

class Scheduler;

// Bluetooth LE through the standalone simulated keyboard (qivlet-keyboard-sim) on a
// Unix socket. Each central is one client of the simulator; the application and
// the daemon may share it.
class SocketBleTransport final : public BleTransport {
public:
    SocketBleTransport(QString socketPath, Scheduler& scheduler);

    Authorization authorization() const override { return Authorization::AllowedAlways; }
    std::unique_ptr<BleCentral> createCentral() override;
    QString description() const override { return QStringLiteral("simulator:") + m_path; }

    QString socketPath() const { return m_path; }

private:
    QString m_path;
    Scheduler& m_scheduler;
};
