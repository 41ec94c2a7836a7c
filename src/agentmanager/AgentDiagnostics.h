#pragma once

#include <QString>

#include <optional>

// The texts of the device page's log panel: the AI tools' configuration files that
// the hook installers write and the JSON-line logs that the hook command appends.
// Each reader answers the file's content ready to show, or a hint that says why
// there is nothing to show and what to do. Nothing here writes a file; reading a
// log may create the diagnostics folder. The configuration files are shown with
// their secrets masked (DiagnosticsSecretMask). Reads are synchronous: views load them
// through AgentDiagnosticsLoader, off the GUI thread.
class AgentDiagnostics {
public:
    enum class Source {
        AgentLog,              // diagnostics/agent.log, the daemon's output
        CursorHooks,           // ~/.cursor/hooks.json, pretty-printed
        CursorCliConfig,       // ~/.cursor/cli-config.json, pretty-printed
        CodexConfig,           // ~/.codex/config.toml, as it is
        KimiConfig,            // ~/.kimi/config.toml, as it is
        PermissionRequestLog,  // diagnostics/permission-request.log
        CodexHookLog,          // diagnostics/codex-hook.log
    };

    // A log larger than this is shown from its last whole line within this many bytes,
    // after a line that says so.
    static constexpr qint64 kLogDisplayLimit = 256 * 1024;

    // Where the Kimi missing-file hint sends the user.
    static constexpr const char* kKimiCliDocumentationUrl = "https://github.com/MoonshotAI/kimi-cli";

    static QString read(Source source);

    static QString readUserCursorHooksJsonForDisplay();
    static QString readUserCursorCliConfigForDisplay();
    static QString readUserCodexConfigForDisplay();
    static QString readUserKimiConfigForDisplay();
    static QString readPermissionRequestLog();
    static QString readCodexHookLog();
    // "(无日志)" when it cannot be read.
    static QString readAgentLog();

    // The file's JSON in the platform's pretty form with sorted keys; nothing when the
    // file cannot be read or its top level is not an array or an object.
    static std::optional<QString> prettyJsonString(const QString& path);

private:
    static QString readJsonFile(const QString& path, const QString& missingHint);
    // TOML, its secrets masked.
    static QString readTextFile(const QString& path, const QString& missingHint);
    static QString readLog(const QString& path, const QString& missingHint);
};
