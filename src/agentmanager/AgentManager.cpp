/*
 * Coordinates the agent for the user interface: the daemon's service, the hooks of the AI tools,
 * and the question of who holds the keyboard. Service and hook actions run through m_service and
 * m_table, answer through completions, and end in a refresh and often in a user alert. State flows
 * back through signals, which are forwarded or lead to updateKeyboardHolder(). Owner changes pass
 * through m_handOver, but only while this copy of the application has the keyboard claim;
 * followKeyboardClaim() looks at that claim periodically and makes up for launch and lend requests
 * that had to wait.
 */
#include "agentmanager/AgentManager.h"

#include "agentmanager/AgentAlertText.h"
#include "agentmanager/AgentManagerLog.h"
#include "agentmanager/AgentSocketClient.h"
#include "agentmanager/AiToolTexts.h"
#include "agentmanager/BluetoothHandOverTexts.h"
#include "agentmanager/CursorPermissionMerges.h"
#include "agentmanager/LaunchAgentTexts.h"
#include "agentmanager/StudioKeyboardLease.h"
#include "agentmanager/SwitchOverrideQueue.h"
#include "foundation/Paths.h"
#include "foundation/Scheduler.h"
#include "foundation/UserDefaults.h"
#include "keyboard/QivletBLEManager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJSEngine>

#include <algorithm>


AgentManager::AgentManager(const Options& options, QObject* parent)
    : QObject(parent),
      m_defaults(options.defaults ? *options.defaults : UserDefaults::standard()),
      m_scheduler(options.scheduler ? *options.scheduler : Scheduler::standard()),
      m_service({options.socketPath.isEmpty() ? Paths::agentSocket() : options.socketPath, options.applicationDir,
                 &m_scheduler, options.serviceControl}),
      m_switchOverrides(std::make_unique<SwitchOverrideQueue>([path = m_service.socketPath()](std::optional<quint8> value) {
          // The socket path is copied into the sender, so sending does not reach back into this
          // object.
          AgentSocketClient::sendSwitchOverride(path, value);
      })),
      m_handOver({m_defaults, m_service, m_scheduler, [this] { refresh(); },
                  [this](const QString& text, const QString& details) { setAgentUserAlert(text, details); }}),
      m_table({m_service.agentBinaryPath(), options.searchPath, options.processRunner, options.codexBuiltInCommand}),
      m_toolReading(m_table),
      m_toolFilesSettle(m_scheduler),
      m_keyboardClaim(options.keyboardClaim),
      m_daemonWatch(m_scheduler)
{
    connect(&m_toolReading, &AiToolReading::arrived, this, &AgentManager::publishTools);
    connect(&m_service, &AgentDaemonService::isInstalledChanged, this, &AgentManager::isInstalledChanged);
    connect(&m_service, &AgentDaemonService::isRunningChanged, this, &AgentManager::isRunningChanged);
    connect(&m_service, &AgentDaemonService::holdsKeyboardChanged, this, &AgentManager::isAgentBLEConnectedChanged);
    connect(&m_service, &AgentDaemonService::socketProblemChanged, this, &AgentManager::socketProblemChanged);
    connect(&m_service, &AgentDaemonService::liveStateProblemChanged, this, &AgentManager::liveStateProblemChanged);
    connect(&m_service, &AgentDaemonService::serviceManagerProblemChanged, this, &AgentManager::serviceManagerProblemChanged);
    // The holder depends on whether the daemon runs and has the keyboard, so it is worked out
    // again after a state read even if no single flag changed.
    connect(&m_service, &AgentDaemonService::stateRead, this, &AgentManager::updateKeyboardHolder);
    connect(&m_service, &AgentDaemonService::statusAnswered, this, &AgentManager::agentStatusAnswered);
    connect(&m_handOver, &BluetoothHandOver::ownerChanged, this, &AgentManager::bluetoothConnectionOwnerChanged);
    connect(&m_handOver, &BluetoothHandOver::holderChanged, this, &AgentManager::bluetoothHolderChanged);
    connect(&m_handOver, &BluetoothHandOver::holdingSet, this, &AgentManager::updateKeyboardHolder);
    connect(&m_handOver.lending(), &StudioKeyboardLending::lentChanged, this, &AgentManager::keyboardLentChanged);
    connect(&m_handOver.lending(), &StudioKeyboardLending::timedOutChanged, this, &AgentManager::keyboardProblemChanged);
    // Comes after the connections: with no daemon answering, stateRead is emitted at once and
    // would otherwise be missed.
    refresh();
    // Known before anyone installs: the linkage page says at once when nothing can run as a unit.
    if (options.firstProbe)
        options.firstProbe([self = QPointer<AgentManager>(this)] {
            // The callback is handed out and may be called late, hence the check that the manager
            // still exists.
            if (self)
                self->m_service.probeManager({});
        });
    else
        m_service.probeManager({});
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
    options.firstProbe = sharedFirstProbe;
    static AgentManager* const instance = new AgentManager(options);
    return *instance;
}

