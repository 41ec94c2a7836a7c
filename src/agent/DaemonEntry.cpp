#include "agent/AgentEntry.h"
#include "agent/BleAgentKeyboardLink.h"
#include "agent/DaemonLogStamp.h"
#include "agent/DaemonOptions.h"
#include "agent/QivletAgent.h"
#include "foundation/AgentExitStatus.h"
#include "foundation/PathsMigration.h"
#include "foundation/Scheduler.h"
#include "foundation/TerminationSignals.h"
#include "platform/BleTransport.h"
#include "platform/KeyboardClaim.h"

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <cstdio>

int AgentEntry::runDaemon(const QStringList& arguments)
{
    // A client that hangs up before its reply must never end the daemon.
    std::signal(SIGPIPE, SIG_IGN);

    // Our files from the places of earlier builds, before the daemon writes any.
    const QStringList moved = PathsMigration::run();

    // The keyboard through the system's Bluetooth, or the simulated keyboard that
    // QIVLET_KEYBOARD selects; the transport outlives the daemon's link.
    const auto transport = BleTransport::fromEnvironment();

    QivletAgent::Services services;
    services.systemLog = true;
    services.studioUsesKeyboard = [claim = KeyboardClaim::defaultPath()] { return KeyboardClaim::studioUsesKeyboard(claim); };
    services.link = std::make_unique<BleAgentKeyboardLink>(*transport, Scheduler::standard());
    QivletAgent agent(DaemonOptions::socketPath(arguments), std::move(services));
    agent.onLog = [stamp = DaemonLogStamp()](const QString& message) mutable {
        QByteArray line = stamp.at(std::chrono::system_clock::now());
        line += message.toUtf8();
        line += '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
        std::fflush(stdout);
    };
    for (const QString& line : moved)
        agent.emitLog(line);
    // What the service manager's stop sends, and ^C: the loop ends and the agent
    // goes as on any quit, removing its socket file (while it is still its own).
    // Watched before the socket is served, so that no stop finds the default action.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, QCoreApplication::instance(), &QCoreApplication::quit);
    if (!agent.startSocketListener())
        return agent.socketTaken() ? AgentExitStatus::socketTaken : 1;
    return QCoreApplication::exec();
}
