#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

// The system's own entries in an AI tool's JSON list of hook commands: objects whose
// "command" text runs the agent (HookCommandLine::isQivletHookCommand). An entry
// without a "command" text is never own; elements that are not objects are the
// user's and stay where they are.
namespace OwnHookEntries {

bool isOwn(const QJsonValue& entry);

// Deletes the own entries, keeping the order of the others; answers how many went.
int strip(QJsonArray& entries);

bool containsOwn(const QJsonArray& entries);

// The 1-based line of the JSON file `path` where a command of ours first shows;
// 0 when none does (or the file cannot be read).
int firstLine(const QString& path);

}  // namespace OwnHookEntries
