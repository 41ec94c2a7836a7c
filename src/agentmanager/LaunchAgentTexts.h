#pragma once

#include <QString>

#include <optional>

// The messages of the launch-agent operations, as the user reads them. `tool` names
// the service tool that ran (ServiceControl::toolName(): "launchctl", or
// "systemctl --user" on Linux).
namespace LaunchAgentTexts {

QString agentProgramMissing();
// The load failed at install; `output` is the tool's (empty: none).
QString loadFailed(const QString& tool, const QString& output, const QString& label);
QString loadRan(const QString& tool);
QString installDone();
QString plistNotWritable(const QString& error, const QString& plistPath, const QString& folder);
QString notInstalled();
QString runningWithNotes(const QString& tool, const QString& loadOutput, const QString& startOutput);
// The daemon did not come up; a part is shown only when its output is set.
QString notRunning(const QString& tool, const std::optional<QString>& loadOutput,
                   const std::optional<QString>& startOutput, const QString& logFilePath);
// Put between a failure and the installers' notes.
QString separator();

}  // namespace LaunchAgentTexts
