#include "agent/AgentEntry.h"
#include "foundation/Paths.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCoreApplication application(argc, argv);
    UserDefaults::setStandardDomain(QString::fromLatin1(Paths::kAgentDomain));
    // `hook <EventName>`; a bare "hook" without an event starts a daemon.
    if (arguments.size() >= 2 && arguments.first() == QLatin1String("hook"))
        return AgentEntry::runHook(arguments.mid(1));
    return AgentEntry::runDaemon(arguments);
}
