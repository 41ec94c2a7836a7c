#pragma once

#include "agentmanager/HookReading.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The system's hook entries in Claude Code's settings file ~/.claude/settings.json:
// one entry per event of events(), in the first matcher group with the empty
// matcher. Touches nothing but its own entries. Claude Code's first run makes no
// settings file, so an install creates it when Claude Code is there (its folder or
// its command); a file that is there but cannot be read as a JSON object is never
// written over. Own entries under an event outside the list are neither installed
// nor removed nor counted.
class ClaudeHookInstaller {
public:
    // `claudeCommand`: the claude command found on the search path, empty for none.
    ClaudeHookInstaller(QString agentBinaryPath, QStringList events, QString settingsPath, QString claudeCommand = {});

    // Claude Code's eleven hook events, in install order.
    static const QStringList& events();

    // The empty text on success, else the text for the user; on failure the file is
    // left as it was.
    QString install() const;
    // Strips the own entries of the listed events, answering the text for the user;
    // a group, an event and the hooks object that only our entries filled go with
    // them, and a file left holding nothing at all is deleted (Claude Code's first run
    // makes none). A file that Claude Code could not read is left as it is.
    QString remove() const;
    // What the file holds of our hooks: none; current when each listed event holds
    // exactly the entry this build writes, in its first group with the empty matcher,
    // and no other of ours; older otherwise; foreign where they run another
    // installation's agent; unreadable where Claude Code could not read the file.
    HookReading reading() const;

    // The settings object; nothing when the file is missing, unreadable, not JSON or
    // not an object.
    std::optional<QJsonObject> loadSettings() const;
    bool saveSettings(const QJsonObject& settings) const;

private:
    // The entry of ours for `event`, as the install writes it.
    QJsonObject entryFor(const QString& event) const;

    QString m_agentBinaryPath;
    QStringList m_events;
    QString m_settingsPath;
    QString m_claudeCommand;
};
