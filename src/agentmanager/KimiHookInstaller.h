#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The system's hook block in Kimi CLI's configuration ~/.kimi/config.toml: one
// [[hooks]] entry per row of AgentManager::kimiHookEntries, each running the agent
// through a login zsh, fenced by the Kimi marker lines and kept last in the file.
// Bare [[hooks]] entries that earlier installers wrote without markers go as well;
// every other line of the user's file keeps its bytes. Changes are made under the
// lock of the file's folder. The approval patch of the installed Kimi CLI is not
// done here (KimiCliDialControlPatch).
class KimiHookInstaller {
public:
    KimiHookInstaller(QString agentBinaryPath, QString configPath);

    QStringList blockLines() const;
    // The block's lines joined with line feeds, without a break after the end marker.
    QString buildBlock() const;

    // The text without the earlier installers' entries: a [[hooks]] entry (up to the
    // next table header or marker line) that runs the agent with a Kimi event.
    static QByteArray removeLegacyKimiHookEntries(const QByteArray& text);

    // The empty text when the file holds the new block, else the text for the user
    // (the file is then left as it was).
    QString install() const;
    // Always a text for the user.
    QString remove() const;
    bool detect() const;

private:
    static QByteArray withoutOwnLines(const QByteArray& text);

    QString m_agentBinaryPath;
    QString m_configPath;
};
