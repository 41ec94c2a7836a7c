#pragma once

#include <string>

// The system's file names from $HOME and the freedesktop base directories, without
// Qt. foundation's Paths hands these out as QString.
namespace PathNames {

std::string environment(const char* name);  // empty when unset
std::string join(const std::string& a, const std::string& b);
std::string folderOf(const std::string& path);  // "" for a bare name, "/" for a top-level one

std::string home();

std::string dataHome();   // $XDG_DATA_HOME, else ~/.local/share
std::string stateHome();  // $XDG_STATE_HOME, else ~/.local/state

std::string applicationData();   // <dataHome>/QivletConfig
std::string applicationState();  // <stateHome>/QivletConfig
std::string liveStateFile();
std::string diagnosticsDir();
std::string diagnosticsFile(const std::string& name);
std::string agentLog();
std::string bleCommLog();
std::string permissionRequestLog();
std::string codexHookLog();
std::string kimiHookDebugLog();
std::string voiceRelayLog();
std::string nativeSpeechLog();
std::string defaultPluginsDir();
std::string pluginsRoot();

std::string voiceInputStoreFile();
std::string typelessConfigFile();

// The launch-agent file of the macOS service manager (written only when that
// manager is chosen), and ~/Library, where earlier builds kept our files on Linux.
std::string launchAgentsDir();
std::string launchAgentPlist();
std::string legacyLibrary();
std::string systemdUserDir();
std::string systemdAgentUnit();
std::string autostartDir();
std::string autostartEntry();

std::string claudeDir();
std::string claudeSettings();
std::string cursorDir();
std::string cursorHooks();
std::string cursorCliConfig();
std::string cursorPermissions();
std::string codexDir();
std::string codexConfig();
std::string kimiDir();
std::string kimiConfig();
std::string zshrc();
std::string localBinCodex();

std::string configHome();
std::string userDefaultsDir();
std::string userDefaultsFile(const std::string& domain);

std::string runtimeDir();
std::string daemonSocket();  // /tmp/qivlet.sock
// The socket the hook and the agent manager talk to: $QIVLET_AGENT_SOCKET when set.
std::string agentSocket();

}  // namespace PathNames
