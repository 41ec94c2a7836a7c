/*
 * Presents the application's agent manager through the AgentLinkControl interface, mostly by
 * passing calls straight on. State changes in the manager come back out as the single signal
 * changed(), which tells listeners to read again rather than what moved. Two facts are worked out
 * and cached here instead: whether the daemon's binary can be run, and what is wrong with the
 * stored keyboard keys. Both emit changed() when their value differs from the cached one. Giving
 * Bluetooth to the daemon can take a detour through a callback that first prepares the keyboard.
 */
#include "app/agent/AgentManagerLinkControl.h"

#include "agentmanager/AgentManager.h"
#include "foundation/UserDefaults.h"
#include "keyboard/QivletBLEManager.h"
#include "platform/KeyboardToolKeyRecord.h"
#include "studio/QivletStudioStore.h"
#include "studio/StudioFactoryKeys.h"

#include <QFileInfo>

AgentManagerLinkControl::AgentManagerLinkControl(AgentManager& manager, QivletBLEManager* link, QObject* parent)
    : AgentLinkControl(parent), m_manager(manager), m_link(link)
{
    // The braced list deduces to one member pointer type, so a signal with a different signature
    // cannot be added here and needs its own connect. A manager signal missing from the list
    // leaves listeners showing its old value until something else emits changed().
    for (auto signal : {&AgentManager::isInstalledChanged, &AgentManager::isRunningChanged,
                        &AgentManager::isAgentBLEConnectedChanged, &AgentManager::toolsChanged,
                        &AgentManager::bluetoothConnectionOwnerChanged, &AgentManager::bluetoothHolderChanged,
                        &AgentManager::keyboardHolderChanged, &AgentManager::serviceManagerProblemChanged,
                        &AgentManager::keyboardLentChanged, &AgentManager::agentUserAlertChanged,
                        &AgentManager::isAgentOperationInProgressChanged, &AgentManager::keyboardProblemChanged,
                        &AgentManager::socketProblemChanged, &AgentManager::liveStateProblemChanged})
        connect(&m_manager, signal, this, &AgentLinkControl::changed);
    // Fills the cached flag before the first reader asks; the changed() this may emit has no
    // outside listener yet, as construction is still under way.
    testExecutable();
}

bool AgentManagerLinkControl::isInstalled() const { return m_manager.isInstalled(); }
bool AgentManagerLinkControl::isRunning() const { return m_manager.isRunning(); }
bool AgentManagerLinkControl::isAgentBLEConnected() const { return m_manager.isAgentBLEConnected(); }
QList<AiToolStatus> AgentManagerLinkControl::tools() const { return m_manager.tools(); }
bool AgentManagerLinkControl::toolsRead() const { return m_manager.toolsRead(); }
QString AgentManagerLinkControl::socketProblem() const { return m_manager.socketProblem(); }
QString AgentManagerLinkControl::liveStateProblem() const { return m_manager.liveStateProblem(); }
void AgentManagerLinkControl::setToolFilesWatched(bool watched) { m_manager.watchToolFiles(watched); }

BluetoothConnectionOwner AgentManagerLinkControl::bluetoothConnectionOwner() const
{
    return m_manager.bluetoothConnectionOwner();
}

BluetoothConnectionOwner AgentManagerLinkControl::bluetoothHolder() const { return m_manager.bluetoothHolder(); }
KeyboardHolder AgentManagerLinkControl::keyboardHolder() const { return m_manager.keyboardHolder(); }
std::optional<KeyboardClaim::Holder> AgentManagerLinkControl::anotherCopy() const { return m_manager.anotherCopy(); }

QString AgentManagerLinkControl::keyboardProblem() const { return m_manager.keyboardProblem(); }
bool AgentManagerLinkControl::isKeyboardLent() const { return m_manager.isKeyboardLent(); }
QString AgentManagerLinkControl::serviceManagerProblem() const { return m_manager.serviceManagerProblem(); }

bool AgentManagerLinkControl::isAgentOperationInProgress() const { return m_manager.isAgentOperationInProgress(); }
std::optional<QString> AgentManagerLinkControl::agentUserAlert() const { return m_manager.agentUserAlert(); }
QString AgentManagerLinkControl::agentUserAlertDetails() const { return m_manager.agentUserAlertDetails(); }
QString AgentManagerLinkControl::agentBinaryPath() const { return m_manager.agentBinaryPath(); }
QString AgentManagerLinkControl::logFilePath() const { return m_manager.logFilePath(); }

