#pragma once

#include <QString>

#include <optional>

// The messages of the agent service's operations, as the user reads them. `tool`
// names the service tool that ran (ServiceControl::toolName(): "systemctl --user"),
// `loadCommand` what a load runs (ServiceControl::loadCommand()).
namespace LaunchAgentTexts {

QString agentProgramMissing();
// The load failed at install; `output` is the tool's (empty: none).
QString loadFailed(const QString& loadCommand, const QString& tool, const QString& output, const QString& label);
QString loadRan(const QString& loadCommand, const QString& logFilePath);
QString installDone();
QString definitionNotWritable(const QString& error, const QString& path, const QString& folder);
QString notInstalled();
QString runningWithNotes(const QString& tool, const QString& loadOutput, const QString& startOutput);
// The daemon did not come up; a part is shown only when its output is set.
QString notRunning(const QString& loadCommand, const std::optional<QString>& loadOutput,
                   const std::optional<QString>& startOutput, const QString& logFilePath);
// The stop ended the unit, but a daemon the service manager did not start still
// serves `socketPath`.
QString stopLeftOtherDaemon(const QString& socketPath);
// Put between a failure and the installers' notes.
QString separator();

}  // namespace LaunchAgentTexts
