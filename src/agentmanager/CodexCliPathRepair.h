#pragma once

#include "foundation/ProcessRunner.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

// Makes the Codex application's built-in command usable from a terminal after the
// Codex hooks are installed: when no working `codex` is found, it links
// ~/.local/bin/codex to the built-in command and adds ~/.local/bin to zsh's PATH in
// ~/.zshrc (backed up as ~/.zshrc.qivlet.bak first). It never deletes a file: only a
// link to the built-in command or a dangling link is replaced.
class CodexCliPathRepair {
public:
    static constexpr const char* kBuiltInCommand = "/Applications/Codex.app/Contents/Resources/codex";
    static constexpr const char* kPathLine = "export PATH=\"$HOME/.local/bin:$PATH\"";
    static constexpr const char* kDefaultSearchPath = "/usr/bin:/bin:/usr/sbin:/sbin";

    struct Options {
        ProcessRunner* runner = nullptr;   // the login-shell check; null: the system's runner
        QString builtInCommand;            // empty: kBuiltInCommand
        std::optional<QString> searchPath; // nothing: this process's PATH
        QString loginShell;                // empty: /bin/zsh
    };

    explicit CodexCliPathRepair(Options options);

    // The first executable file `name` in the folders of `searchPath` (nothing: this
    // process's PATH, else kDefaultSearchPath), links followed.
    static std::optional<QString> executablePathOnPath(const QString& name, const std::optional<QString>& searchPath);
    // ~/.local/bin/codex
    static QString localCodexCliPath();

    // A note for the user; empty when a working `codex` is found and nothing changed.
    // Blocking (the login-shell check waits up to 5 s): never on the GUI thread.
    QString repairCodexCliPathIfNeeded() const;
    // The same without blocking: the login-shell check runs through
    // ProcessRunner::start and `done` gets the note on this thread, unless `context`
    // has gone by then.
    void repairCodexCliPathIfNeeded(QObject* context, std::function<void(const QString&)> done) const;

private:
    ProcessRunner& runner() const;
    ProcessRunner::Request loginShellRequest() const;
    static bool findsCodex(const ProcessRunner::Result& loginShell);
    // What follows when no working `codex` is found.
    QString linkBuiltInCommand() const;
    // The empty text when the link is in place, else the note.
    QString ensureLink() const;

    Options m_options;
};