AgentManager* AgentManager::create(QQmlEngine*, QJSEngine*)
{
    AgentManager* manager = &shared();
    // Without this the QML engine would take ownership of the singleton and delete it at its own
    // end, while shared() goes on handing out the same pointer.
    QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
    return manager;
}

// The tool reading arrives later through publishTools(), so the hook state is not yet new when
// this returns. Where it must be, use refreshAfterAction().
void AgentManager::refresh()
{
    m_service.readUnit();
    refreshHooks();
    m_service.refreshState();
}

void AgentManager::refreshDaemonState() { m_service.refreshState(); }

void AgentManager::refreshHooks() { m_toolReading.request(); }

// Unlike refresh(), this reads the tools on the spot, so that what an action has just written is
// published before its caller clears the in-progress flag.
void AgentManager::refreshAfterAction()
{
    m_service.readUnit();
    publishTools(m_toolReading.readNow());
    m_service.refreshState();
}

void AgentManager::publishTools(const QList<AiToolStatus>& tools)
{
    // The first reading is announced even when it equals the list held so far, for example when
    // both are empty, so that views can tell "read" from "not read yet".
    if (tools == m_tools && m_toolsRead)
        return;
    m_tools = tools;
    m_toolsRead = true;
    emit toolsChanged();
}

// The pointer leads into m_tools and is valid only until publishTools() replaces the list; do not
// keep it. Null for an id that is not in the list.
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

// An existing m_toolFileWatch means that watching is on, so a repeated call with true changes
// nothing. Switching off also cancels a refresh that is still waiting for a burst to settle.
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
        // Missing paths are left out because QFileSystemWatcher cannot watch them. The list is
        // gone through again on each change, so a path that has appeared by then is added.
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

