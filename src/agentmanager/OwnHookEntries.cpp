#include "agentmanager/OwnHookEntries.h"

#include "agentmanager/HookCommandLine.h"

#include <QJsonObject>

#include <algorithm>

namespace OwnHookEntries {

bool isOwn(const QJsonValue& entry)
{
    const QJsonValue command = entry.toObject().value(QLatin1String("command"));
    return entry.isObject() && command.isString() && HookCommandLine::isQivletHookCommand(command.toString());
}

int strip(QJsonArray& entries)
{
    int removed = 0;
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (isOwn(entries.at(i))) {
            entries.removeAt(i);
            ++removed;
        }
    }
    return removed;
}

bool containsOwn(const QJsonArray& entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const QJsonValue& entry) { return isOwn(entry); });
}

}  // namespace OwnHookEntries
