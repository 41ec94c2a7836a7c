/*
 * Narrows JsonObjectFile to what the agent manager needs: a load becomes an object or nothing, and
 * a failed save leaves its reason in the log while the caller gets just false.
 */
#include "agentmanager/ToolJsonFile.h"

#include "agentmanager/AgentManagerLog.h"
#include "foundation/JsonObjectFile.h"

namespace ToolJsonFile {

std::optional<QJsonObject> load(const QString& path)
{
    // Not const, so that the object can be moved out below instead of copied.
    JsonObjectFile::Contents contents = JsonObjectFile::load(path);
    if (!contents.loaded())
        return std::nullopt;
    return std::move(contents.object);
}

bool save(const QString& path, const QJsonObject& object, const char* operation)
{
    const AtomicFile::Result result = JsonObjectFile::save(path, object);
    if (!result)
        qCCritical(lcAgentManager, "%s: %s", operation, qUtf8Printable(result.error));
    return result.ok;
}

}  // namespace ToolJsonFile
