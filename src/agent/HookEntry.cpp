#include "agent/AgentEntry.h"

#include "agent/HookClient.h"

int AgentEntry::runHook(const QStringList& arguments)
{
    // "hook" without an event name is no hook call: the daemon starts.
    if (arguments.isEmpty())
        return runDaemon(QStringList{QStringLiteral("hook")});
    return HookClient::run(arguments.first());
}
