#include "foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString env(const char* name) { return qEnvironmentVariable(name); }

QString join(const QString& a, const QString& b) { return a + QLatin1Char('/') + b; }

}  // namespace

namespace Paths {

QString home()
{
    const QString h = env("HOME");
    return h.isEmpty() ? QDir::homePath() : h;
}

QString applicationSupport() { return join(home(), QStringLiteral("Library/Application Support/QivletConfig")); }
QString liveStateFile() { return join(applicationSupport(), QStringLiteral("current-ide-state.json")); }
QString diagnosticsDir() { return join(applicationSupport(), QStringLiteral("diagnostics")); }
QString diagnosticsFile(const QString& name) { return join(diagnosticsDir(), name); }
QString agentLog() { return diagnosticsFile(QStringLiteral("agent.log")); }
QString bleCommLog() { return diagnosticsFile(QStringLiteral("ble-comm.log")); }
QString permissionRequestLog() { return diagnosticsFile(QStringLiteral("permission-request.log")); }
QString codexHookLog() { return diagnosticsFile(QStringLiteral("codex-hook.log")); }
QString kimiHookDebugLog() { return diagnosticsFile(QStringLiteral("kimi-hook-debug.log")); }
QString voiceRelayLog() { return diagnosticsFile(QStringLiteral("voice-relay.log")); }
QString nativeSpeechLog() { return diagnosticsFile(QStringLiteral("native-speech.log")); }
QString defaultPluginsDir() { return join(applicationSupport(), QStringLiteral("plugins")); }

QString pluginsRoot()
{
    const QString overridden = env("QIVLET_PLUGINS_DIR");
    return overridden.isEmpty() ? defaultPluginsDir() : overridden;
}

QString voiceInputStoreFile()
{
    return join(home(), QStringLiteral("Library/Application Support/QivletStudio/voice-input-store.json"));
}

QString typelessConfigFile()
{
    return join(home(), QStringLiteral("Library/Application Support/NimboKeyboard/typeless_config.json"));
}

QString launchAgentsDir() { return join(home(), QStringLiteral("Library/LaunchAgents")); }
QString launchAgentPlist() { return join(launchAgentsDir(), QStringLiteral("lab.morvu.qivletconfig.agent.plist")); }
QString systemdUserDir() { return join(configHome(), QStringLiteral("systemd/user")); }
QString systemdAgentUnit() { return join(systemdUserDir(), QStringLiteral("lab.morvu.qivletconfig.agent.service")); }

QString claudeDir() { return join(home(), QStringLiteral(".claude")); }
QString claudeSettings() { return join(claudeDir(), QStringLiteral("settings.json")); }
QString cursorDir() { return join(home(), QStringLiteral(".cursor")); }
QString cursorHooks() { return join(cursorDir(), QStringLiteral("hooks.json")); }
QString cursorCliConfig() { return join(cursorDir(), QStringLiteral("cli-config.json")); }
QString cursorPermissions() { return join(cursorDir(), QStringLiteral("permissions.json")); }
QString codexDir() { return join(home(), QStringLiteral(".codex")); }
QString codexConfig() { return join(codexDir(), QStringLiteral("config.toml")); }
QString kimiDir() { return join(home(), QStringLiteral(".kimi")); }
QString kimiConfig() { return join(kimiDir(), QStringLiteral("config.toml")); }
QString zshrc() { return join(home(), QStringLiteral(".zshrc")); }
QString localBinCodex() { return join(home(), QStringLiteral(".local/bin/codex")); }

QString configHome()
{
    const QString xdg = env("XDG_CONFIG_HOME");
    return xdg.isEmpty() ? join(home(), QStringLiteral(".config")) : xdg;
}

QString userDefaultsDir() { return join(configHome(), QStringLiteral("lab.morvu")); }
QString userDefaultsFile(const QString& domain) { return join(userDefaultsDir(), domain + QStringLiteral(".json")); }

QString runtimeDir()
{
    const QString xdg = env("XDG_RUNTIME_DIR");
    return xdg.isEmpty() ? QStringLiteral("/tmp") : xdg;
}

QString daemonSocket() { return QStringLiteral("/tmp/qivlet.sock"); }

QString shareDir()
{
    const QString overridden = env("QIVLET_SHARE_DIR");
    if (!overridden.isEmpty())
        return overridden;
    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    return QDir::cleanPath(exeDir + QStringLiteral("/../share/qivlet"));
}

}  // namespace Paths
