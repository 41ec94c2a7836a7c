#pragma once

#include <QString>

#include <optional>

// The command line the AI tools run for an event, and the test that tells the
// system's own hook commands from everyone else's.
namespace HookCommandLine {

// The text in single quotes for a POSIX shell; each ' inside is written '\''.
QString shellQuoted(const QString& text);

// '<agent path>' hook <event>: a shell running it starts the agent with the two
// arguments hook and the event, whatever characters the path holds.
QString forEvent(const QString& agentBinaryPath, const QString& event);

// /bin/zsh -lc '<forEvent>': what Codex and Kimi CLI run, so the agent starts with
// the user's login environment. The inner command is quoted once more for the shell.
QString throughLoginShell(const QString& agentBinaryPath, const QString& event);

// The text as the inside of a TOML basic string: backslashes doubled, then double
// quotes escaped; nothing else.
QString tomlEscaped(const QString& text);

// True when the command runs the agent program, or the earlier
// ~/.claude/hooks/qivlet-state.sh script. Case-sensitive.
bool isQivletHookCommand(const QString& command);

// The agent program a command of ours runs: the first word of forEvent(), also inside
// throughLoginShell(), read as a POSIX shell reads single quotes and bare words.
// Nothing for any other command (the earlier script among them).
std::optional<QString> agentProgram(const QString& command);

// A hook of ours that runs another installation's agent program, one that is on
// this machine: that program, else nothing (ours, one gone, or the earlier script).
std::optional<QString> otherInstallation(const QString& command, const QString& agentBinaryPath);

}  // namespace HookCommandLine
