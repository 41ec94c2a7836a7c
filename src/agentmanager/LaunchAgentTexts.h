#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The messages of the agent service's operations, as the user reads them: a failure
// is one sentence that says what went wrong and what helps, the service tool's own
// output goes into the alert's details (details()). `tool` names the service tool
// that ran (ServiceControl::toolName(): "systemctl --user"), `loadCommand` what a
// load runs (ServiceControl::loadCommand()), `handStart` the command that starts the
// daemon by hand on the socket in use.
namespace LaunchAgentTexts {

QString agentProgramMissing();
// No user service manager answers: nothing runs as a unit in this session.
QString serviceManagerMissing(const QString& tool, const QString& handStart);
// The same while a daemon started by hand serves `socketPath`.
QString serviceManagerMissingHandStarted(const QString& tool, const QString& socketPath);
// The socket's path is held by another user's socket: no daemon of this user can
// serve it, started by the unit or by hand.
QString socketHeldByOtherUser(const QString& socketPath, unsigned uid);
// The load failed at install.
QString loadFailed(const QString& tool, const QString& handStart);
QString loadRan(const QString& loadCommand, const QString& logFilePath);
QString definitionNotWritable(const QString& path);
// Something that is no file (a folder) lies where the unit goes: it is left alone.
QString unitPathUnusable(const QString& path);
// The running daemon cannot write its live-state file at `path` (`reason`, the system's words).
QString liveStateNotWritten(const QString& path, const QString& reason);
QString notInstalled();
// Started, but the tool had something to say.
QString runningWithNotes(const QString& tool);
// The daemon did not come up on `socketPath`.
QString notRunning(const QString& tool, const QString& socketPath, const QString& logFilePath);
QString stopFailed(const QString& tool);
// The uninstall removed the unit's file and the hooks, but the manager did not disable the unit.
QString unloadFailed(const QString& tool);
// The stop ended the unit, but a daemon the service manager did not start still
// serves `socketPath`.
QString stopLeftOtherDaemon(const QString& socketPath);

// The details of a failure: each run of the tool with its command and output (an
// empty output reads "（无输出）"), in order.
QString details(const std::vector<std::pair<QString, QString>>& runs);

}  // namespace LaunchAgentTexts
