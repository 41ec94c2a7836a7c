#pragma once

#include <QString>

// The launch-agent file's text: a fixed template with the label, the agent program,
// the daemon's socket and the log file filled in as XML character data.
namespace LaunchAgentPlist {

QString text(const QString& label, const QString& agentBinaryPath, const QString& socketPath,
             const QString& logFilePath);

}  // namespace LaunchAgentPlist
