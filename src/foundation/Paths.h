#pragma once

#include <QString>

// Every file and folder of the system, built from $HOME and the freedesktop base
// directories: data (plug-ins, the voice store, the clean-up configuration) under
// $XDG_DATA_HOME, state and logs (live state, diagnostics) under $XDG_STATE_HOME,
// the agent's unit under $XDG_CONFIG_HOME. No other code spells these paths out.
namespace Paths {

QString home();
QString dataHome();               // $XDG_DATA_HOME, else ~/.local/share
QString stateHome();              // $XDG_STATE_HOME, else ~/.local/state

QString applicationData();        // <dataHome>/QivletConfig
QString applicationState();       // <stateHome>/QivletConfig
QString liveStateFile();          // <applicationState>/current-ide-state.json
QString diagnosticsDir();
QString diagnosticsFile(const QString& name);
QString agentLog();               // agent.log
QString bleCommLog();             // ble-comm.log
QString permissionRequestLog();   // permission-request.log
QString codexHookLog();           // codex-hook.log
QString kimiHookDebugLog();       // kimi-hook-debug.log
QString voiceRelayLog();          // voice-relay.log
QString nativeSpeechLog();        // native-speech.log
QString defaultPluginsDir();      // <applicationData>/plugins
QString pluginsRoot();            // $QIVLET_PLUGINS_DIR, else defaultPluginsDir()

QString voiceInputStoreFile();    // <dataHome>/QivletStudio/voice-input-store.json
QString typelessConfigFile();     // <dataHome>/NimboKeyboard/typeless_config.json

// The macOS service manager's launch-agent file (only that manager writes it), and
// ~/Library, where earlier builds kept our files on Linux too.
QString launchAgentsDir();
QString launchAgentPlist();       // lab.morvu.qivletconfig.agent.plist
QString legacyLibrary();
QString systemdUserDir();         // $XDG_CONFIG_HOME/systemd/user
QString systemdAgentUnit();       // lab.morvu.qivletconfig.agent.service
// The desktop's login start-up entries: $XDG_CONFIG_HOME/autostart.
QString autostartDir();
QString autostartEntry();         // lab.morvu.qivletconfig.desktop

// The AI tools' own files.
QString claudeDir();
QString claudeSettings();         // ~/.claude/settings.json
QString cursorDir();
QString cursorHooks();            // ~/.cursor/hooks.json
QString cursorCliConfig();        // ~/.cursor/cli-config.json
QString cursorPermissions();      // ~/.cursor/permissions.json
QString codexDir();
QString codexConfig();            // ~/.codex/config.toml
QString kimiDir();
QString kimiConfig();             // ~/.kimi/config.toml
QString zshrc();                  // ~/.zshrc
QString localBinCodex();          // ~/.local/bin/codex

// User defaults: one JSON file per domain.
QString configHome();             // $XDG_CONFIG_HOME, else ~/.config
QString userDefaultsDir();        // <configHome>/lab.morvu
QString userDefaultsFile(const QString& domain);

// Per-user runtime folder: $XDG_RUNTIME_DIR, else /tmp.
QString runtimeDir();

// The daemon's socket.
QString daemonSocket();           // /tmp/qivlet.sock
// The socket the application and the daemon meet on: $QIVLET_AGENT_SOCKET when set.
QString agentSocket();

// A path as a text shows it: "~/…" under the home folder, else as it is.
QString forDisplay(const QString& path);

// Our installed data (default display pictures, sounds): <exe>/../share/qivlet,
// or $QIVLET_SHARE_DIR when set.
QString shareDir();

// Domains of the two programs' user defaults.
inline constexpr const char* kApplicationDomain = "lab.morvu.qivletconfig";
inline constexpr const char* kAgentDomain = "lab.morvu.qivletconfig.agent";

}  // namespace Paths
