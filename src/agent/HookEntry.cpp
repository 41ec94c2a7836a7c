#include "agent/AgentEntry.h"

#include <cstdio>

int AgentEntry::runHook(const QStringList&)
{
    std::fputs("hook: not available in this build\n", stderr);
    return 0;
}
