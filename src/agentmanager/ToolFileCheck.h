#pragma once

#include <QByteArray>
#include <QString>

// Whether an AI tool's own configuration file can be read the way the tool reads
// it, before anything of ours is written into it. A file that cannot be is never
// changed: the sentence for the user names the file, the line where the reading
// stopped and why, and says that nothing was changed. Empty when the file is
// missing or fine.
namespace ToolFileCheck {

// TOML (Codex, Kimi CLI).
QString tomlProblem(const QString& path);
QString tomlProblem(const QString& path, const QByteArray& bytes);
// A JSON file that holds one object (Claude Code, Cursor).
QString jsonProblem(const QString& path);

}  // namespace ToolFileCheck
