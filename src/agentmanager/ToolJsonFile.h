#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The agent manager's reads and writes of the AI tools' JSON files (JsonObjectFile).
namespace ToolJsonFile {

// The top-level object; nothing when the file is missing, unreadable, not JSON or
// not an object.
std::optional<QJsonObject> load(const QString& path);

// Writes the object back; a failure is logged as "<operation>: <reason>".
bool save(const QString& path, const QJsonObject& object, const char* operation);

}  // namespace ToolJsonFile
