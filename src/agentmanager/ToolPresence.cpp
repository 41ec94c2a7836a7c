/*
 * Looks for signs of a tool, the folder first and then its commands, and builds the sentence shown
 * when there are none. The first sign found settles the answer.
 */
#include "agentmanager/ToolPresence.h"

#include "agentmanager/CodexCliPathRepair.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace ToolPresence {

bool present(const QString& folder, const QStringList& commands, const std::optional<QString>& searchPath)
{
    // The folder alone is enough, even when no command is found. A plain file of that name does
    // not count.
    if (QFileInfo(folder).isDir())
        return true;
    // One folder serves as a complete search path here, so the same lookup works for both places.
    const QString localBin = QDir(Paths::home()).filePath(QStringLiteral(".local/bin"));
    for (const QString& command : commands) {
        if (CodexCliPathRepair::executablePathOnPath(command, searchPath)
            || CodexCliPathRepair::executablePathOnPath(command, localBin))
            return true;
    }
    return false;
}

// Both functions take a folder and command names, but this one only puts its arguments into the
// text and checks nothing itself.
QString absentText(const QString& tool, const QString& name, const QString& folder, const QString& command)
{
    // The linkage page and the device sheet each have their own button for it: the
    // sentence names neither.
    return tool + QStringLiteral(" Hooks：未找到 ") + name + QStringLiteral("（没有 ") + folder + QStringLiteral(" 文件夹，也没有 ")
           + command + QStringLiteral(" 命令），已跳过；装好 ") + name + QStringLiteral(" 后再安装它的 Hook 即可。");
}

}  // namespace ToolPresence
