#include "agent/AgentEntry.h"

#include <cstdio>

int AgentEntry::runDaemon(const QStringList&)
{
    std::fputs("usage: qivletconfig-agent [--socket <path>] | hook <EventName>\n", stderr);
    return 1;
}
