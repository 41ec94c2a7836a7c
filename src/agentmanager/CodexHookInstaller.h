#pragma once

#include "agentmanager/HookReading.h"

#include <QString>
#include <QStringList>

#include <array>

// The system's hook block in Codex's configuration ~/.codex/config.toml: one
// [[hooks.<Event>]] entry per row of kEvents, each running the agent through a
// login zsh, fenced by the marker comment lines and kept last in the file; an
// install also switches the hooks feature on and sets the top-level approval_policy
// to "on-request", keeping both as they were in the block's record lines
// (CodexSettingsBefore) so that the removal puts them back; an install into no file
// records that too, and the removal that leaves nothing else deletes the file. Every
// other line of the user's file keeps its bytes, the tables Codex writes inside the
// block (its hook trust records, [tui]) and a line the user put there included: the
// block is ours by its markers and our entries. The block is found by its markers as
// TOML comments, never by their text inside a string. Changes are made under the
// lock of the file's folder.
class CodexHookInstaller {
public:
    // A row of the hook table: Codex's event, the event the agent's hook command is
    // run with, and the time-out in seconds, within what Codex keeps for the event.
    struct EventRow {
        const char* event;
        const char* agentEvent;
        int timeout;
    };
    // Interrupt and SessionEnd end a session's turn that no Stop ends (an interrupt,
    // also at Codex's own approval prompt; the tool quit); Codex gives either at most
    // 3 s and says so at every start for a longer one.
    static constexpr std::array<EventRow, 8> kEvents{{
        {"SessionStart", "CodexSessionStart", 10},
        {"PostToolUse", "CodexPostToolUse", 10},
        {"PreToolUse", "CodexPreToolUse", 20},
        {"PermissionRequest", "CodexPermissionRequest", 20},
        {"UserPromptSubmit", "CodexUserPromptSubmit", 10},
        {"Stop", "CodexStop", 10},
        {"Interrupt", "CodexInterrupt", 3},
        {"SessionEnd", "CodexSessionEnd", 3},
    }};
    static constexpr const char* kBlockStart = "# BEGIN Qivlet Codex Hooks";
    static constexpr const char* kBlockEnd = "# END Qivlet Codex Hooks";

    CodexHookInstaller(QString agentBinaryPath, QString configPath);

    // command = "<the login-shell command, escaped for TOML>"
    static QString commandLine(const QString& agentBinaryPath, const QString& agentEvent);
    // The block with `records` (CodexSettingsBefore::lines) after its heading comment.
    QStringList blockLines(const QStringList& records = {}) const;
    // The one sentence after an install: Codex runs new or changed hooks only once
    // the user has trusted them in its own review.
    static QString trustOnceText();
    // Instead, after a reinstall that kept Codex's trust records.
    static QString stillTrustedText();
    // The block's lines joined with line feeds, without a break after the end marker.
    QString buildBlock() const;

    // The empty text on success, else the text for the user; the file is then left
    // as it was (or, when only the check after the write failed, as written). A
    // renewal that changes our hooks drops Codex's trust records of the old ones:
    // Codex asks again, and trusted() says so meanwhile.
    QString install() const;
    // Always a text for the user. Takes the block, Codex's trust records of our
    // hooks, and puts approval_policy and the hooks feature back as the block's
    // records say; what it cannot put back is named in the text.
    QString remove() const;
    // What the file holds of our hooks: none, the block with the entries this build
    // writes (current; comments aside), one of an earlier build or unmarked entries
    // (older), hooks that run another installation's agent (foreign), or a file Codex
    // could not read.
    HookReading reading() const;
    // Codex has recorded its trust in every hook of the block: a table
    // [hooks.state."<file>:<event>:<group>:<hook>"] with a trusted_hash for each,
    // where <group> counts the file's [[hooks.<Event>]] tables. Codex checks the hash
    // against the hook itself, which is not ours to compute: a hook changed by hand
    // since it was trusted still reads trusted here until Codex asks again.
    bool trusted() const;

private:
    QString m_agentBinaryPath;
    QString m_configPath;
};
