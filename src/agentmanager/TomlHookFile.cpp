/*
 * Reads a tool's TOML file once it has passed the check, and answers two questions a removal asks:
 * whether the install made the file, and whether what is left is worth keeping.
 */
#include "agentmanager/TomlHookFile.h"

#include "agentmanager/ToolFileCheck.h"
#include "agentmanager/ToolTextFile.h"

#include <QFileInfo>

TomlHookFile TomlHookFile::read(const QString& path)
{
    TomlHookFile file{std::nullopt, HookReading::noneIn(path)};
    if (const QString problem = ToolFileCheck::tomlProblem(path); !problem.isEmpty()) {
        file.reading.state = HookState::unreadable;
        file.reading.problem = problem;
        return file;
    }
    ToolTextFile::Read current = ToolTextFile::read(path);
    // A failed read leaves `bytes` empty and the reading as set at the start.
    if (current.status == ToolTextFile::Read::Status::Ok)
        file.bytes = std::move(current.bytes);
    return file;
}

bool TomlHookFile::exists(const QString& path)
{
    const QFileInfo file(path);
    // exists() follows links, so a link that leads nowhere needs the second test.
    return file.exists() || file.isSymLink();
}

bool TomlHookFile::madeFile(const TomlLines& doc, const TomlMarkedBlock::LineRange& range)
{
    for (const TomlLines::Statement& s : doc.statements()) {
        // Strictly between the markers: the same comment elsewhere in the file does not count.
        if (s.kind == TomlLines::Statement::Kind::Comment && s.firstLine > range.first && s.lastLine < range.last
            && TomlMarkedBlock::trimmedSpaces(doc.lines()[s.firstLine].text) == kMadeFileRecord)
            return true;
    }
    return false;
}

bool TomlHookFile::holdsNothing(const QByteArray& rest, const QList<QByteArray>& alsoNothing)
{
    const TomlLines doc = TomlLines::parse(rest);
    for (int i = 0; i < doc.lines().size(); ++i) {
        // A byte order mark alone still counts as nothing.
        const QByteArray line = TomlMarkedBlock::trimmedSpaces(doc.lines()[i].text.mid(i == 0 ? doc.bomLength() : 0));
        if (!line.isEmpty() && !alsoNothing.contains(line))
            return false;
    }
    return true;
}
