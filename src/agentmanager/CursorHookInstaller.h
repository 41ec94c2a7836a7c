#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The system's hook entries in Cursor's user-level hooks file ~/.cursor/hooks.json:
// one entry per event of AgentManager::cursorHookEvents(), the last of the event's
// list, with its time-out. Touches nothing but its own entries and a missing
// "version". Changes are made under the lock of the file's folder (FileLock).
class CursorHookInstaller {
public:
    CursorHookInstaller(QString agentBinaryPath, QStringList events, QString hooksPath);

    // Seconds Cursor gives the command of an event.
    static int timeoutFor(const QString& event);

    // The empty text on success, else the text for the user; on failure the file is
    // left as it was. Creates the folder and the file when missing.
    QString install() const;
    // Deletes the own entries of every event. writeAndLog false leaves the file and
    // the log alone and answers as if it had written; preferCompact answers success
    // with the empty text.
    QString performRemoveUserMessage(bool writeAndLog, bool preferCompact) const;
    // Any own entry under any event.
    bool detect() const;

    std::optional<QJsonObject> loadSettings() const;
    bool saveSettings(const QJsonObject& settings) const;

private:
    QString unparseableText() const;

    QString m_agentBinaryPath;
    QStringList m_events;
    QString m_hooksPath;
};
