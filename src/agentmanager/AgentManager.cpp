#include "agentmanager/AgentManager.h"

#include "agentmanager/AgentDiagnostics.h"
#include "agentmanager/AgentManagerLog.h"
#include "agentmanager/AgentSocketClient.h"
#include "agentmanager/BluetoothOwnerStore.h"
#include "agentmanager/ClaudeHookInstaller.h"
#include "agentmanager/CursorHookInstaller.h"
#include "agentmanager/CursorPermissionMerges.h"
#include "agentmanager/HookCommandLine.h"
#include "agentmanager/PropertyListReader.h"
#include "agentmanager/ToolFolder.h"
#include "foundation/Paths.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/stat.h>
#include <unistd.h>

AgentManager::AgentManager(const Options& options, QObject* parent)
    : QObject(parent),
      m_defaults(options.defaults ? *options.defaults : UserDefaults::standard()),
      m_socketPath(options.socketPath.isEmpty() ? Paths::daemonSocket() : options.socketPath),
      m_applicationDir(options.applicationDir)
{
    m_bluetoothConnectionOwner = BluetoothOwnerStore(m_defaults).load();
    refresh();
}

AgentManager::~AgentManager() = default;

AgentManager& AgentManager::shared()
{
    // Lives as long as the process; views may hold it to the very end.
    // QIVLET_AGENT_SOCKET points it at a daemon on another socket path.
    static AgentManager* const instance = [] {
        Options options;
        options.socketPath = qEnvironmentVariable("QIVLET_AGENT_SOCKET");
        return new AgentManager(options);
    }();
    return *instance;
}

AgentManager* AgentManager::create(QQmlEngine*, QJSEngine*)
{
    AgentManager* manager = &shared();
    QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
    return manager;
}

const QStringList& AgentManager::hookEvents()
{
    static const QStringList events{
        QStringLiteral("Notification"), QStringLiteral("PermissionRequest"), QStringLiteral("PreToolUse"),
        QStringLiteral("PostToolUse"),  QStringLiteral("Stop"),              QStringLiteral("SubagentStop"),
        QStringLiteral("SessionStart"), QStringLiteral("SessionEnd"),        QStringLiteral("UserPromptSubmit"),
        QStringLiteral("TaskCompleted"), QStringLiteral("PreCompact"),
    };
    return events;
}

const QStringList& AgentManager::cursorHookEvents()
{
    static const QStringList events{
        QStringLiteral("sessionStart"),      QStringLiteral("sessionEnd"),     QStringLiteral("preToolUse"),
        QStringLiteral("beforeShellExecution"), QStringLiteral("beforeMCPExecution"), QStringLiteral("beforeReadFile"),
        QStringLiteral("beforeSubmitPrompt"), QStringLiteral("postToolUse"),   QStringLiteral("stop"),
    };
    return events;
}

QString AgentManager::plistPath() const { return Paths::launchAgentPlist(); }

QString AgentManager::agentBinaryPath() const
{
    const QString folder = m_applicationDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_applicationDir;
    return QDir(folder).filePath(QString::fromLatin1(kAgentExecutableName));
}

