/*
 * Builds path strings from environment variables and fixed names; nothing here looks at the disk
 * or creates a folder. A file's function joins its name to a folder's function, which leads down
 * to `dataHome`, `stateHome`, `configHome` or `home`. No result is kept, so a changed variable
 * shows in the next call. A variable set to the empty string counts as unset throughout.
 */
#include "base/PathNames.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace PathNames {

std::string environment(const char* name)
{
    // getenv gives null for an unset name, and a std::string must not be built from null, so that
    // case becomes the empty string.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Plain concatenation with one slash: nothing is normalised, so a trailing slash in `a` is doubled
// ("/x/" and "y" give "/x//y").
std::string join(const std::string& a, const std::string& b) { return a + '/' + b; }

std::string folderOf(const std::string& path)
{
    // Cuts at the last slash: "/a/b" gives "/a" and "/a" gives "/". A trailing slash counts as
    // well, so "/a/" gives "/a".
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string home()
{
    const std::string h = environment("HOME");
    if (!h.empty())
        return h;
    // Without $HOME the user database decides. getpwuid points into storage that a later call may
    // overwrite, so the folder is copied into a string at once; with no entry the root folder
    // stands in.
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string("/");
}

std::string dataHome()
{
    const std::string xdg = environment("XDG_DATA_HOME");
    return xdg.empty() ? join(home(), ".local/share") : xdg;
}

std::string stateHome()
{
    const std::string xdg = environment("XDG_STATE_HOME");
    return xdg.empty() ? join(home(), ".local/state") : xdg;
}

std::string applicationData() { return join(dataHome(), "QivletConfig"); }
std::string applicationState() { return join(stateHome(), "QivletConfig"); }
std::string liveStateFile() { return join(applicationState(), "current-ide-state.json"); }
std::string diagnosticsDir() { return join(applicationState(), "diagnostics"); }
std::string diagnosticsFile(const std::string& name) { return join(diagnosticsDir(), name); }
std::string agentLog() { return diagnosticsFile("agent.log"); }
std::string bleCommLog() { return diagnosticsFile("ble-comm.log"); }
std::string permissionRequestLog() { return diagnosticsFile("permission-request.log"); }
std::string codexHookLog() { return diagnosticsFile("codex-hook.log"); }
std::string kimiHookDebugLog() { return diagnosticsFile("kimi-hook-debug.log"); }
std::string voiceRelayLog() { return diagnosticsFile("voice-relay.log"); }
std::string nativeSpeechLog() { return diagnosticsFile("native-speech.log"); }
std::string defaultPluginsDir() { return join(applicationData(), "plugins"); }

std::string pluginsRoot()
{
    // The variable replaces the whole path; no "plugins" is added to it.
    const std::string overridden = environment("QIVLET_PLUGINS_DIR");
    return overridden.empty() ? defaultPluginsDir() : overridden;
}

std::string voiceInputStoreFile() { return join(dataHome(), "QivletStudio/voice-input-store.json"); }
std::string typelessConfigFile() { return join(dataHome(), "NimboKeyboard/typeless_config.json"); }

std::string launchAgentsDir() { return join(home(), "Library/LaunchAgents"); }
std::string launchAgentPlist() { return join(launchAgentsDir(), "lab.morvu.qivletconfig.agent.plist"); }
std::string legacyLibrary() { return join(home(), "Library"); }
// The unit and autostart files hang on `configHome`, so $XDG_CONFIG_HOME moves them along, while
// the launch-agent paths above follow only `home`.
std::string systemdUserDir() { return join(configHome(), "systemd/user"); }
std::string systemdAgentUnit() { return join(systemdUserDir(), "lab.morvu.qivletconfig.agent.service"); }
std::string autostartDir() { return join(configHome(), "autostart"); }
std::string autostartEntry() { return join(autostartDir(), "lab.morvu.qivletconfig.desktop"); }

// The folders of these tools follow `home` alone; the XDG variables do not move them.
std::string claudeDir() { return join(home(), ".claude"); }
std::string claudeSettings() { return join(claudeDir(), "settings.json"); }
std::string cursorDir() { return join(home(), ".cursor"); }
std::string cursorHooks() { return join(cursorDir(), "hooks.json"); }
std::string cursorCliConfig() { return join(cursorDir(), "cli-config.json"); }
std::string cursorPermissions() { return join(cursorDir(), "permissions.json"); }
std::string codexDir() { return join(home(), ".codex"); }
std::string codexConfig() { return join(codexDir(), "config.toml"); }
std::string kimiDir() { return join(home(), ".kimi"); }
std::string kimiConfig() { return join(kimiDir(), "config.toml"); }
std::string zshrc() { return join(home(), ".zshrc"); }
std::string localBinCodex() { return join(home(), ".local/bin/codex"); }

std::string configHome()
{
    const std::string xdg = environment("XDG_CONFIG_HOME");
    return xdg.empty() ? join(home(), ".config") : xdg;
}

std::string userDefaultsDir() { return join(configHome(), "lab.morvu"); }
// The domain keeps its dots and gets the suffix: "a.b" becomes <configHome>/lab.morvu/a.b.json.
std::string userDefaultsFile(const std::string& domain) { return join(userDefaultsDir(), domain + ".json"); }

std::string runtimeDir()
{
    const std::string xdg = environment("XDG_RUNTIME_DIR");
    return xdg.empty() ? std::string("/tmp") : xdg;
}

// A fixed path that does not go through `runtimeDir`, so $XDG_RUNTIME_DIR does not move the
// socket; only the override in `agentSocket` does.
std::string daemonSocket() { return "/tmp/qivlet.sock"; }

std::string agentSocket()
{
    const std::string overridden = environment("QIVLET_AGENT_SOCKET");
    return overridden.empty() ? daemonSocket() : overridden;
}

}  // namespace PathNames
