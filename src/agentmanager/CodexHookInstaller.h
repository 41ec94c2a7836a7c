#pragma once

#include <QString>
#include <QStringList>

// The system's hook block in Codex's configuration ~/.codex/config.toml: one
// [[hooks.<Event>]] entry per row of AgentManager::codexHookEvents, each running the
// agent through a login zsh, fenced by the Codex marker lines and kept last in the
// file; an install also switches the hooks feature on and sets the top-level
// approval_policy to "on-request". Every other line of the user's file keeps its
// bytes, the tables Codex writes inside the block (its hook trust records, [tui])
// included. Changes are made under the lock of the file's folder.
class CodexHookInstaller {
public:
    CodexHookInstaller(QString agentBinaryPath, QString configPath);

    // command = "<the login-shell command, escaped for TOML>"
    static QString commandLine(const QString& agentBinaryPath, const QString& agentEvent);
    QStringList blockLines() const;
    // The one sentence after an install: Codex runs new or changed hooks only once
    // the user has trusted them in its own review.
    static QString trustOnceText();
    // Instead, after a reinstall that kept Codex's trust records.
    static QString stillTrustedText();
    // The block's lines joined with line feeds, without a break after the end marker.
    QString buildBlock() const;

    // The empty text on success, else the text for the user; the file is then left
    // as it was (or, when only the check after the write failed, as written).
    QString install() const;
    // Always a text for the user.
    QString remove() const;
    bool detect() const;
    // Codex has recorded its trust in every hook of the block: a table
    // [hooks.state."<file>:<event>:<group>:<hook>"] with a trusted_hash for each,
    // where <group> counts the file's [[hooks.<Event>]] tables. Codex checks the hash
    // against the hook itself, which is not ours to compute: a hook changed since it
    // was trusted still reads trusted here until Codex asks again.
    bool trusted() const;

private:
    QString m_agentBinaryPath;
    QString m_configPath;
};
