/*
 * Finds and removes the system's own entries in a JSON list of hook commands. strip() and
 * containsOwn() both decide through isOwn(), so they agree on what is own; firstLine() works on
 * the file's raw bytes instead.
 */
#include "agentmanager/OwnHookEntries.h"

#include "agentmanager/HookCommandLine.h"

#include <QFile>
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
    // Runs from the end, because removeAt() shifts the later elements and a forward loop would
    // skip one.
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

int firstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    qsizetype at = -1;
    // Takes whichever word comes first in the file, not the first in this list.
    for (const char* word : {"qivletconfig-agent", "qivlet-state"}) {
        const qsizetype found = bytes.indexOf(word);
        if (found >= 0 && (at < 0 || found < at))
            at = found;
    }
    return at < 0 ? 0 : static_cast<int>(bytes.left(at).count('\n')) + 1;
}

}  // namespace OwnHookEntries
