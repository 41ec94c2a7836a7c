/*
 * Installs, starts, stops and removes the agent daemon as a user service and keeps the state the
 * application shows of it. readUnit() takes that state from the unit file, refreshState() from the
 * socket and then, in the background, from the daemon's own status. The service operations are
 * chains of callbacks: start() and installUnit() probe the manager first, clear a stale socket
 * before they write the unit, and then load it. Failures come back as an Alert, success as no
 * value. The last probe's answer is kept in m_serviceManagerReachable, which later steps read to
 * choose their wording.
 */
#include "agentmanager/AgentDaemonService.h"

#include "agentmanager/AgentManagerLog.h"
#include "agentmanager/AgentSocketClient.h"
#include "agentmanager/LaunchAgentTexts.h"
#include "foundation/Paths.h"
#include "foundation/ProcessRunner.h"
#include "foundation/Scheduler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ownSocketExists(const QString& path)
{
    // A socket that another user's process created is not our daemon.
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode)
           && status.st_uid == ::getuid();
}

}  // namespace

// A control given in the options is used as it is; otherwise the platform's is created and kept in
// m_ownControl. m_control takes its pointer from there, and members are initialised in the order
// of their declaration, so m_ownControl must be declared before m_control.
AgentDaemonService::AgentDaemonService(const Options& options, QObject* parent)
    : QObject(parent),
      m_socketPath(options.socketPath),
      m_applicationDir(options.applicationDir),
      m_scheduler(options.scheduler ? *options.scheduler : Scheduler::standard()),
      m_ownControl(options.serviceControl ? nullptr : ServiceControl::forPlatform(ProcessRunner::system())),
      m_control(options.serviceControl ? options.serviceControl : m_ownControl.get())
{
}

AgentDaemonService::~AgentDaemonService() = default;

QString AgentDaemonService::agentBinaryPath() const
{
    const QString folder = m_applicationDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_applicationDir;
    return QDir(folder).filePath(QString::fromLatin1(kAgentExecutableName));
}

// Creates the folder as a side effect; job() calls this, so even asking for serviceFilePath()
// makes the folder.
QString AgentDaemonService::logFilePath() const
{
    QDir().mkpath(Paths::diagnosticsDir());
    return Paths::agentLog();
}

QString AgentDaemonService::serviceFilePath() const { return control().definitionPath(job()); }

ServiceControl::Job AgentDaemonService::job() const
{
    // The folders this application keeps its files in, so that the daemon the service
    // manager starts finds the same ones whatever that manager's own environment says.
    QStringList environment;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            environment << QString::fromLatin1(name) + QLatin1Char('=') + value;
    }
    return {QString::fromLatin1(kLabel), {agentBinaryPath(), QStringLiteral("--socket"), m_socketPath}, logFilePath(),
            environment};
}

