#pragma once

#include "agentmanager/HookReading.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// The system's hook block in Kimi CLI's configuration ~/.kimi/config.toml: one
// [[hooks]] entry per row of kEntries, each running the agent
// through a login zsh, fenced by the Kimi marker lines and kept last in the file.
// Bare [[hooks]] entries that earlier installers wrote without markers go as well;
// every other line of the user's file keeps its bytes, also one the user put inside
// the block. An install into no file records it in the block, and the removal that
// leaves nothing else deletes the file. Changes are made under the
// lock of the file's folder. The approval patch of the installed Kimi CLI is not
// done here (KimiCliDialControlPatch).
class KimiHookInstaller {
public:
    // A row of the hook table: Kimi CLI's event, the event the agent's hook command is
    // run with, and the time-out in seconds (Kimi CLI takes 1-600).
    struct EntryRow {
        const char* event;
        const char* agentEvent;
        int timeout;
    };
    static constexpr std::array<EntryRow, 7> kEntries{{
        {"Notification", "KimiNotification", 10},
        {"SessionStart", "KimiSessionStart", 10},
        {"SessionEnd", "KimiSessionEnd", 10},
        {"PreToolUse", "KimiPreToolUse", 20},
        {"PostToolUse", "KimiPostToolUse", 10},
        {"UserPromptSubmit", "KimiUserPromptSubmit", 10},
        {"Stop", "KimiStop", 10},
    }};
    static constexpr const char* kBlockStart = "# BEGIN Qivlet Kimi Hooks";
    static constexpr const char* kBlockEnd = "# END Qivlet Kimi Hooks";

    KimiHookInstaller(QString agentBinaryPath, QString configPath);

    // With `madeFile`, the block records that its install made the file.
    QStringList blockLines(bool madeFile = false) const;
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
    // What the file holds of our hooks: none, the block with the entries this build
    // writes (current; comments aside), one of an earlier build or bare entries (older), hooks that run
    // another installation's agent (foreign), or a file Kimi CLI could not read. The
    // block is found by its markers as TOML comments.
    HookReading reading() const;

private:
    static QByteArray withoutOwnLines(const QByteArray& text);

    QString m_agentBinaryPath;
    QString m_configPath;
};
