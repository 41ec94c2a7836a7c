#pragma once

#include <QStringList>

// The two jobs of qivletconfig-agent. `arguments` are the program's arguments
// without the program name.
namespace AgentEntry {

// `qivletconfig-agent hook <EventName>`: arguments start after "hook".
int runHook(const QStringList& arguments);

// `qivletconfig-agent [--socket <path>]`: the daemon; runs until it is stopped.
int runDaemon(const QStringList& arguments);

}  // namespace AgentEntry
