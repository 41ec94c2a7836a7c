#pragma once

#include <QString>

#include <optional>

class ProcessRunner;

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
    QString repairCodexCliPathIfNeeded() const;

private:
    bool loginShellFindsCodex() const;
    // The empty text when the link is in place, else the note.
    QString ensureLink() const;

    Options m_options;
};
