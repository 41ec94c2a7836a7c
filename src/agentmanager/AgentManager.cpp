#include "agentmanager/AgentManager.h"

#include "agentmanager/AgentAlertText.h"
#include "agentmanager/AgentManagerLog.h"
#include "agentmanager/AgentSocketClient.h"
#include "agentmanager/AiToolTexts.h"
#include "agentmanager/BluetoothHandOverTexts.h"
#include "agentmanager/BluetoothOwnerStore.h"
#include "agentmanager/CursorPermissionMerges.h"
#include "agentmanager/LaunchAgentTexts.h"
#include "agentmanager/StudioKeyboardLease.h"
#include "platform/KeyboardClaim.h"
#include "agentmanager/SwitchOverrideQueue.h"
#include "foundation/Paths.h"
#include "foundation/ProcessRunner.h"
#include "foundation/Scheduler.h"
#include "foundation/UserDefaults.h"
#include "keyboard/QivletBLEManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJSEngine>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

AgentManager::AgentManager(const Options& options, QObject* parent)
    : QObject(parent),
      m_defaults(options.defaults ? *options.defaults : UserDefaults::standard()),
      m_socketPath(options.socketPath.isEmpty() ? Paths::agentSocket() : options.socketPath),
      m_applicationDir(options.applicationDir),
      m_scheduler(options.scheduler ? *options.scheduler : Scheduler::standard()),
      m_ownServiceControl(options.serviceControl ? nullptr : ServiceControl::forPlatform(ProcessRunner::system())),
      m_serviceControl(options.serviceControl ? options.serviceControl : m_ownServiceControl.get()),
      m_switchOverrides(std::make_unique<SwitchOverrideQueue>(
          [path = m_socketPath](std::optional<quint8> value) { AgentSocketClient::sendSwitchOverride(path, value); })),
      m_table({agentBinaryPath(), options.searchPath, options.processRunner, options.codexBuiltInCommand}),
      m_toolFilesSettle(m_scheduler),
      m_keyboardClaim(options.keyboardClaim),
      m_daemonWatch(m_scheduler)
{
    m_bluetoothConnectionOwner = BluetoothOwnerStore(m_defaults).load();
    m_lease = std::make_unique<StudioKeyboardLease>(m_socketPath, m_scheduler);
    connect(m_lease.get(), &StudioKeyboardLease::lost, this, [this] { retakeLease(0); });
    // A daemon that comes up while the keyboard is lent lends it too.
    connect(this, &AgentManager::isRunningChanged, this, [this] {
        if (m_keyboardLent && m_isRunning && !m_lease->isHeld() && !m_lease->isPending())
            takeLease();
    });
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &AgentManager::restoreDaemonAtQuit);
    refresh();
    // Known before anyone installs: the linkage page says at once when nothing can run as a unit.
    probeServiceManager({});
}

AgentManager::~AgentManager() = default;

AgentManager& AgentManager::shared()
{
    // Lives as long as the process; views may hold it to the very end.
    // One claim per process: the copies of the application on the user's displays
    // decide with it which one holds the keyboard.
    static KeyboardClaim* const claim = new KeyboardClaim(KeyboardClaim::defaultPath());
    Options options;
    options.keyboardClaim = claim;
    static AgentManager* const instance = new AgentManager(options);
    return *instance;
}

AgentManager* AgentManager::create(QQmlEngine*, QJSEngine*)
{
    AgentManager* manager = &shared();
    QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
    return manager;
}

QString AgentManager::serviceFilePath() const { return serviceControl().definitionPath(launchJob()); }

QString AgentManager::agentBinaryPath() const
{
    const QString folder = m_applicationDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_applicationDir;
    return QDir(folder).filePath(QString::fromLatin1(kAgentExecutableName));
}

QString AgentManager::logFilePath() const
{
    QDir().mkpath(Paths::diagnosticsDir());
    return Paths::agentLog();
}

bool AgentManager::ownSocketExists(const QString& path)
{
    // A socket that another user's process created is not our daemon.
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode)
           && status.st_uid == ::getuid();
}

bool AgentManager::daemonAnswers() const
{
    // A socket file left by a daemon that was killed counts as none.
    return ownSocketExists(m_socketPath) && agentSocketAlive(m_socketPath);
}

void AgentManager::refresh()
{
    // Only a unit file installs the agent: a folder (or anything else) at its path does not.
    const QFileInfo unit(serviceFilePath());
    const bool unusable = unit.exists() && !unit.isFile();
    if (unusable && !std::exchange(m_unusableUnitPathSaid, true))
        qCWarning(lcAgentManager).noquote() << LaunchAgentTexts::unitPathUnusable(unit.filePath());
    else if (!unusable)
        m_unusableUnitPathSaid = false;
    setFlag(m_isInstalled, unit.isFile(), &AgentManager::isInstalledChanged, this);
    refreshHooks();
    refreshDaemonState();
}

void AgentManager::refreshHooks()
{
    QList<AiToolStatus> tools = m_table.read();
    if (tools == m_tools)
        return;
    m_tools = std::move(tools);
    emit toolsChanged();
}

const AiToolStatus* AgentManager::tool(const QString& id) const
{
    for (const AiToolStatus& status : m_tools)
        if (status.id == id)
            return &status;
    return nullptr;
}

bool AgentManager::hooksInstalled() const
{
    return std::any_of(m_tools.cbegin(), m_tools.cend(), [](const AiToolStatus& tool) { return tool.hooked(); });
}

bool AgentManager::hooksInstalled(const QString& id) const
{
    const AiToolStatus* status = tool(id);
    return status && status->hooked();
}