std::optional<QString> AgentManager::installedAgentBinaryPath() const
{
    const std::optional<QVariant> plist = PropertyListReader::readFile(plistPath());
    if (!plist || plist->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant arguments = plist->toMap().value(QStringLiteral("ProgramArguments"));
    if (arguments.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = arguments.toList();
    for (const QVariant& argument : list) {
        if (argument.typeId() != QMetaType::QString)
            return std::nullopt;
    }
    if (list.isEmpty())
        return std::nullopt;
    return list.first().toString();
}

QString AgentManager::logFilePath() const
{
    QDir().mkpath(Paths::diagnosticsDir());
    return Paths::agentLog();
}

bool AgentManager::ensureLaunchAgentsDirectory(QString* error) const
{
    return ToolFolder::create(Paths::launchAgentsDir(), error);
}

bool AgentManager::isQivletHookCommand(const QString& command) { return HookCommandLine::isQivletHookCommand(command); }

bool AgentManager::ownSocketExists(const QString& path)
{
    // A socket that another user's process created is not our daemon.
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode)
           && status.st_uid == ::getuid();
}

void AgentManager::refresh()
{
    setFlag(m_isInstalled, QFileInfo::exists(plistPath()), &AgentManager::isInstalledChanged, this);
    setFlag(m_isRunning, ownSocketExists(m_socketPath), &AgentManager::isRunningChanged, this);
    setFlag(m_claudeHooksInstalled, detectClaudeHooksInstalled(), &AgentManager::claudeHooksInstalledChanged, this);
    setFlag(m_cursorHooksInstalled, detectCursorHooksInstalled(), &AgentManager::cursorHooksInstalledChanged, this);
    setFlag(m_codexHooksInstalled, detectCodexHooksInstalled(), &AgentManager::codexHooksInstalledChanged, this);
    setFlag(m_kimiHooksInstalled, detectKimiHooksInstalled(), &AgentManager::kimiHooksInstalledChanged, this);
    setFlag(m_hooksInstalled,
            m_claudeHooksInstalled || m_cursorHooksInstalled || m_codexHooksInstalled || m_kimiHooksInstalled,
            &AgentManager::hooksInstalledChanged, this);
    if (!m_isRunning) {
        setFlag(m_isAgentBLEConnected, false, &AgentManager::isAgentBLEConnectedChanged, this);
        return;
    }
    // Overlapping queries each publish when they answer; the last to arrive wins. The
    // watcher belongs to the manager, so nothing is published once it has gone.
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher] {
        const bool holdsKeyboard = watcher->result();
        watcher->deleteLater();
        setFlag(m_isAgentBLEConnected, holdsKeyboard, &AgentManager::isAgentBLEConnectedChanged, this);
        emit agentStatusAnswered(holdsKeyboard);
    });
    watcher->setFuture(
        QtConcurrent::run([path = m_socketPath] { return AgentSocketClient::querySocketBLEConnected(path); }));
}

bool AgentManager::querySocketBLEConnected(const QString& socketPath)
{
    return AgentSocketClient::querySocketBLEConnected(socketPath);
}

bool AgentManager::agentSocketAlive(const QString& socketPath) { return AgentSocketClient::agentSocketAlive(socketPath); }

QFuture<void> AgentManager::sendSwitchOverride(std::optional<quint8> value)
{
    return QtConcurrent::run([path = m_socketPath, value] { AgentSocketClient::sendSwitchOverride(path, value); });
}

QString AgentManager::readUserCursorHooksJsonForDisplay() const { return AgentDiagnostics::readUserCursorHooksJsonForDisplay(); }
QString AgentManager::readUserCursorCliConfigForDisplay() const { return AgentDiagnostics::readUserCursorCliConfigForDisplay(); }
QString AgentManager::readUserCodexConfigForDisplay() const { return AgentDiagnostics::readUserCodexConfigForDisplay(); }
QString AgentManager::readUserKimiConfigForDisplay() const { return AgentDiagnostics::readUserKimiConfigForDisplay(); }
QString AgentManager::readPermissionRequestLog() const { return AgentDiagnostics::readPermissionRequestLog(); }
QString AgentManager::readCodexHookLog() const { return AgentDiagnostics::readCodexHookLog(); }

std::optional<QString> AgentManager::prettyJsonString(const QString& path) { return AgentDiagnostics::prettyJsonString(path); }

bool AgentManager::detectClaudeHooksInstalled() const
{
    return ClaudeHookInstaller(agentBinaryPath(), hookEvents(), Paths::claudeSettings()).detect();
}

bool AgentManager::detectCursorHooksInstalled() const
{
    return CursorHookInstaller(agentBinaryPath(), cursorHookEvents(), Paths::cursorHooks()).detect();
}

bool AgentManager::detectCodexHooksInstalled() const { return false; }
bool AgentManager::detectKimiHooksInstalled() const { return false; }

QString AgentManager::installClaudeHooks() const
{
    return ClaudeHookInstaller(agentBinaryPath(), hookEvents(), Paths::claudeSettings()).install();
}

void AgentManager::removeClaudeHooks()
{
    ClaudeHookInstaller(agentBinaryPath(), hookEvents(), Paths::claudeSettings()).remove();
}

