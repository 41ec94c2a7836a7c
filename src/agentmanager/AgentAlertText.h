#pragma once

#include <QList>
#include <QString>

// The agent's alerts as the user reads them. They are plain text, yet some of the
// installers' reports mark words up for emphasis ("**…**") and code ("`…`"): the
// alert shows them without the marks. An install says in one sentence what it did
// and what did not work; each tool's own report is one line of the details.
namespace AgentAlertText {

QString plain(QString text);

// What one tool's hook installer reported, and whether its hooks are in place now.
struct HookOutcome {
    QString tool;  // "Claude Code", "Cursor", "Codex", "Kimi CLI"
    QString note;  // the installer's report; empty when it had nothing to say
    bool installed = false;
    // Installed, but the tool runs none of them until the user trusts them once (Codex).
    bool awaitsTrust = false;
    // The tool is not on this machine: it is neither counted as hooked nor as missing hooks.
    bool absent = false;

    bool operator==(const HookOutcome&) const = default;
};

// One line per tool, in order: "Codex：…", the report's paragraphs run together.
QString hookLines(const QList<HookOutcome>& hooks);
// The sentence of an install that went through: the daemon installed (and enabled
// when `daemonEnabled`), and which tools got their hooks and which did not.
QString installed(bool daemonEnabled, const QList<HookOutcome>& hooks);
// What follows the one sentence of a failure of the daemon's part: the hooks were
// installed all the same (or which were not).
QString hooksAfterFailure(const QList<HookOutcome>& hooks);

}  // namespace AgentAlertText