void AgentManager::watchToolFiles(bool watched)
{
    if (!watched) {
        m_toolFilesSettle.cancel();
        m_toolFileWatch.reset();
        return;
    }
    if (m_toolFileWatch)
        return;
    m_toolFileWatch = std::make_unique<QFileSystemWatcher>();
    // A file written anew (a temporary file renamed over it) leaves the watch: it is
    // watched again after each change.
    const auto follow = [this] {
        const QStringList watched = m_toolFileWatch->files() + m_toolFileWatch->directories();
        for (const QString& path : AiToolTable::watchedPaths())
            if (!watched.contains(path) && QFileInfo::exists(path))
                m_toolFileWatch->addPath(path);
    };
    follow();
    // A tool writes in bursts, and a refresh reads and parses every tool's files: one
    // refresh once the burst has settled.
    const auto changed = [this, follow] {
        follow();
        m_toolFilesSettle.startSingleShot(kToolFilesSettling, [this] { refreshHooks(); });
    };
    connect(m_toolFileWatch.get(), &QFileSystemWatcher::fileChanged, this, changed);
    connect(m_toolFileWatch.get(), &QFileSystemWatcher::directoryChanged, this, changed);
}

void AgentManager::setText(QString& field, const QString& value, void (AgentManager::*changed)())
{
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

std::optional<unsigned> AgentManager::foreignSocketOwner() const
{
    struct stat status {};
    if (::lstat(QFile::encodeName(m_socketPath).constData(), &status) != 0 || status.st_uid == ::getuid())
        return std::nullopt;
    return static_cast<unsigned>(status.st_uid);
}

QString AgentManager::handStartAdvice(const QString& withHandStart) const
{
    const std::optional<unsigned> owner = foreignSocketOwner();
    return owner ? LaunchAgentTexts::socketHeldByOtherUser(m_socketPath, *owner) : withHandStart;
}

void AgentManager::refreshDaemonState()
{
    setText(m_socketProblem, handStartAdvice(QString()), &AgentManager::socketProblemChanged);
    setFlag(m_isRunning, daemonAnswers(), &AgentManager::isRunningChanged, this);
    if (!m_isRunning) {
        setFlag(m_isAgentBLEConnected, false, &AgentManager::isAgentBLEConnectedChanged, this);
        setText(m_liveStateProblem, QString(), &AgentManager::liveStateProblemChanged);
        updateKeyboardHolder();
        return;
    }
    // One question at a time; one asked meanwhile goes out once the answer is in.
    if (m_statusQueryInFlight) {
        m_statusQueryWanted = true;
        return;
    }
    m_statusQueryInFlight = true;
    inBackground<AgentSocketClient::DaemonStatus>([path = m_socketPath] { return AgentSocketClient::queryStatus(path); },
                       [this](const AgentSocketClient::DaemonStatus& status) {
                           m_statusQueryInFlight = false;
                           const bool holdsKeyboard = status.holdsKeyboard;
                           setText(m_liveStateProblem,
                                   status.liveStateProblem.isEmpty() || !m_isRunning
                                       ? QString()
                                       : LaunchAgentTexts::liveStateNotWritten(status.liveStatePath, status.liveStateProblem),
                                   &AgentManager::liveStateProblemChanged);
                           // A daemon that went while the question was out holds nothing.
                           setFlag(m_isAgentBLEConnected, holdsKeyboard && m_isRunning,
                                   &AgentManager::isAgentBLEConnectedChanged, this);
                           updateKeyboardHolder();
                           emit agentStatusAnswered(holdsKeyboard);
                           if (std::exchange(m_statusQueryWanted, false))
                               refreshDaemonState();
                       });
}

void AgentManager::updateKeyboardHolder()
{
    // What a daemon that starts meanwhile reads: the application uses the keyboard, or is about to.
    if (m_keyboardClaim && m_keyboardLink)
        m_keyboardClaim->setInUse((m_keyboardLink->isConnected() || m_keyboardLent || bluetoothHolder() == BluetoothConnectionOwner::qivletStudio)
                                  && !keyboardClaimNotOurs());
    const KeyboardHolder holder = KeyboardHolders::of(m_keyboardLink && m_keyboardLink->isConnected(),
                                                      m_isRunning && m_isAgentBLEConnected,
                                                      m_anotherCopy && m_anotherCopy->usesKeyboard);
    if (holder == m_keyboardHolder)
        return;
    m_keyboardHolder = holder;
    emit keyboardHolderChanged();
    // The sentence of another copy's claim names who is connected.
    if (m_anotherCopy)
        emit keyboardProblemChanged();
}

QString AgentManager::handStartCommand() const
{
    const auto word = [](const QString& text) {
        return text.contains(QLatin1Char(' ')) ? QLatin1Char('\'') + text + QLatin1Char('\'') : text;
    };
    return word(agentBinaryPath()) + QStringLiteral(" --socket ") + word(m_socketPath);
}

QString AgentManager::serviceManagerProblem() const
{
    if (m_serviceManagerReachable.value_or(true))
        return {};
    return handStartAdvice(LaunchAgentTexts::serviceManagerMissing(serviceControl().toolName(), handStartCommand()));
}

void AgentManager::probeServiceManager(std::function<void(bool, const QString&)> done)
{
    QPointer<AgentManager> self(this);
    serviceControl().probe(this, [self, done = std::move(done)](const LaunchctlResult& answer) {
        if (!self)
            return;
        const QString before = self->serviceManagerProblem();
        self->m_serviceManagerReachable = answer.ok;
        if (self->serviceManagerProblem() != before)
            emit self->serviceManagerProblemChanged();
        if (done)
            done(answer.ok, answer.mergedOutput);
    });
}

template <typename T>
void AgentManager::inBackground(std::function<T()> probe, std::function<void(T)> done)
{
    // The watcher belongs to the manager, so nothing is handed back once it has gone.
    auto* watcher = new QFutureWatcher<T>(this);
    connect(watcher, &QFutureWatcher<T>::finished, this, [watcher, done = std::move(done)] {
        const T answer = watcher->result();
        watcher->deleteLater();
        done(answer);
    });
    watcher->setFuture(QtConcurrent::run(std::move(probe)));
}

bool AgentManager::querySocketBLEConnected(const QString& socketPath)
{
    return AgentSocketClient::querySocketBLEConnected(socketPath);
}

bool AgentManager::agentSocketAlive(const QString& socketPath) { return AgentSocketClient::agentSocketAlive(socketPath); }

QFuture<void> AgentManager::sendSwitchOverride(std::optional<quint8> value)
{
    return m_switchOverrides->send(value);
}

void AgentManager::installToolHooks(const QString& id)
{
    const AiTool* const tool = m_table.find(id);
    if (!tool)
        return;
    runHookAction([this, tool](TextCompletion done) {
        const HookReading before = AiToolTable::read(*tool).hooks;
        tool->install(this, [tool, before, done = std::move(done)](const QString& text) {
            done(AiToolTexts::replaced(before) + (text.isEmpty() ? tool->installedText() : text));
        });
    });
}

void AgentManager::removeToolHooks(const QString& id)
{
    if (const AiTool* const tool = m_table.find(id))
        runHookAction([tool](const TextCompletion& done) { done(tool->remove()); });
}

void AgentManager::bringToolsToCurrent()
{
    setAgentOperationInProgress(true);
    const QList<AiToolStatus> before = m_table.read();
    m_table.bringToCurrent(this, [this, before](const AiToolTable::Outcomes& outcomes) {
        refresh();
        // Said when something changed or still waits: per tool on this machine.
        const bool quiet = std::all_of(before.cbegin(), before.cend(), [](const AiToolStatus& tool) { return !tool.wanting(); });
        QList<AgentAlertText::HookOutcome> present;
        for (const AgentAlertText::HookOutcome& outcome : outcomes)
            if (!outcome.absent)
                present << outcome;
        if (!quiet)
            setAgentUserAlert(AgentAlertText::hookLines(present));
        setAgentOperationInProgress(false);
    });
}

void AgentManager::runHookAction(const std::function<void(TextCompletion)>& action)
{
    setAgentOperationInProgress(true);
    action([this](const QString& text) {
        setAgentUserAlert(text);
        refresh();
        setAgentOperationInProgress(false);
    });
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

// --- Launch control --------------------------------------------------------------

ServiceControl::Job AgentManager::launchJob() const
{
    // The folders this application keeps its files in, so that the daemon the service
    // manager starts finds the same ones whatever that manager's own environment says.
    QStringList environment;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            environment << QString::fromLatin1(name) + QLatin1Char('=') + value;
    }
    return {label(), {agentBinaryPath(), QStringLiteral("--socket"), m_socketPath}, logFilePath(), environment};
}

bool AgentManager::writeServiceDefinition()
{
    const ServiceControl::Job job = launchJob();
    QString error;
    if (const QFileInfo unit(serviceControl().definitionPath(job)); unit.exists() && !unit.isFile()) {
        setAgentUserAlert(LaunchAgentTexts::unitPathUnusable(unit.filePath()));
        return false;
    }
    if (!serviceControl().writeDefinition(job, &error)) {
        const QString path = serviceControl().definitionPath(job);
        qCCritical(lcAgentManager).noquote() << "Agent 的 systemd 用户单元写入失败:" << error;
        setAgentUserAlert(LaunchAgentTexts::definitionNotWritable(path), error);
        return false;
    }
    qCInfo(lcAgentManager).noquote() << "Agent 的 systemd 用户单元已写入:" << serviceFilePath();
    return true;
}

void AgentManager::runService(ServiceVerb verb, ServiceControl::Completion done)
{
    ServiceControl::Completion answer = [done = std::move(done)](const LaunchctlResult& result) {
        if (done)
            done(result);
    };
    switch (verb) {
    case ServiceVerb::load: serviceControl().load(launchJob(), this, std::move(answer)); return;
    case ServiceVerb::start: serviceControl().start(launchJob(), this, std::move(answer)); return;
    case ServiceVerb::stop: serviceControl().stop(launchJob(), this, std::move(answer)); return;
    case ServiceVerb::unload: serviceControl().unload(launchJob(), this, std::move(answer)); return;
    }
}

bool AgentManager::isBenignLaunchctlLoadMessage(const QString& output)
{
    const QString lower = output.toLower();
    return !lower.isEmpty()
           && (lower.contains(QLatin1String("already")) || lower.contains(QLatin1String("repeated load")));
}

void AgentManager::removeStaleSocketIfNeeded()
{
    // A socket file of another user is never removed, nor one a live daemon answers
    // on: that daemon keeps serving the hooks, and nothing else could reach it.
    struct stat status {};
    const QByteArray path = QFile::encodeName(m_socketPath);
    if (::lstat(path.constData(), &status) != 0 || status.st_uid != ::getuid() || agentSocketAlive(m_socketPath))
        return;
    ::unlink(path.constData());
}

void AgentManager::unloadAgentLaunchJobRemovingSocket(std::function<void()> done)
{
    auto finish = [this, done = std::move(done)] {
        removeStaleSocketIfNeeded();
        if (done)
            done();
    };
    if (QFileInfo::exists(serviceFilePath()))
        runService(ServiceVerb::stop, [finish](const LaunchctlResult&) { finish(); });
    else
        finish();
}

void AgentManager::askRunningDaemon(BluetoothConnectionOwner owner, bool isLaunch, std::function<void(bool)> done)
{
    if (!agentSocketAlive(m_socketPath)) {
        if (done)
            done(false);
        return;
    }
    inBackground<std::optional<bool>>(
        [path = m_socketPath, value = BluetoothConnectionOwners::text(owner)] {
            return AgentSocketClient::askBluetoothOwner(path, value);
        },
        [this, owner, isLaunch, done = std::move(done)](std::optional<bool> answer) {
            const bool toStudio = owner == BluetoothConnectionOwner::qivletStudio;
            if (answer && *answer) {
                qCInfo(lcAgentManager).noquote() << (toStudio ? BluetoothHandOverTexts::otherDaemonReleasedLog(m_socketPath)
                                                              : BluetoothHandOverTexts::otherDaemonHoldsLog(m_socketPath));
            } else if (answer && toStudio) {
                // A daemon of an earlier build: it keeps the keyboard, and the user is told so.
                qCInfo(lcAgentManager).noquote() << BluetoothHandOverTexts::otherDaemonKeepsKeyboardLog(m_socketPath);
                if (!isLaunch)
                    setAgentUserAlert(BluetoothHandOverTexts::otherDaemonKeepsKeyboardAlert(m_socketPath));
            }
            if (done)
                done(answer.has_value());
        });
}

void AgentManager::install()
{
    setAgentUserAlert(std::nullopt);
    setAgentOperationInProgress(true);
    const QFileInfo program(agentBinaryPath());
    if (!program.isFile() || !program.isExecutable()) {
        setAgentUserAlert(LaunchAgentTexts::agentProgramMissing());
        setAgentOperationInProgress(false);
        return;
    }
    // Without a service manager a unit would only read as installed and never run:
    // none is written, the hooks are installed all the same, and the user learns what
    // runs the daemon instead.
    probeServiceManager([this](bool reachable, const QString& output) {
        if (!reachable) {
            qCInfo(lcAgentManager).noquote() << "no user service manager:" << output;
            setAgentUserAlert(daemonAnswers() ? LaunchAgentTexts::serviceManagerMissingHandStarted(
                                                    serviceControl().toolName(), m_socketPath)
                                              : serviceManagerProblem(),
                              LaunchAgentTexts::details({{serviceControl().toolName(), output}}));
            installHooksAndReport(false, true);
            return;
        }
        unloadAgentLaunchJobRemovingSocket([this] {
            if (!writeServiceDefinition()) {
                setAgentOperationInProgress(false);
                return;
            }
            if (m_bluetoothConnectionOwner != BluetoothConnectionOwner::agentDaemon) {
                installHooksAndReport(false, false);
                return;
            }
            runService(ServiceVerb::load, [this](const LaunchctlResult& load) {
                const bool failed = !load.ok && !isBenignLaunchctlLoadMessage(load.mergedOutput);
                if (failed) {
                    qCCritical(lcAgentManager, "%s failed: %s", qUtf8Printable(serviceControl().loadCommand()),
                               qUtf8Printable(load.mergedOutput));
                    setAgentUserAlert(handStartAdvice(LaunchAgentTexts::loadFailed(serviceControl().toolName(), handStartCommand())),
                                      LaunchAgentTexts::details({{serviceControl().loadCommand(), load.mergedOutput}}));
                }
                installHooksAndReport(true, failed);
            });
        });
    });
}

void AgentManager::installHooksAndReport(bool daemonOwns, bool loadFailed)
{
    m_table.bringToCurrent(this, [this, daemonOwns, loadFailed](const AiToolTable::Outcomes& hooks) {
        refresh();
        // One sentence of what happened; the service tool's output, then one line per tool, in the details.
        QStringList details{AgentAlertText::hookLines(hooks)};
        if (daemonOwns && !loadFailed)
            details.prepend(LaunchAgentTexts::loadRan(serviceControl().loadCommand(), logFilePath()));
        if (m_agentUserAlert) {
            if (!m_agentUserAlertDetails.isEmpty())
                details.prepend(m_agentUserAlertDetails);
            setAgentUserAlert(*m_agentUserAlert + AgentAlertText::hooksAfterFailure(hooks), details.join(QStringLiteral("\n\n")));
        } else {
            setAgentUserAlert(AgentAlertText::installed(daemonOwns, hooks), details.join(QStringLiteral("\n\n")));
        }
        setAgentOperationInProgress(false);
    });
}

void AgentManager::start()
{
    if (!m_isInstalled) {
        setAgentUserAlert(LaunchAgentTexts::notInstalled());
        return;
    }
    setAgentOperationInProgress(true);
    auto loadAndStart = [this] {
        runService(ServiceVerb::load, [this](const LaunchctlResult& load) {
            runService(ServiceVerb::start, [this, load](const LaunchctlResult& started) {
                QPointer<AgentManager> self(this);
                m_scheduler.singleShot(std::chrono::milliseconds(1250), [self, load, started] {
                    if (!self)
                        return;
                    self->setAgentOperationInProgress(false);
                    self->refresh();
                    const QString tool = self->serviceControl().toolName();
                    const bool loadOk = load.ok || isBenignLaunchctlLoadMessage(load.mergedOutput);
                    const QString details = LaunchAgentTexts::details(
                        {{self->serviceControl().loadCommand(), load.mergedOutput}, {tool + QStringLiteral(" start"), started.mergedOutput}});
                    if (self->m_isRunning) {
                        if (!loadOk || !started.ok)
                            self->setAgentUserAlert(LaunchAgentTexts::runningWithNotes(tool), details);
                        return;
                    }
                    self->setAgentUserAlert(
                        self->handStartAdvice(LaunchAgentTexts::notRunning(tool, self->m_socketPath, self->logFilePath())),
                        details);
                });
            });
        });
    };
    probeServiceManager([this, loadAndStart](bool reachable, const QString& output) {
        if (!reachable) {
            setAgentOperationInProgress(false);
            setAgentUserAlert(serviceManagerProblem(), LaunchAgentTexts::details({{serviceControl().toolName(), output}}));
            return;
        }
        // After the application moved (or the files' places changed) the unit is
        // written anew before it is loaded.
        if (serviceControl().definitionMatches(launchJob())) {
            loadAndStart();
            return;
        }
        unloadAgentLaunchJobRemovingSocket([this, loadAndStart] {
            if (writeServiceDefinition())
                loadAndStart();
            else
                setAgentOperationInProgress(false);
        });
    });
}

void AgentManager::stop()
{
    const auto afterStop = [this](const std::optional<LaunchctlResult>& stopped) {
        removeStaleSocketIfNeeded();
        // The service tool answers once the unit has stopped: a daemon that still
        // answers is one the unit did not start, and the user learns so at once.
        const QString tool = serviceControl().toolName();
        if (stopped && !stopped->ok && !m_serviceManagerReachable.value_or(true))
            setAgentUserAlert(serviceManagerProblem(), LaunchAgentTexts::details({{tool, stopped->mergedOutput}}));
        else if (stopped && !stopped->ok)
            setAgentUserAlert(LaunchAgentTexts::stopFailed(tool),
                              LaunchAgentTexts::details({{tool + QStringLiteral(" stop"), stopped->mergedOutput}}));
        else if (agentSocketAlive(m_socketPath))
            setAgentUserAlert(LaunchAgentTexts::stopLeftOtherDaemon(m_socketPath));
        refreshLater(std::chrono::milliseconds(1000));
    };
    if (!QFileInfo::exists(serviceFilePath())) {
        afterStop(std::nullopt);
        return;
    }
    probeServiceManager([this, afterStop](bool, const QString&) {
        runService(ServiceVerb::stop, [afterStop](const LaunchctlResult& stopped) { afterStop(stopped); });
    });
}

void AgentManager::uninstall(QivletBLEManager* bleManager)
{
    // A hand-over still pending would otherwise bring the daemon back or report on it.
    ++m_handOverGeneration;
    const bool hadUnit = QFileInfo::exists(serviceFilePath());
    runService(ServiceVerb::unload, [this, hadUnit, link = QPointer<QivletBLEManager>(bleManager)](const LaunchctlResult& unloaded) {
        removeAfterUnload(link);
        // Only a unit that was there and a manager that answered but refused are worth
        // a word: where no manager answers, nothing ran as a unit.
        if (hadUnit && !unloaded.ok && m_serviceManagerReachable.value_or(true))
            setAgentUserAlert(LaunchAgentTexts::unloadFailed(serviceControl().toolName()),
                              LaunchAgentTexts::details({{serviceControl().toolName() + QStringLiteral(" disable --now"),
                                                          unloaded.mergedOutput}}));
    });
}

void AgentManager::removeAfterUnload(QivletBLEManager* bleManager)
{
    serviceControl().removeDefinition(launchJob());
    // No tool keeps approving on its own once the agent is gone: each is left as
    // the manual lever position leaves it.
    m_table.removeAllAndLeaveManual();
    removeStaleSocketIfNeeded();
    // Let go for good first, so that the lease's end changes nothing.
    askRunningDaemon(BluetoothConnectionOwner::qivletStudio, true, [this](bool) { endLease(); });
    setKeyboardLent(false);
    publishBluetoothConnectionOwner(BluetoothConnectionOwner::qivletStudio);
    setKeyboardFellBack(false);
    if (bleManager)
        bleManager->setSuppressAutomaticConnection(false);
    qCInfo(lcAgentManager, "已卸载 agent + hooks");
    refresh();
}

void AgentManager::refreshLater(std::chrono::milliseconds delay)
{
    QPointer<AgentManager> self(this);
    m_scheduler.singleShot(delay, [self] {
        if (self)
            self->refresh();
    });
}

// --- Bluetooth owner hand-over -----------------------------------------------------

void AgentManager::setBluetoothConnectionOwner(BluetoothConnectionOwner owner, QivletBLEManager& bleManager)
{
    if (keyboardClaimNotOurs()) {
        // The copy that holds the keyboard decides; a hand-back here only drops the wish to borrow it.
        if (owner == BluetoothConnectionOwner::agentDaemon)
            m_lendWanted = false;
        if (owner != m_bluetoothConnectionOwner)
            setAgentUserAlert(keyboardProblem());
        return;
    }
    // The keyboard lent for an edit becomes the application's for good when the
    // user makes it the owner.
    if (owner == m_bluetoothConnectionOwner && bluetoothHolder() == owner && !m_keyboardLent)
        return;
    publishBluetoothConnectionOwner(owner);
    applyBluetoothOwner(owner, bleManager, false);
}

void AgentManager::lendKeyboardToStudio(QivletBLEManager& bleManager)
{
    if (keyboardClaimNotOurs()) {
        m_lendWanted = true;  // lent once the claim is ours
        return;
    }
    if (m_bluetoothConnectionOwner == BluetoothConnectionOwner::qivletStudio)
        return;
    const quint64 generation = ++m_handOverGeneration;
    m_lendLink = &bleManager;
    setKeyboardFellBack(false);
    setKeyboardLent(true);
    publishBluetoothConnectionOwner(BluetoothConnectionOwner::qivletStudio, false);
    if (agentSocketAlive(m_socketPath)) {
        // The daemon holds the keyboard, or may: the link waits for its answer.
        bleManager.setSuppressAutomaticConnection(true);
        takeLease();
    } else {
        bleManager.setSuppressAutomaticConnection(false);
        reconnectLater(QPointer<QivletBLEManager>(&bleManager), std::chrono::milliseconds(600), generation);
    }
    refreshLater(std::chrono::milliseconds(1100));
}

void AgentManager::retryKeyboardRequest()
{
    if (!m_keyboardLent || keyboardClaimNotOurs())
        return;
    setLeaseTimedOut(false);
    if (agentSocketAlive(m_socketPath))
        takeLease();
    else
        connectLinkNow();  // the daemon has gone meanwhile: nobody holds the keyboard
}

void AgentManager::connectLinkNow()
{
    QivletBLEManager* const link = m_lendLink ? m_lendLink.data() : m_keyboardLink.data();
    if (!link || !m_keyboardLent)
        return;
    link->setSuppressAutomaticConnection(false);
    if (!link->isConnected() && !link->isScanning())
        link->connectAutomatically();
}

void AgentManager::setLeaseTimedOut(bool timedOut)
{
    if (timedOut == m_leaseTimedOut)
        return;
    m_leaseTimedOut = timedOut;
    emit keyboardProblemChanged();
}

QString AgentManager::keyboardProblem() const
{
    if (m_claimProblem)
        return BluetoothHandOverTexts::claimUnusable(*m_claimProblem);
    if (m_anotherCopy)
        return BluetoothHandOverTexts::anotherCopyHolds(*m_anotherCopy, m_keyboardHolder);
    if (m_leaseTimedOut)
        return BluetoothHandOverTexts::requestTimedOut(
            int(std::chrono::duration_cast<std::chrono::seconds>(StudioKeyboardLease::kAnswerDeadline).count()));
    return {};
}

void AgentManager::takeLease()
{
    if (!agentSocketAlive(m_socketPath)) {
        connectLinkNow();  // nobody to ask; one that comes up is asked then
        return;
    }
    if (QivletBLEManager* const link = m_lendLink ? m_lendLink.data() : m_keyboardLink.data();
        link && m_keyboardLent && !link->isConnected())
        link->setSuppressAutomaticConnection(true);
    m_lease->take([this](StudioKeyboardLease::Outcome outcome) {
        if (outcome != StudioKeyboardLease::Outcome::timedOut && m_leaseTimedOut)
            qCInfo(lcAgentManager).noquote() << BluetoothHandOverTexts::lateAnswerLog();
        switch (outcome) {
        case StudioKeyboardLease::Outcome::granted:
            qCInfo(lcAgentManager).noquote() << BluetoothHandOverTexts::otherDaemonReleasedLog(m_socketPath);
            setLeaseTimedOut(false);
            connectLinkNow();
            return;
        case StudioKeyboardLease::Outcome::releasedForGood:
            // As before: its unit is stopped (one run by hand stays, without the
            // keyboard), and all is brought back on quit.
            m_restoreDaemonOnQuit = true;
            unloadAgentLaunchJobRemovingSocket();
            setLeaseTimedOut(false);
            connectLinkNow();
            return;
        case StudioKeyboardLease::Outcome::noDaemon:
            // Nobody of ours answered: nobody else holds the keyboard.
            setLeaseTimedOut(false);
            connectLinkNow();
            return;
        case StudioKeyboardLease::Outcome::timedOut:
            // The daemon may still hold the keyboard: the link waits, and the user is told.
            qCInfo(lcAgentManager).noquote() << BluetoothHandOverTexts::requestTimedOutLog(m_socketPath);
            setLeaseTimedOut(true);
            return;
        }
    });
}

void AgentManager::retakeLease(int attempt)
{
    constexpr int kAttempts = 10;
    if (!m_keyboardLent || m_lease->isHeld() || m_lease->isPending())
        return;
    // A daemon that quit may be started again by its unit within a second or two.
    if (agentSocketAlive(m_socketPath)) {
        takeLease();
        return;
    }
    if (attempt + 1 >= kAttempts)
        return;
    QPointer<AgentManager> self(this);
    m_scheduler.singleShot(std::chrono::milliseconds(500), [self, attempt] {
        if (self)
            self->retakeLease(attempt + 1);
    });
}

void AgentManager::endLease()
{
    setKeyboardLent(false);
    setLeaseTimedOut(false);
    m_lease->end();
}

void AgentManager::restoreDaemonAtQuit()
{
    endLease();
    if (!std::exchange(m_restoreDaemonOnQuit, false))
        return;
    // Quitting: nothing answers later, so nothing here waits for an answer.
    if (agentSocketAlive(m_socketPath))
        AgentSocketClient::askBluetoothOwner(m_socketPath, BluetoothConnectionOwners::text(BluetoothConnectionOwner::agentDaemon));
    else if (QFileInfo::exists(serviceFilePath()))
        serviceControl().startDetached(launchJob());
}

void AgentManager::applyBluetoothOwner(BluetoothConnectionOwner owner, QivletBLEManager& bleManager, bool isLaunch)
{
    using std::chrono::milliseconds;
    if (keyboardClaimNotOurs()) {
        // The copy that holds the keyboard has applied its owner; this one does once the claim is ours.
        m_launchOwnerPending = m_launchOwnerPending || isLaunch;
        return;
    }
    const quint64 generation = ++m_handOverGeneration;
    const QPointer<QivletBLEManager> link(&bleManager);
    if (owner == BluetoothConnectionOwner::qivletStudio) {
        setKeyboardFellBack(false);
        bleManager.setSuppressAutomaticConnection(false);
        // Answers in the background; the reconnect waits anyway. A daemon that still
        // answers once the unit has stopped is one the unit did not start: it is
        // asked to let the keyboard go, and keeps serving the hooks.
        // The lease, if any, ends once the daemon has let go for good.
        setKeyboardLent(false);
        unloadAgentLaunchJobRemovingSocket([this, isLaunch] {
            askRunningDaemon(BluetoothConnectionOwner::qivletStudio, isLaunch, [this](bool) {
                if (!m_keyboardLent)
                    m_lease->end();
            });
        });
        reconnectLater(link, milliseconds(isLaunch ? 700 : 600), generation);
        refreshLater(milliseconds(isLaunch ? 1200 : 1100));
        return;
    }
    bleManager.setSuppressAutomaticConnection(true);
    if (bleManager.hasPeripheral()) {
        if (bleManager.hasCentral())
            bleManager.disconnect();  // logs the release itself
        else
            bleManager.appendLog(BluetoothHandOverTexts::released());
    }
    // The application has let go: a daemon that lent the keyboard takes it at once,
    // and the steps below find it holding.
    endLease();
    m_restoreDaemonOnQuit = false;
    if (!m_isInstalled && !agentSocketAlive(m_socketPath)) {
        qCInfo(lcAgentManager).noquote() << BluetoothHandOverTexts::notInstalledLog();
        setKeyboardFellBack(true);
        bleManager.setSuppressAutomaticConnection(false);
        if (!isLaunch)
            setAgentUserAlert(BluetoothHandOverTexts::notInstalledAlert());
        reconnectLater(link, milliseconds(500), generation);
        return;
    }
    setKeyboardFellBack(false);
    scheduleHandOverStep(milliseconds(isLaunch ? 500 : 550), generation, [this, link, isLaunch, generation] {
        const auto probe = [this, link, isLaunch, generation] {
            refresh();
            probeDaemon(link, 1, isLaunch, generation);
        };
        // A daemon already answers (one the unit did not start, or the unit's own):
        // it is asked to take the keyboard; the unit is left as it is.
        if (agentSocketAlive(m_socketPath)) {
            askRunningDaemon(BluetoothConnectionOwner::agentDaemon, isLaunch, [probe](bool) { probe(); });
            return;
        }
        if (!m_isInstalled) {
            takeKeyboardBack(link, isLaunch);
            return;
        }
        // The unit as this application writes it (it may have moved, or the files'
        // places changed since the unit was written).
        if (!serviceControl().definitionMatches(launchJob()) && !writeServiceDefinition()) {
            takeKeyboardBack(link, isLaunch, std::nullopt, true);
            return;
        }
        runService(ServiceVerb::load, [this, link, isLaunch, generation, probe](const LaunchctlResult& load) {
            if (m_handOverGeneration != generation)
                return;
            // A service tool that cannot run the unit (no user instance of systemd)
            // says so at once; there is nothing to wait for.
            if (!load.ok && !isBenignLaunchctlLoadMessage(load.mergedOutput)) {
                takeKeyboardBack(link, isLaunch, load.mergedOutput);
                return;
            }
            runService(ServiceVerb::start, [this, link, isLaunch, generation, probe](const LaunchctlResult& started) {
                if (m_handOverGeneration != generation)
                    return;
                if (!started.ok) {
                    takeKeyboardBack(link, isLaunch, started.mergedOutput);
                    return;
                }
                probe();
            });
        });
    });
    refreshLater(milliseconds(isLaunch ? 1200 : 1100));
}

void AgentManager::scheduleHandOverStep(std::chrono::milliseconds delay, quint64 generation, std::function<void()> step)
{
    QPointer<AgentManager> self(this);
    m_scheduler.singleShot(delay, [self, generation, step = std::move(step)] {
        if (self && self->m_handOverGeneration == generation)
            step();
    });
}

void AgentManager::reconnectLater(QPointer<QivletBLEManager> link, std::chrono::milliseconds delay, quint64 generation)
{
    scheduleHandOverStep(delay, generation, [link] {
        if (link && !link->isConnected() && !link->isScanning())
            link->connectAutomatically();
    });
}

void AgentManager::probeDaemon(QPointer<QivletBLEManager> link, int attempt, bool isLaunch, quint64 generation)
{
    constexpr int kProbes = 10;
    scheduleHandOverStep(std::chrono::milliseconds(250), generation, [this, link, attempt, isLaunch, generation] {
        // The probe never waits (a connect without blocking).
        if (agentSocketAlive(m_socketPath))
            return;
        if (attempt < kProbes)
            probeDaemon(link, attempt + 1, isLaunch, generation);
        else
            takeKeyboardBack(link, isLaunch);
    });
}

void AgentManager::takeKeyboardBack(QivletBLEManager* link, bool isLaunch, const std::optional<QString>& failedOutput,
                                    bool said)
{
    // The daemon did not come up: the application holds the keyboard meanwhile, and
    // the owner stays the daemon.
    qCInfo(lcAgentManager).noquote() << BluetoothHandOverTexts::notStartedLog();
    setKeyboardFellBack(true);
    if (link)
        link->setSuppressAutomaticConnection(false);
    if (!isLaunch && !said)
        setAgentUserAlert(
            failedOutput && !m_serviceManagerReachable.value_or(true) ? serviceManagerProblem()
                                                                       : handStartAdvice(BluetoothHandOverTexts::notStartedAlert()),
            failedOutput ? LaunchAgentTexts::details({{serviceControl().toolName(), *failedOutput}}) : QString());
    if (link && !link->isConnected() && !link->isScanning())
        link->connectAutomatically();
    refresh();
}

void AgentManager::setKeyboardLink(QivletBLEManager* bleManager)
{
    if (bleManager == m_keyboardLink)
        return;
    disconnect(m_linkConnection);
    m_keyboardLink = bleManager;
    followKeyboardClaim();
    if (bleManager) {
        m_linkConnection =
            connect(bleManager, &QivletBLEManager::isConnectedChanged, this, &AgentManager::updateKeyboardHolder);
        // A daemon started, stopped or connected elsewhere shows within a period.
        QPointer<AgentManager> self(this);
        m_daemonWatch.startRepeating(kDaemonWatchPeriod, [self] {
            if (!self)
                return;
            self->followKeyboardClaim();
            self->refreshDaemonState();
        });
    } else {
        m_daemonWatch.cancel();
    }
    updateKeyboardHolder();
}

void AgentManager::followKeyboardClaim()
{
    if (!m_keyboardClaim || !m_keyboardLink)
        return;
    const bool wasBarred = keyboardClaimNotOurs();
    if (m_keyboardClaim->take(KeyboardClaim::ownDisplay())) {
        if (!wasBarred)
            return;
        m_anotherCopy.reset();
        m_claimProblem.reset();
        m_keyboardLink->setHeldByAnotherCopy(false);
        qCInfo(lcAgentManager, "the keyboard claim is this copy's now: it may hold the keyboard");
        updateKeyboardHolder();
        emit keyboardHolderChanged();
        emit keyboardProblemChanged();
        // What was asked meanwhile is done now.
        if (std::exchange(m_launchOwnerPending, false))
            applyBluetoothOwner(m_bluetoothConnectionOwner, *m_keyboardLink, true);
        if (std::exchange(m_lendWanted, false))
            lendKeyboardToStudio(*m_keyboardLink);
        return;
    }
    // Not taken: either another copy holds the claim, or its path cannot be used. A
    // holder that let go in between is met at the next look.
    std::optional<KeyboardClaim::Holder> holder;
    const std::optional<KeyboardClaim::Problem> problem = m_keyboardClaim->problem();
    if (!problem)
        holder = m_keyboardClaim->otherHolder().value_or(KeyboardClaim::Holder{});
    if (wasBarred && holder == m_anotherCopy && problem == m_claimProblem)
        return;
    m_anotherCopy = holder;
    m_claimProblem = problem;
    qCInfo(lcAgentManager).noquote() << "the keyboard claim is not this copy's:" << keyboardProblem()
                                     << "; this one connects nothing";
    if (!wasBarred) {
        m_keyboardLink->setHeldByAnotherCopy(true);
        if (m_keyboardLink->hasPeripheral())
            m_keyboardLink->disconnect();
    }
    updateKeyboardHolder();
    emit keyboardHolderChanged();
    emit keyboardProblemChanged();
}

void AgentManager::selectBluetoothConnectionOwner(const QString& owner)
{
    const std::optional<BluetoothConnectionOwner> parsed = BluetoothConnectionOwners::fromText(owner);
    if (parsed && m_keyboardLink)
        setBluetoothConnectionOwner(*parsed, *m_keyboardLink);
}

void AgentManager::uninstallAgent() { uninstall(m_keyboardLink.data()); }

void AgentManager::setFlag(bool& field, bool value, void (AgentManager::*changed)(), AgentManager* self)
{
    if (field == value)
        return;
    field = value;
    emit(self->*changed)();
}

void AgentManager::setAgentUserAlert(std::optional<QString> alert, const QString& details)
{
    if (alert)
        alert = AgentAlertText::plain(*alert);
    const QString shownDetails = alert ? details : QString();
    if (alert == m_agentUserAlert && shownDetails == m_agentUserAlertDetails)
        return;
    m_agentUserAlert = std::move(alert);
    m_agentUserAlertDetails = shownDetails;
    emit agentUserAlertChanged();
}

void AgentManager::setAgentOperationInProgress(bool inProgress)
{
    setFlag(m_isAgentOperationInProgress, inProgress, &AgentManager::isAgentOperationInProgressChanged, this);
}

void AgentManager::publishBluetoothConnectionOwner(BluetoothConnectionOwner owner, bool store)
{
    if (store)
        BluetoothOwnerStore(m_defaults).store(owner);
    if (owner == m_bluetoothConnectionOwner)
        return;
    const BluetoothConnectionOwner holder = bluetoothHolder();
    m_bluetoothConnectionOwner = owner;
    emit bluetoothConnectionOwnerChanged();
    if (bluetoothHolder() != holder)
        emit bluetoothHolderChanged();
    updateKeyboardHolder();
}

void AgentManager::setKeyboardLent(bool lent)
{
    setFlag(m_keyboardLent, lent, &AgentManager::keyboardLentChanged, this);
    updateKeyboardHolder();
}

void AgentManager::setKeyboardFellBack(bool fellBack)
{
    if (fellBack == m_keyboardFellBack)
        return;
    const BluetoothConnectionOwner holder = bluetoothHolder();
    m_keyboardFellBack = fellBack;
    if (bluetoothHolder() != holder)
        emit bluetoothHolderChanged();
}