QString AgentManager::installCursorHooks() const
{
    return CursorHookInstaller(agentBinaryPath(), cursorHookEvents(), Paths::cursorHooks()).install();
}

QString AgentManager::performRemoveCursorHooksUserMessage(bool writeAndLog, bool preferCompact) const
{
    return CursorHookInstaller(agentBinaryPath(), cursorHookEvents(), Paths::cursorHooks())
        .performRemoveUserMessage(writeAndLog, preferCompact);
}

void AgentManager::installClaudeHooksOnly()
{
    runHookAction([this] { return installClaudeHooks(); }, QStringLiteral("Claude Hooks 已写入 ~/.claude/settings.json。"));
}

void AgentManager::installCursorHooksOnly()
{
    runHookAction([this] { return installCursorHooks(); }, QStringLiteral("Cursor Hooks 已写入 ~/.cursor/hooks.json。"));
}

void AgentManager::removeCursorHooksOnly()
{
    runHookAction([this] { return performRemoveCursorHooksUserMessage(true, false); }, QString());
}

void AgentManager::runHookAction(const std::function<QString()>& action, const QString& successText)
{
    setAgentOperationInProgress(true);
    const QString text = action();
    setAgentUserAlert(text.isEmpty() ? successText : text);
    refresh();
    setAgentOperationInProgress(false);
}

QString AgentManager::mergeUserCursorCliConfigForShellAutoApprove()
{
    return CursorPermissionMerges(Paths::cursorCliConfig(), Paths::cursorPermissions())
        .mergeUserCursorCliConfigForShellAutoApprove();
}

QString AgentManager::mergeUserCursorPermissionsJsonForAgentTUI()
{
    return CursorPermissionMerges(Paths::cursorCliConfig(), Paths::cursorPermissions())
        .mergeUserCursorPermissionsJsonForAgentTUI();
}

QStringList AgentManager::stringArrayValue(const std::optional<QJsonValue>& value)
{
    return CursorPermissionMerges::stringArrayValue(value);
}

void AgentManager::install() { unavailable("install", true); }
void AgentManager::start() { unavailable("start", true); }
void AgentManager::stop() { unavailable("stop", false); }
void AgentManager::uninstall(QivletBLEManager*) { unavailable("uninstall", false); }
void AgentManager::setBluetoothConnectionOwner(BluetoothConnectionOwner, QivletBLEManager&)
{
    unavailable("setBluetoothConnectionOwner", false);
}
void AgentManager::applyBluetoothOwner(BluetoothConnectionOwner, QivletBLEManager&, bool)
{
    unavailable("applyBluetoothOwner", false);
}
void AgentManager::installCodexHooksOnly() { unavailable("installCodexHooksOnly", true); }
void AgentManager::installKimiHooksOnly() { unavailable("installKimiHooksOnly", true); }
void AgentManager::removeCodexHooksOnly() { unavailable("removeCodexHooksOnly", true); }
void AgentManager::removeKimiHooksOnly() { unavailable("removeKimiHooksOnly", true); }

void AgentManager::unavailable(const char* operation, bool reportToUser)
{
    qCWarning(lcAgentManager, "%s is not available in this build; nothing was changed", operation);
    if (reportToUser)
        setAgentUserAlert(QStringLiteral("此版本尚未提供该操作，未修改任何文件。"));
}

void AgentManager::setFlag(bool& field, bool value, void (AgentManager::*changed)(), AgentManager* self)
{
    if (field == value)
        return;
    field = value;
    emit(self->*changed)();
}

void AgentManager::setAgentUserAlert(std::optional<QString> alert)
{
    if (alert == m_agentUserAlert)
        return;
    m_agentUserAlert = std::move(alert);
    emit agentUserAlertChanged();
}

void AgentManager::setAgentOperationInProgress(bool inProgress)
{
    setFlag(m_isAgentOperationInProgress, inProgress, &AgentManager::isAgentOperationInProgressChanged, this);
}

void AgentManager::publishBluetoothConnectionOwner(BluetoothConnectionOwner owner)
{
    BluetoothOwnerStore(m_defaults).store(owner);
    if (owner == m_bluetoothConnectionOwner)
        return;
    m_bluetoothConnectionOwner = owner;
    emit bluetoothConnectionOwnerChanged();
}
