#pragma once

#include <QStringList>

// The daemon's job in qivletconfig-agent-daemon (the hook runs in the Qt-free
// qivletconfig-agent entry). `arguments` are the program's arguments without the
// program name.
namespace AgentEntry {

// `qivletconfig-agent [--socket <path>]`: the daemon; runs until it is stopped.
int runDaemon(const QStringList& arguments);

}  // namespace AgentEntry
