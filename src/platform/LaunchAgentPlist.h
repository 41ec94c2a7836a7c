#pragma once

#include <QString>

#include <QStringList>

// The macOS launch-agent file's text: a fixed template with the label, the program
// and its arguments and the log file filled in as XML character data.
namespace LaunchAgentPlist {

QString text(const QString& label, const QStringList& programArguments, const QString& logFilePath);

}  // namespace LaunchAgentPlist
