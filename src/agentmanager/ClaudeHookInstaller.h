#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The system's hook entries in Claude Code's settings file ~/.claude/settings.json:
// one entry per event of AgentManager::hookEvents(), in the first matcher group with
// the empty matcher. Touches nothing but its own entries. Claude Code's first run
// makes no settings file, so an install creates it when Claude Code is there (its
// folder or its command); a file that is there but cannot be read as a JSON object
// is never written over.
class ClaudeHookInstaller {
public:
    // `claudeCommand`: the claude command found on the search path, empty for none.
    ClaudeHookInstaller(QString agentBinaryPath, QStringList events, QString settingsPath, QString claudeCommand = {});

    // The empty text on success, else the text for the user; on failure the file is
    // left as it was.
    QString install() const;
    // Strips the own entries of the listed events; reports only to the log.
    void remove() const;
    // The same, answering the text for the user. A file that Claude Code could not
    // read is left as it is.
    QString removeReport() const;
    // Any own entry under any event.
    bool detect() const;

    // The settings object; nothing when the file is missing, unreadable, not JSON or
    // not an object.
    std::optional<QJsonObject> loadSettings() const;
    bool saveSettings(const QJsonObject& settings) const;

private:
    QString m_agentBinaryPath;
    QStringList m_events;
    QString m_settingsPath;
    QString m_claudeCommand;
};