// Brings two things up to date: the in-use mark on the claim and the published holder. The mark is
// set before the early return, because it can change while the holder does not: a keyboard that is
// lent but not yet connected already counts as in use.
void AgentManager::updateKeyboardHolder()
{
    // What a daemon that starts meanwhile reads: the application uses the keyboard, or is about to.
    if (m_keyboardClaim && m_keyboardLink)
        m_keyboardClaim->setInUse((m_keyboardLink->isConnected() || isKeyboardLent() || bluetoothHolder() == BluetoothConnectionOwner::qivletStudio)
                                  && !keyboardClaimNotOurs());
    const KeyboardHolder holder = KeyboardHolders::of(m_keyboardLink && m_keyboardLink->isConnected(),
                                                      isRunning() && isAgentBLEConnected(),
                                                      m_anotherCopy && m_anotherCopy->usesKeyboard);
    if (holder == m_keyboardHolder)
        return;
    m_keyboardHolder = holder;
    emit keyboardHolderChanged();
    // The sentence of another copy's claim names who is connected.
    if (m_anotherCopy)
        emit keyboardProblemChanged();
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

// An unknown id is ignored. The chosen tool is used by pointer inside completions that may run
// later, so its entry in m_table has to stay in place until then.
void AgentManager::installToolHooks(const QString& id)
{
    const AiTool* const tool = m_table.find(id);
    if (!tool)
        return;
    runHookAction([this, tool](TextCompletion done) {
        // Read before the install overwrites the hooks; what stood there goes in front of the
        // message.
        const HookReading before = AiToolTable::read(*tool).hooks;
        // An empty text means that the install had nothing of its own to say, and the tool's
        // standard sentence is used.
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
    // Taken before the work starts: whether there was anything to do can no longer be seen once
    // the tools have been brought up to date.
    const QList<AiToolStatus> before = m_table.read();
    m_table.bringToCurrent(this, [this, before](const AiToolTable::Outcomes& outcomes) {
        refreshAfterAction();
        // Said when something changed or still waits: per tool on this machine.
        const bool quiet = std::all_of(before.cbegin(), before.cend(), [](const AiToolStatus& tool) { return !tool.wanting(); });
        QList<AgentAlertText::HookOutcome> present;
        for (const AgentAlertText::HookOutcome& outcome : outcomes)
            if (!outcome.absent)
                present << outcome;
        // When no tool wanted anything beforehand the run stays silent, and an alert already shown
        // is left alone.
        if (!quiet)
            setAgentUserAlert(AgentAlertText::hookLines(present));
        setAgentOperationInProgress(false);
    });
}

// Frames a hook action with the in-progress flag. The action must call its completion, at once or
// later; if it does not, the flag stays set and neither alert nor refresh happens.
void AgentManager::runHookAction(const std::function<void(TextCompletion)>& action)
{
    setAgentOperationInProgress(true);
    action([this](const QString& text) {
        setAgentUserAlert(text);
        refreshAfterAction();
        setAgentOperationInProgress(false);
    });
}

// The result text goes straight to the caller; unlike the hook actions, the two merges raise no
// alert and start no refresh.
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

bool AgentManager::writeServiceDefinition()
{
    const std::optional<AgentDaemonService::Alert> failure = m_service.writeDefinition();
    setAlert(failure);
    return !failure;
}

// Runs in two stages: first the unit, then the hooks. The progress flag stays set across both, so
// each path has to end in clearing it, here or in installHooksAndReport().
void AgentManager::install()
{
    // installHooksAndReport() takes an alert it finds for a failure of this install, so one left
    // by an earlier action must be gone first.
    setAgentUserAlert(std::nullopt);
    setAgentOperationInProgress(true);
    // Without a service manager no unit is written; the hooks are installed all the same.
    using UnitInstall = AgentDaemonService::UnitInstall;
    // Passed as a function so that the owner is looked up when the unit has been written, not when
    // the install began; the user may have changed it in between.
    m_service.installUnit([this] { return bluetoothConnectionOwner() == BluetoothConnectionOwner::agentDaemon; },
                          [this](UnitInstall outcome, const std::optional<AgentDaemonService::Alert>& alert) {
                              // Set before the hooks are installed, because the final report
                              // builds on this text.
                              setAlert(alert);
                              switch (outcome) {
                              // Both outcomes end the install without touching the hooks; the
                              // alert set above stays as the message.
                              case UnitInstall::programMissing:
                              case UnitInstall::notWritten: setAgentOperationInProgress(false); return;
                              case UnitInstall::noManager: installHooksAndReport(false, true); return;
                              case UnitInstall::written: installHooksAndReport(false, false); return;
                              case UnitInstall::loaded: installHooksAndReport(true, false); return;
                              case UnitInstall::loadFailed: installHooksAndReport(true, true); return;
                              }
                          });
}

// The flags decide about the load command in the details: it is added only for (true, false), a
// unit that was loaded. With daemonOwns false, the value of loadFailed makes no difference.
void AgentManager::installHooksAndReport(bool daemonOwns, bool loadFailed)
{
    m_table.bringToCurrent(this, [this, daemonOwns, loadFailed](const AiToolTable::Outcomes& hooks) {
        refreshAfterAction();
        // One sentence of what happened; the service tool's output, then one line per tool, in the details.
        QStringList details{AgentAlertText::hookLines(hooks)};
        if (daemonOwns && !loadFailed)
            details.prepend(LaunchAgentTexts::loadRan(serviceControl().loadCommand(), logFilePath()));
        // prepend() puts the service tool's words in front of what is already there. After a
        // failed load the details read: failure output, then hook lines; after a good one: load
        // command, then hook lines.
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
    if (!isInstalled()) {
        setAgentUserAlert(LaunchAgentTexts::notInstalled());
        return;
    }
    setAgentOperationInProgress(true);
    // The service reports after its settling time of 1250 ms, and the progress flag stays set
    // until then. Without an alert from the service, the message shown before remains.
    m_service.start([this](const std::optional<AgentDaemonService::Alert>& alert) {
        setAgentOperationInProgress(false);
        refreshHooks();
        setAlert(alert);
    });
}

void AgentManager::stop()
{
    m_service.stop([this](const std::optional<AgentDaemonService::Alert>& alert) {
        setAlert(alert);
        // The state is read again one second after the service has reported, not immediately.
        refreshLater(std::chrono::milliseconds(1000));
    });
}

void AgentManager::uninstall(QivletBLEManager* bleManager)
{
    // A hand-over still pending would otherwise bring the daemon back or report on it.
    m_handOver.cancelPending();
    // Removal answers later, and the Bluetooth manager may be gone by then; the QPointer then
    // passes null on to removeAfterUnload().
    m_service.removeUnit([this, link = QPointer<QivletBLEManager>(bleManager)](const std::optional<AgentDaemonService::Alert>& alert) {
        // The unit's alert is set last, so it is the one left standing if giving the keyboard back
        // raises an alert too.
        removeAfterUnload(link);
        setAlert(alert);
    });
}

void AgentManager::removeAfterUnload(QivletBLEManager* bleManager)
{
    // No tool keeps approving on its own once the agent is gone: each is left as
    // the manual lever position leaves it.
    m_table.removeAllAndLeaveManual();
    m_handOver.giveBackToStudio(bleManager);
    qCInfo(lcAgentManager, "已卸载 agent + hooks");
    refreshAfterAction();
}

void AgentManager::refreshLater(std::chrono::milliseconds delay)
{
    QPointer<AgentManager> self(this);
    // The scheduler is not owned here and may outlive the manager, so the callback checks before
    // it refreshes.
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
        // Choosing the owner that is already set passes silently; only a real change is answered
        // with the reason why it cannot be made now.
        if (owner != bluetoothConnectionOwner())
            setAgentUserAlert(keyboardProblem());
        return;
    }
    m_handOver.choose(owner, bleManager);
}

void AgentManager::lendKeyboardToStudio(QivletBLEManager& bleManager)
{
    if (keyboardClaimNotOurs()) {
        m_lendWanted = true;  // lent once the claim is ours
        return;
    }
    m_handOver.lend(bleManager);
}

void AgentManager::retryKeyboardRequest()
{
    if (!keyboardClaimNotOurs())
        m_handOver.lending().retry();
}

// The order is a ranking: an unusable claim comes before another copy holding it, and both come
// before a request that timed out, so one reason is shown at a time. The deadline is cut to whole
// seconds for the sentence.
QString AgentManager::keyboardProblem() const
{
    if (m_claimProblem)
        return BluetoothHandOverTexts::claimUnusable(*m_claimProblem);
    if (m_anotherCopy)
        return BluetoothHandOverTexts::anotherCopyHolds(*m_anotherCopy, m_keyboardHolder);
    if (m_handOver.lending().timedOut())
        return BluetoothHandOverTexts::requestTimedOut(
            int(std::chrono::duration_cast<std::chrono::seconds>(StudioKeyboardLease::kAnswerDeadline).count()));
    return {};
}

// While the claim is elsewhere, only the fact that a launch is waiting is remembered, not `owner`:
// followKeyboardClaim() later applies the owner chosen at that time. A call that is not a launch
// is dropped.
void AgentManager::applyBluetoothOwner(BluetoothConnectionOwner owner, QivletBLEManager& bleManager, bool isLaunch)
{
    if (keyboardClaimNotOurs()) {
        // The copy that holds the keyboard has applied its owner; this one does once the claim is ours.
        m_launchOwnerPending = m_launchOwnerPending || isLaunch;
        return;
    }
    m_handOver.apply(owner, bleManager, isLaunch);
}

void AgentManager::setKeyboardLink(QivletBLEManager* bleManager)
{
    if (bleManager == m_keyboardLink)
        return;
    disconnect(m_linkConnection);
    // Both links are set before followKeyboardClaim(), which does nothing without m_keyboardLink
    // and may at once apply an owner or lend the keyboard through m_handOver.
    m_keyboardLink = bleManager;
    m_handOver.setKeyboardLink(bleManager);
    followKeyboardClaim();
    if (bleManager) {
        m_linkConnection =
            connect(bleManager, &QivletBLEManager::isConnectedChanged, this, &AgentManager::updateKeyboardHolder);
        // A daemon started, stopped or connected elsewhere shows within a period.
        QPointer<AgentManager> self(this);
        // Each period looks at the claim first and then asks for the daemon's state, so the holder
        // is worked out with the current claim. A null link ends the watch below.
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

// Takes the claim or finds out why it cannot be had, and acts on the transition between the two.
// Called on every watch period, so a look that finds nothing new must return without signals, log
// lines or calls to the link.
void AgentManager::followKeyboardClaim()
{
    if (!m_keyboardClaim || !m_keyboardLink)
        return;
    // Remembered before take(), because the branches below clear or overwrite the fields that say
    // why this copy was barred.
    const bool wasBarred = keyboardClaimNotOurs();
    if (m_keyboardClaim->take(KeyboardClaim::ownDisplay())) {
        if (!wasBarred)
            return;
        m_anotherCopy.reset();
        m_claimProblem.reset();
        m_keyboardLink->setHeldByAnotherCopy(false);
        qCInfo(lcAgentManager, "the keyboard claim is this copy's now: it may hold the keyboard");
        // Must follow the resets above, since the holder is derived from m_anotherCopy. The two
        // signals after it are sent even if the holder's value stayed the same.
        updateKeyboardHolder();
        emit keyboardHolderChanged();
        emit keyboardProblemChanged();
        // What was asked meanwhile is done now.
        if (std::exchange(m_launchOwnerPending, false))
            applyBluetoothOwner(bluetoothConnectionOwner(), *m_keyboardLink, true);
        // The owner is applied before the lending. exchange() clears the wish before the call, so
        // that lendKeyboardToStudio() can set it again without its being wiped afterwards.
        if (std::exchange(m_lendWanted, false))
            lendKeyboardToStudio(*m_keyboardLink);
        return;
    }
    // Not taken: either another copy holds the claim, or its path cannot be used. A
    // holder that let go in between is met at the next look.
    std::optional<KeyboardClaim::Holder> holder;
    // One of the two fields ends up set: a problem leaves `holder` empty, and no problem gives a
    // holder, a default one if the other copy has just let go. So this copy counts as barred
    // either way.
    const std::optional<KeyboardClaim::Problem> problem = m_keyboardClaim->problem();
    if (!problem)
        holder = m_keyboardClaim->otherHolder().value_or(KeyboardClaim::Holder{});
    // A change in the holder's details, such as usesKeyboard going from false to true, gets past
    // this check and updates the sentence shown.
    if (wasBarred && holder == m_anotherCopy && problem == m_claimProblem)
        return;
    m_anotherCopy = holder;
    m_claimProblem = problem;
    // Logged after the assignments above, because keyboardProblem() builds its text from those
    // fields.
    qCInfo(lcAgentManager).noquote() << "the keyboard claim is not this copy's:" << keyboardProblem()
                                     << "; this one connects nothing";
    // Only the step from allowed to barred touches the link; later news about the same bar changes
    // just the text.
    if (!wasBarred) {
        m_keyboardLink->setHeldByAnotherCopy(true);
        if (m_keyboardLink->hasPeripheral())
            m_keyboardLink->disconnect();
    }
    updateKeyboardHolder();
    emit keyboardHolderChanged();
    emit keyboardProblemChanged();
}

// Text that names no owner is ignored, and so is a choice made while no keyboard link is set.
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
    // Emitted after the field is stored, so that a slot reading the property gets the new value.
    emit(self->*changed)();
}

// Passing nothing clears the alert, and its details with it: details without an alert are not
// kept. One signal covers both fields, and it is sent only if one of them changed.
void AgentManager::setAgentUserAlert(std::optional<QString> alert, const QString& details)
{
    // Converted before the comparison, because the stored alert is in this plain form; the raw
    // text could differ from it and signal a change that is none.
    if (alert)
        alert = AgentAlertText::plain(*alert);
    const QString shownDetails = alert ? details : QString();
    if (alert == m_agentUserAlert && shownDetails == m_agentUserAlertDetails)
        return;
    m_agentUserAlert = std::move(alert);
    m_agentUserAlertDetails = shownDetails;
    emit agentUserAlertChanged();
}

// A missing alert leaves the current one in place, so a success does not wipe an earlier message;
// to clear it, call setAgentUserAlert(std::nullopt).
void AgentManager::setAlert(const std::optional<AgentDaemonService::Alert>& alert)
{
    if (alert)
        setAgentUserAlert(alert->text, alert->details);
}

void AgentManager::setAgentOperationInProgress(bool inProgress)
{
    setFlag(m_isAgentOperationInProgress, inProgress, &AgentManager::isAgentOperationInProgressChanged, this);
}

