// qivletconfig-agent-daemon: the daemon with Qt and the keyboard link. The
// qivletconfig-agent entry becomes this program for every call that is no hook.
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
    return AgentEntry::runDaemon(arguments);
}
