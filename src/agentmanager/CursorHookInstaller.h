#pragma once

#include "agentmanager/HookReading.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The system's hook entries in Cursor's user-level hooks file ~/.cursor/hooks.json:
// one entry per event of events(), the last of the event's list, with its time-out.
// Touches nothing but its own entries, under any event, and a missing "version".
// Changes are made under the lock of the file's folder (FileLock).
class CursorHookInstaller {
public:
    CursorHookInstaller(QString agentBinaryPath, QStringList events, QString hooksPath);

    // Cursor's nine hook events, in install order.
    static const QStringList& events();

    // Seconds Cursor gives the command of an event.
    static int timeoutFor(const QString& event);

    // The empty text on success, else the text for the user; on failure the file is
    // left as it was. Creates the folder and the file when missing.
    QString install() const;
    // Deletes the own entries of every event, and the events and the hooks object
    // they alone filled; a file left holding nothing but the "version" an install
    // adds is deleted. writeAndLog false leaves the file and the log alone and
    // answers as if it had written; preferCompact answers success with the empty text.
    QString performRemoveUserMessage(bool writeAndLog, bool preferCompact) const;
    // What the file holds of our hooks: current when each listed event holds exactly
    // the entry this build writes and no event another of ours; older otherwise;
    // foreign where they run another installation's agent; unreadable where Cursor
    // could not read the file.
    HookReading reading() const;

    std::optional<QJsonObject> loadSettings() const;
    bool saveSettings(const QJsonObject& settings) const;

private:
    QString unparseableText() const;
    QJsonObject entryFor(const QString& event) const;

    QString m_agentBinaryPath;
    QStringList m_events;
    QString m_hooksPath;
};