// The field is written before the signal goes out, so a slot that reads the state back sees the
// new value. An unchanged value sends nothing, which keeps repeated calls of refreshState() from
// repeating the change signals.
void AgentDaemonService::setFlag(bool& field, bool value, void (AgentDaemonService::*changed)())
{
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

void AgentDaemonService::setText(QString& field, const QString& value, void (AgentDaemonService::*changed)())
{
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

void AgentDaemonService::readUnit()
{
    // Only a unit file installs the agent: a folder (or anything else) at its path does not.
    const QFileInfo unit(serviceFilePath());
    const bool unusable = unit.exists() && !unit.isFile();
    // The flag lets one warning out per spell: further reads stay quiet until the path is usable
    // again, which arms the warning anew.
    if (unusable && !std::exchange(m_unusableUnitPathSaid, true))
        qCWarning(lcAgentManager).noquote() << LaunchAgentTexts::unitPathUnusable(unit.filePath());
    else if (!unusable)
        m_unusableUnitPathSaid = false;
    setFlag(m_isInstalled, unit.isFile(), &AgentDaemonService::isInstalledChanged);
}

void AgentDaemonService::refreshState()
{
    setText(m_socketProblem, handStartAdvice(QString()), &AgentDaemonService::socketProblemChanged);
    setFlag(m_isRunning, daemonAnswers(), &AgentDaemonService::isRunningChanged);
    if (!m_isRunning) {
        setFlag(m_holdsKeyboard, false, &AgentDaemonService::holdsKeyboardChanged);
        setText(m_liveStateProblem, QString(), &AgentDaemonService::liveStateProblemChanged);
        emit stateRead();
        return;
    }
    // One question at a time; one asked meanwhile goes out once the answer is in.
    if (m_statusQueryInFlight) {
        // Three calls during one query set the same flag, so one more query follows, not three.
        m_statusQueryWanted = true;
        return;
    }
    m_statusQueryInFlight = true;
    inBackground<AgentSocketClient::DaemonStatus>(
        [path = m_socketPath] { return AgentSocketClient::queryStatus(path); },
        [this](const AgentSocketClient::DaemonStatus& status) {
            // Cleared first: the repeat at the end, or a slot that calls refreshState() on a
            // signal below, would otherwise take this query for unfinished and send none.
            m_statusQueryInFlight = false;
            setText(m_liveStateProblem,
                    status.liveStateProblem.isEmpty() || !m_isRunning
                        ? QString()
                        : LaunchAgentTexts::liveStateNotWritten(status.liveStatePath, status.liveStateProblem),
                    &AgentDaemonService::liveStateProblemChanged);
            // A daemon that went while the question was out holds nothing.
            setFlag(m_holdsKeyboard, status.holdsKeyboard && m_isRunning, &AgentDaemonService::holdsKeyboardChanged);
            emit stateRead();
            emit statusAnswered(status.holdsKeyboard);
            if (std::exchange(m_statusQueryWanted, false))
                refreshState();
        });
}

// lstat() looks at the entry at the path itself, so a link counts by its own owner; a path that
// cannot be looked up counts as having no foreign owner.
std::optional<unsigned> AgentDaemonService::foreignSocketOwner() const
{
    struct stat status {};
    if (::lstat(QFile::encodeName(m_socketPath).constData(), &status) != 0 || status.st_uid == ::getuid())
        return std::nullopt;
    return static_cast<unsigned>(status.st_uid);
}

// While another user owns the socket's path, a text naming that user takes the place of the advice
// passed in. refreshState() passes an empty text and so gets one just in that case.
QString AgentDaemonService::handStartAdvice(const QString& withHandStart) const
{
    const std::optional<unsigned> owner = foreignSocketOwner();
    return owner ? LaunchAgentTexts::socketHeldByOtherUser(m_socketPath, *owner) : withHandStart;
}

QString AgentDaemonService::handStartCommand() const
{
    const auto word = [](const QString& text) {
        return text.contains(QLatin1Char(' ')) ? QLatin1Char('\'') + text + QLatin1Char('\'') : text;
    };
    return word(agentBinaryPath()) + QStringLiteral(" --socket ") + word(m_socketPath);
}

QString AgentDaemonService::serviceManagerProblem() const
{
    // Before the first probe the manager counts as reachable, so no problem is shown for mere lack
    // of an answer.
    if (m_serviceManagerReachable.value_or(true))
        return {};
    return handStartAdvice(LaunchAgentTexts::serviceManagerMissing(control().toolName(), handStartCommand()));
}

// The owner is checked first, so a socket of another user is not contacted from here.
bool AgentDaemonService::daemonAnswers() const { return ownSocketExists(m_socketPath) && socketAlive(); }

bool AgentDaemonService::socketAlive() const { return AgentSocketClient::agentSocketAlive(m_socketPath); }

void AgentDaemonService::removeStaleSocket()
{
    // A socket file of another user is never removed, nor one a live daemon answers
    // on: that daemon keeps serving the hooks, and nothing else could reach it.
    struct stat status {};
    const QByteArray path = QFile::encodeName(m_socketPath);
    if (::lstat(path.constData(), &status) != 0 || status.st_uid != ::getuid() || socketAlive())
        return;
    ::unlink(path.constData());
}

// Whether the stop succeeded is not looked at: the removal makes its own check and leaves a socket
// that still answers. Without a unit file there is nothing to stop, and done runs before this
// returns.
void AgentDaemonService::stopRemovingSocket(std::function<void()> done)
{
    auto finish = [this, done = std::move(done)] {
        removeStaleSocket();
        if (done)
            done();
    };
    if (QFileInfo::exists(serviceFilePath()))
        runService(Verb::stop, [finish](const ServiceControl::Result&) { finish(); });
    else
        finish();
}

void AgentDaemonService::probeManager(std::function<void(bool, const QString&)> done)
{
    // The answer may come after the service has gone; self is then null and done is not called.
    QPointer<AgentDaemonService> self(this);
    control().probe(this, [self, done = std::move(done)](const ServiceControl::Result& answer) {
        if (!self)
            return;
        // The text is compared, not the flag: a first answer of reachable turns unknown into true
        // but leaves the text empty, so no signal goes out.
        const QString before = self->serviceManagerProblem();
        self->m_serviceManagerReachable = answer.ok;
        if (self->serviceManagerProblem() != before)
            emit self->serviceManagerProblemChanged();
        if (done)
            done(answer.ok, answer.mergedOutput);
    });
}

std::optional<AgentDaemonService::Alert> AgentDaemonService::writeDefinition()
{
    const ServiceControl::Job unitJob = job();
    if (const QFileInfo unit(control().definitionPath(unitJob)); unit.exists() && !unit.isFile())
        return Alert{LaunchAgentTexts::unitPathUnusable(unit.filePath()), {}};
    QString error;
    if (!control().writeDefinition(unitJob, &error)) {
        qCCritical(lcAgentManager).noquote() << "Agent 的 systemd 用户单元写入失败:" << error;
        return Alert{LaunchAgentTexts::definitionNotWritable(control().definitionPath(unitJob)), error};
    }
    qCInfo(lcAgentManager).noquote() << "Agent 的 systemd 用户单元已写入:" << serviceFilePath();
    return std::nullopt;
}

// The wrapper gives the control a callable completion even when the caller passed none. A verb
// added without a case of its own would drop its completion, and the chain waiting for it would
// stall.
void AgentDaemonService::runService(Verb verb, ServiceControl::Completion done)
{
    ServiceControl::Completion answer = [done = std::move(done)](const ServiceControl::Result& result) {
        if (done)
            done(result);
    };
    switch (verb) {
    case Verb::load: control().load(job(), this, std::move(answer)); return;
    case Verb::start: control().start(job(), this, std::move(answer)); return;
    case Verb::stop: control().stop(job(), this, std::move(answer)); return;
    case Verb::unload: control().unload(job(), this, std::move(answer)); return;
    }
}

// Makes a repeated load count as success: an output such as "Already loaded" passes in upper or
// lower case, while an empty one does not.
bool AgentDaemonService::isBenignLoadMessage(const QString& output)
{
    const QString lower = output.toLower();
    return !lower.isEmpty()
           && (lower.contains(QLatin1String("already")) || lower.contains(QLatin1String("repeated load")));
}

// Calls done with how far the installation got. load() is asked only after the unit was written,
// so it decides by the state at that moment; when it says no, the unit stays on disk without being
// loaded, which is reported as written and without an alert. Both functions must be callable, as
// neither is tested.
void AgentDaemonService::installUnit(std::function<bool()> load,
                                     std::function<void(UnitInstall, const std::optional<Alert>&)> done)
{
    const QFileInfo program(agentBinaryPath());
    if (!program.isFile() || !program.isExecutable()) {
        done(UnitInstall::programMissing, Alert{LaunchAgentTexts::agentProgramMissing(), {}});
        return;
    }
    // Without a service manager a unit would only read as installed and never run:
    // none is written, and the user learns what runs the daemon instead.
    probeManager([this, load = std::move(load), done = std::move(done)](bool reachable, const QString& output) {
        if (!reachable) {
            qCInfo(lcAgentManager).noquote() << "no user service manager:" << output;
            // The wording depends on whether a daemon already answers, since one started by hand
            // runs without the manager.
            done(UnitInstall::noManager,
                 Alert{daemonAnswers() ? LaunchAgentTexts::serviceManagerMissingHandStarted(control().toolName(), m_socketPath)
                                       : serviceManagerProblem(),
                       LaunchAgentTexts::details({{control().toolName(), output}})});
            return;
        }
        stopRemovingSocket([this, load, done] {
            if (const std::optional<Alert> failure = writeDefinition()) {
                done(UnitInstall::notWritten, failure);
                return;
            }
            if (!load()) {
                done(UnitInstall::written, std::nullopt);
                return;
            }
            runService(Verb::load, [this, done](const ServiceControl::Result& loaded) {
                if (loaded.ok || isBenignLoadMessage(loaded.mergedOutput)) {
                    done(UnitInstall::loaded, std::nullopt);
                    return;
                }
                qCCritical(lcAgentManager, "%s failed: %s", qUtf8Printable(control().loadCommand()),
                           qUtf8Printable(loaded.mergedOutput));
                done(UnitInstall::loadFailed,
                     Alert{handStartAdvice(LaunchAgentTexts::loadFailed(control().toolName(), handStartCommand())),
                           LaunchAgentTexts::details({{control().loadCommand(), loaded.mergedOutput}})});
            });
        });
    });
}

// Probes the manager, renews the unit if needed, loads it and tries to start it whatever the load
// said. The outcome is judged by whether the daemon answers: with a failed load but a daemon that
// is up, the alert says it runs, with notes; with both commands fine and no answer, it says the
// daemon is not running.
void AgentDaemonService::start(AlertCompletion done)
{
    auto loadAndStart = [this, done] {
        runService(Verb::load, [this, done](const ServiceControl::Result& load) {
            runService(Verb::start, [this, done, load](const ServiceControl::Result& started) {
                QPointer<AgentDaemonService> self(this);
                // The daemon gets kStartSettling to open its socket; looked at right after the
                // start, it could still seem stopped.
                m_scheduler.singleShot(kStartSettling, [self, done, load, started] {
                    if (!self)
                        return;
                    self->readUnit();
                    self->refreshState();
                    const QString tool = self->control().toolName();
                    const bool loadOk = load.ok || isBenignLoadMessage(load.mergedOutput);
                    const QString details = LaunchAgentTexts::details(
                        {{self->control().loadCommand(), load.mergedOutput}, {tool + QStringLiteral(" start"), started.mergedOutput}});
                    if (self->m_isRunning) {
                        done(loadOk && started.ok ? std::nullopt
                                                  : std::optional(Alert{LaunchAgentTexts::runningWithNotes(tool), details}));
                        return;
                    }
                    done(Alert{self->handStartAdvice(LaunchAgentTexts::notRunning(tool, self->m_socketPath, self->logFilePath())),
                               details});
                });
            });
        });
    };
    probeManager([this, done, loadAndStart](bool reachable, const QString& output) {
        if (!reachable) {
            done(Alert{serviceManagerProblem(), LaunchAgentTexts::details({{control().toolName(), output}})});
            return;
        }
        // After the application moved (or the files' places changed) the unit is
        // written anew before it is loaded.
        if (control().definitionMatches(job())) {
            loadAndStart();
            return;
        }
        // The daemon of the old definition is stopped before its unit file is replaced. When
        // writing fails, nothing is loaded or started again, and the caller gets the alert.
        stopRemovingSocket([this, done, loadAndStart] {
            if (const std::optional<Alert> failure = writeDefinition())
                done(failure);
            else
                loadAndStart();
        });
    });
}

void AgentDaemonService::stop(AlertCompletion done)
{
    // No value stands for a missing unit file: no stop was asked for, and the socket alone
    // decides. With a failed result, an unreachable manager is named ahead of the plain failure,
    // as the more basic cause.
    const auto afterStop = [this, done](const std::optional<ServiceControl::Result>& stopped) {
        removeStaleSocket();
        // The service tool answers once the unit has stopped: a daemon that still
        // answers is one the unit did not start, and the user learns so at once.
        const QString tool = control().toolName();
        if (stopped && !stopped->ok && !m_serviceManagerReachable.value_or(true))
            done(Alert{serviceManagerProblem(), LaunchAgentTexts::details({{tool, stopped->mergedOutput}})});
        else if (stopped && !stopped->ok)
            done(Alert{LaunchAgentTexts::stopFailed(tool),
                       LaunchAgentTexts::details({{tool + QStringLiteral(" stop"), stopped->mergedOutput}})});
        else if (socketAlive())
            done(Alert{LaunchAgentTexts::stopLeftOtherDaemon(m_socketPath), {}});
        else
            done(std::nullopt);
    };
    if (!QFileInfo::exists(serviceFilePath())) {
        afterStop(std::nullopt);
        return;
    }
    // The arguments are ignored, but the probe has stored its answer in m_serviceManagerReachable,
    // which afterStop reads. The stop is tried even when no manager answered.
    probeManager([this, afterStop](bool, const QString&) {
        runService(Verb::stop, [afterStop](const ServiceControl::Result& stopped) { afterStop(stopped); });
    });
}

void AgentDaemonService::removeUnit(AlertCompletion done)
{
    // Read before the definition is removed below, after which the file could no longer tell.
    const bool hadUnit = QFileInfo::exists(serviceFilePath());
    // The unload runs even without a unit file, and the definition is removed whatever it answers.
    // No probe is made here: the reachability used below is that of the last one, and counts as
    // given if there was none.
    runService(Verb::unload, [this, hadUnit, done = std::move(done)](const ServiceControl::Result& unloaded) {
        control().removeDefinition(job());
        removeStaleSocket();
        // Only a unit that was there and a manager that answered but refused are worth
        // a word: where no manager answers, nothing ran as a unit.
        if (hadUnit && !unloaded.ok && m_serviceManagerReachable.value_or(true))
            done(Alert{LaunchAgentTexts::unloadFailed(control().toolName()),
                       LaunchAgentTexts::details({{control().toolName() + QStringLiteral(" disable --now"), unloaded.mergedOutput}})});
        else
            done(std::nullopt);
    });
}

// A daemon that answers is asked to make itself the owner of the Bluetooth connection, and its
// reply is dropped; otherwise the unit is started detached if its file exists. With neither,
// nothing happens.
void AgentDaemonService::bringBackAtQuit()
{
    // Quitting: nothing answers later, so nothing here waits for an answer.
    if (socketAlive())
        AgentSocketClient::askBluetoothOwner(m_socketPath, BluetoothConnectionOwners::text(BluetoothConnectionOwner::agentDaemon));
    else if (QFileInfo::exists(serviceFilePath()))
        control().startDetached(job());
}

// When no daemon answers, done gets no value before this returns; otherwise it runs later, from
// the event loop, with the outcome of the request. Callers must cope with both orders.
void AgentDaemonService::askOwner(BluetoothConnectionOwner owner, std::function<void(std::optional<bool>)> done)
{
    if (!socketAlive()) {
        done(std::nullopt);
        return;
    }
    inBackground<std::optional<bool>>(
        [path = m_socketPath, value = BluetoothConnectionOwners::text(owner)] {
            return AgentSocketClient::askBluetoothOwner(path, value);
        },
        std::move(done));
}

// The probe runs on a pool thread and must not touch the service's members, which is why callers
// capture the path by value; done runs in the service's own thread and may use them.
template <typename T>
void AgentDaemonService::inBackground(std::function<T()> probe, std::function<void(T)> done)
{
    // The watcher belongs to the service, so nothing is handed back once it has gone.
    auto* watcher = new QFutureWatcher<T>(this);
    connect(watcher, &QFutureWatcher<T>::finished, this, [watcher, done = std::move(done)] {
        const T answer = watcher->result();
        watcher->deleteLater();
        done(answer);
    });
    // Set after the connection is made, so that a probe that ends quickly cannot finish unnoticed.
    watcher->setFuture(QtConcurrent::run(std::move(probe)));
}
