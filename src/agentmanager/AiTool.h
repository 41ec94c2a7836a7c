#pragma once

#include "agentmanager/HookReading.h"

#include <QString>

#include <functional>
#include <optional>

class ProcessRunner;
class QObject;

// What every AI tool of the table needs to know of the application.
struct AiToolContext {
    QString agentBinaryPath;             // the agent program our hooks run
    std::optional<QString> searchPath;   // where commands are looked for (nothing: $PATH)
    ProcessRunner* processRunner = nullptr;  // Codex's command-path check (null: the system's)
    QString codexBuiltInCommand;         // empty: the Codex application's documented place
};

// One AI coding tool as the linkage sees it: whether it is on this machine, what its
// own file holds of our hooks, the trust it asks for before it runs them, the install
// (or renewal) and removal of them, and what it leaves when the agent goes away.
// Reads and writes the tool's files at once, on the calling thread; only install()
// may finish later. A tool that is not on the machine gets no hooks.
class AiTool {
public:
    using Completion = std::function<void(const QString& text)>;

    virtual ~AiTool() = default;

    // "claude", "cursor", "codex" or "kimi": the views' key of the tool.
    virtual QString id() const = 0;
    // Its name in sentences ("Claude Code") and on badges ("Claude").
    virtual QString name() const = 0;
    virtual QString badgeName() const = 0;

    virtual bool present() const = 0;
    virtual HookReading hooks() const = 0;
    // Where the tool runs our hooks only once the user trusts them (Codex): whether
    // it does; nothing for a tool that asks for no trust.
    virtual std::optional<bool> trusted() const { return std::nullopt; }
    // What else its file means for the keyboard, in one sentence for the page; empty for nothing.
    virtual QString note() const { return {}; }

    // Installs our hooks, or renews them: `done` gets the empty text for plain
    // success, else the text for the user (which may also report a success with what
    // is left to do), on the context's thread unless `context` has gone.
    virtual void install(QObject* context, Completion done) const = 0;
    // The sentence after an install that answered the empty text.
    virtual QString installedText() const = 0;
    // Takes our hooks out of the tool's file: always a text for the user.
    virtual QString remove() const = 0;
    // The agent goes away: the tool is left as the manual lever leaves it.
    virtual void leaveManual() const {}
};
