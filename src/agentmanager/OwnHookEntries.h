#pragma once

#include <QJsonArray>
#include <QJsonValue>

// The system's own entries in an AI tool's JSON list of hook commands: objects whose
// "command" text runs the agent (HookCommandLine::isQivletHookCommand). An entry
// without a "command" text is never own; elements that are not objects are the
// user's and stay where they are.
namespace OwnHookEntries {

bool isOwn(const QJsonValue& entry);

// Deletes the own entries, keeping the order of the others; answers how many went.
int strip(QJsonArray& entries);

bool containsOwn(const QJsonArray& entries);

}  // namespace OwnHookEntries
