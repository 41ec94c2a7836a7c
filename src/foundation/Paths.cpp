/*
 * Offers the program's file locations as QString, taking most of them from PathNames, which works
 * with std::string. Each of those functions asks PathNames again on every call and caches nothing
 * here. Two functions have logic of their own: forDisplay() shortens a path for showing, and
 * shareDir() finds the shared data from the executable's place.
 */
#include "foundation/Paths.h"

#include "base/PathNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Decodes with Qt's file name encoding, the counterpart of the encodeName() used for the arguments
// of diagnosticsFile() and userDefaultsFile(), so names go both ways by the same rule.
QString q(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

namespace Paths {

QString home() { return q(PathNames::home()); }
QString dataHome() { return q(PathNames::dataHome()); }
QString stateHome() { return q(PathNames::stateHome()); }
QString applicationData() { return q(PathNames::applicationData()); }
QString applicationState() { return q(PathNames::applicationState()); }
QString liveStateFile() { return q(PathNames::liveStateFile()); }
QString diagnosticsDir() { return q(PathNames::diagnosticsDir()); }
QString agentLog() { return q(PathNames::agentLog()); }
QString bleCommLog() { return q(PathNames::bleCommLog()); }
QString permissionRequestLog() { return q(PathNames::permissionRequestLog()); }
QString codexHookLog() { return q(PathNames::codexHookLog()); }
QString kimiHookDebugLog() { return q(PathNames::kimiHookDebugLog()); }
QString voiceRelayLog() { return q(PathNames::voiceRelayLog()); }
QString nativeSpeechLog() { return q(PathNames::nativeSpeechLog()); }
QString defaultPluginsDir() { return q(PathNames::defaultPluginsDir()); }
QString pluginsRoot() { return q(PathNames::pluginsRoot()); }
QString voiceInputStoreFile() { return q(PathNames::voiceInputStoreFile()); }
QString typelessConfigFile() { return q(PathNames::typelessConfigFile()); }
QString launchAgentsDir() { return q(PathNames::launchAgentsDir()); }
QString launchAgentPlist() { return q(PathNames::launchAgentPlist()); }
QString legacyLibrary() { return q(PathNames::legacyLibrary()); }
QString systemdUserDir() { return q(PathNames::systemdUserDir()); }
QString systemdAgentUnit() { return q(PathNames::systemdAgentUnit()); }
QString autostartDir() { return q(PathNames::autostartDir()); }
QString autostartEntry() { return q(PathNames::autostartEntry()); }
QString claudeDir() { return q(PathNames::claudeDir()); }
QString claudeSettings() { return q(PathNames::claudeSettings()); }
QString cursorDir() { return q(PathNames::cursorDir()); }
QString cursorHooks() { return q(PathNames::cursorHooks()); }
QString cursorCliConfig() { return q(PathNames::cursorCliConfig()); }
QString cursorPermissions() { return q(PathNames::cursorPermissions()); }
QString codexDir() { return q(PathNames::codexDir()); }
QString codexConfig() { return q(PathNames::codexConfig()); }
QString kimiDir() { return q(PathNames::kimiDir()); }
QString kimiConfig() { return q(PathNames::kimiConfig()); }
QString zshrc() { return q(PathNames::zshrc()); }
QString localBinCodex() { return q(PathNames::localBinCodex()); }
QString configHome() { return q(PathNames::configHome()); }
QString userDefaultsDir() { return q(PathNames::userDefaultsDir()); }
QString runtimeDir() { return q(PathNames::runtimeDir()); }
QString daemonSocket() { return q(PathNames::daemonSocket()); }
QString agentSocket() { return q(PathNames::agentSocket()); }
QString diagnosticsFile(const QString& name) { return q(PathNames::diagnosticsFile(QFile::encodeName(name).toStdString())); }
QString userDefaultsFile(const QString& domain) { return q(PathNames::userDefaultsFile(QFile::encodeName(domain).toStdString())); }

QString forDisplay(const QString& path)
{
    // Cleaning removes a trailing slash, which the comparisons below depend on. A root of "/" is
    // left out because it would turn every absolute path into a "~" path.
    const QString root = QDir::cleanPath(home());
    if (root == QLatin1String("/") || root.isEmpty())
        return path;
    if (path == root)
        return QStringLiteral("~");
    // The added slash keeps siblings apart: with home /home/u, /home/u/a becomes ~/a, but
    // /home/u2/a stays whole.
    if (path.startsWith(root + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(root.size());
    return path;
}

QString shareDir()
{
    // A non-empty override is returned as given, neither cleaned nor checked for existence.
    const QString overridden = qEnvironmentVariable("QIVLET_SHARE_DIR");
    if (!overridden.isEmpty())
        return overridden;
    // applicationDirPath() needs an application object; before one exists, the /proc link is
    // resolved and its last part, the program's name, is cut off.
    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    // An executable in /opt/x/bin gives /opt/x/share/qivlet.
    return QDir::cleanPath(exeDir + QStringLiteral("/../share/qivlet"));
}

}  // namespace Paths
