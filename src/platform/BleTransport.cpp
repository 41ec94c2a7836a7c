/*
 * Chooses the Bluetooth backend from one environment value and gives the caller sole ownership of
 * it. The overload without arguments supplies the process environment and the standard scheduler
 * to the one that decides.
 */
#include "platform/BleTransport.h"

#include "foundation/Scheduler.h"
#include "platform/QtBleTransport.h"
#include "platform/SimulatedBleTransport.h"
#include "platform/SocketBleTransport.h"

#include <QDir>

#include <unistd.h>

std::unique_ptr<BleTransport> BleTransport::fromEnvironment(const QProcessEnvironment& environment,
                                                            Scheduler& scheduler)
{
    const QString choice = environment.value(QStringLiteral("QIVLET_KEYBOARD"));
    if (choice == QLatin1String("simulator"))
        return std::make_unique<SimulatedBleTransport>(scheduler);
    const QLatin1String socketPrefix("simulator:");
    // The exact word is handled above, so the colon marks the socket variant:
    // "simulator:/tmp/a.sock" gives "/tmp/a.sock", while "simulatorx" falls through to the
    // system's Bluetooth.
    if (choice.startsWith(socketPrefix)) {
        const QString path = choice.mid(socketPrefix.size());
        return std::make_unique<SocketBleTransport>(path.isEmpty() ? defaultSimulatorSocket() : path, scheduler);
    }
    return std::make_unique<QtBleTransport>();
}

std::unique_ptr<BleTransport> BleTransport::fromEnvironment()
{
    return fromEnvironment(QProcessEnvironment::systemEnvironment(), Scheduler::standard());
}

QString BleTransport::defaultSimulatorSocket()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(QStringLiteral("qivlet-keyboard-sim.sock"));
    // The user id keeps the sockets of different users apart in the shared folder.
    return QStringLiteral("/tmp/qivlet-keyboard-sim-%1.sock").arg(::getuid());
}
