#include "agentmanager/TomlHookFile.h"

#include "agentmanager/ToolFileCheck.h"
#include "agentmanager/ToolTextFile.h"

TomlHookFile TomlHookFile::read(const QString& path)
{
    TomlHookFile file{std::nullopt, HookReading::noneIn(path)};
    if (const QString problem = ToolFileCheck::tomlProblem(path); !problem.isEmpty()) {
        file.reading.state = HookState::unreadable;
        file.reading.problem = problem;
        return file;
    }
    ToolTextFile::Read current = ToolTextFile::read(path);
    if (current.status == ToolTextFile::Read::Status::Ok)
        file.bytes = std::move(current.bytes);
    return file;
}
