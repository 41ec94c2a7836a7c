#include "platform/BleTransport.h"

#include "foundation/Paths.h"
#include "foundation/Scheduler.h"
#include "platform/SimulatedBleTransport.h"

#include <QDir>

#include <unistd.h>

std::unique_ptr<BleTransport> BleTransport::fromEnvironment(const QProcessEnvironment& environment,
                                                            Scheduler& scheduler)
{
    const QString choice = environment.value(QStringLiteral("QIVLET_KEYBOARD"));
    if (choice == QLatin1String("simulator"))
        return std::make_unique<SimulatedBleTransport>(scheduler);
    // Until the system's Bluetooth backend is in: a central without an adapter.
    auto none = std::make_unique<SimulatedBleTransport>(scheduler);
    none->removeKeyboard(&none->keyboard());
    none->setAdapterState(BleCentral::State::Unsupported);
    return none;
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
    return QStringLiteral("/tmp/qivlet-keyboard-sim-%1.sock").arg(::getuid());
}
