#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Whether an AI tool is on this machine at all: its folder in the home folder, or
// one of its commands on the search path or in ~/.local/bin (where the tools' own
// installers put them, and which a desktop session's search path may lack). A tool
// that is not there gets no hooks and is not counted as hooked.
namespace ToolPresence {

bool present(const QString& folder, const QStringList& commands, const std::optional<QString>& searchPath);

// "<tool> Hooks：未找到 <name>（没有 <folder> 文件夹，也没有 <command> 命令），已跳过；装好 <name> 后再安装它的 Hook 即可。"
QString absentText(const QString& tool, const QString& name, const QString& folder, const QString& command);

}  // namespace ToolPresence