void AgentManagerLinkControl::dismissAgentUserAlert() { m_manager.dismissAgentUserAlert(); }

void AgentManagerLinkControl::presentAgentUserAlert(const QString& text) { m_manager.presentAgentUserAlert(text); }

void AgentManagerLinkControl::refresh()
{
    // The manager refreshes first, so the binary test runs on the path it reports afterwards.
    // Installing or deleting the binary on disk is noticed here, since the flag is tested nowhere
    // else but in the constructor.
    m_manager.refresh();
    testExecutable();
}

void AgentManagerLinkControl::install() { m_manager.install(); }
void AgentManagerLinkControl::start() { m_manager.start(); }
void AgentManagerLinkControl::stop() { m_manager.stop(); }
void AgentManagerLinkControl::uninstall() { m_manager.uninstall(m_link.data()); }

void AgentManagerLinkControl::setBluetoothConnectionOwner(BluetoothConnectionOwner owner)
{
    if (!m_link)
        return;
    // Taking the keyboard back from the daemon needs no preparation, so that direction goes
    // straight through, as does a hand-over when no callback was set.
    if (owner != BluetoothConnectionOwner::agentDaemon || !m_beforeHandOver) {
        m_manager.setBluetoothConnectionOwner(owner, *m_link);
        return;
    }
    // The callback decides when to run the hand-over, possibly after this object or the link is
    // gone. Hence the guarded pointer to this object and the second look at the link; if either
    // has been destroyed, the hand-over quietly does nothing.
    m_beforeHandOver([self = QPointer<AgentManagerLinkControl>(this), owner] {
        if (self && self->m_link)
            self->m_manager.setBluetoothConnectionOwner(owner, *self->m_link);
    });
}

// Keeps a plain pointer to the stores, so `defaults` must outlive their use here. Connecting
// before the first read means a change between the two steps is not missed.
void AgentManagerLinkControl::followKeyboardKeys(UserDefaults& defaults)
{
    m_studioStores = &defaults;
    connect(&defaults, &UserDefaults::changed, this, [this](const QString& key) {
        // The daemon's write of the tool keys counts as the studio's.
        if (key == QivletStudioStore::kKey || key == QivletStudioStore::kSyncRecordKey
            || key == QLatin1String(KeyboardToolKeyRecord::kKey))
            readKeyboardKeys();
    });
    readKeyboardKeys();
}

// Needs the stores pointer, so it may run only once followKeyboardKeys has set it. One edit can
// touch several of the watched keys; comparing with the cached text keeps such a burst from
// emitting changed() when the outcome is the same.
void AgentManagerLinkControl::readKeyboardKeys()
{
    const QString problem = StudioFactoryKeys::storedProblem(*m_studioStores);
    if (problem == m_keyboardKeysProblem)
        return;
    m_keyboardKeysProblem = problem;
    emit changed();
}

void AgentManagerLinkControl::installToolHooks(const QString& id) { m_manager.installToolHooks(id); }
void AgentManagerLinkControl::removeToolHooks(const QString& id) { m_manager.removeToolHooks(id); }
void AgentManagerLinkControl::bringToolsToCurrent() { m_manager.bringToolsToCurrent(); }

QString AgentManagerLinkControl::mergeUserCursorCliConfigForShellAutoApprove()
{
    return m_manager.mergeUserCursorCliConfigForShellAutoApprove();
}

QString AgentManagerLinkControl::mergeUserCursorPermissionsJsonForAgentTUI()
{
    return m_manager.mergeUserCursorPermissionsJsonForAgentTUI();
}

// A new QFileInfo is built on each call, so the answer comes from the disk as it is now and not
// from an earlier lookup. A directory can carry the executable bit too, which is why isFile is
// asked as well.
void AgentManagerLinkControl::testExecutable()
{
    const QFileInfo binary(m_manager.agentBinaryPath());
    const bool present = binary.isFile() && binary.isExecutable();
    if (present == m_executablePresent)
        return;
    m_executablePresent = present;
    emit changed();
}
