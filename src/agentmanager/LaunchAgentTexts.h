#pragma once

#include <QString>

#include <optional>

// The messages of the launch-agent operations, as the user reads them.
namespace LaunchAgentTexts {

QString agentProgramMissing();
// The load failed at install; `output` is launchctl's (empty: none).
QString loadFailed(const QString& output, const QString& label);
QString loadRan();
QString installDone();
QString plistNotWritable(const QString& error, const QString& plistPath, const QString& folder);
QString notInstalled();
QString runningWithNotes(const QString& loadOutput, const QString& startOutput);
// The daemon did not come up; a part is shown only when its output is set.
QString notRunning(const std::optional<QString>& loadOutput, const std::optional<QString>& startOutput,
                   const QString& logFilePath);
// Put between a failure and the installers' notes.
QString separator();

}  // namespace LaunchAgentTexts
