/*
 * Adapts the agent manager to the studio's control interface: changes come up as signals, while
 * questions and commands go down as direct calls. The constructor ties signal to signal, and the
 * getters ask the manager afresh, so this class has no cached state that could go stale. The
 * methods that move the keyboard link pass on the BLE manager their caller supplies.
 */
#include "app/studio/AgentManagerStudioControl.h"

#include "agentmanager/AgentManager.h"

AgentManagerStudioControl::AgentManagerStudioControl(AgentManager& manager, QObject* parent)
    : StudioAgentControl(parent), m_manager(manager)
{
    connect(&m_manager, &AgentManager::isAgentBLEConnectedChanged, this, &StudioAgentControl::isAgentBLEConnectedChanged);
    connect(&m_manager, &AgentManager::agentUserAlertChanged, this, &StudioAgentControl::agentUserAlertChanged);
    connect(&m_manager, &AgentManager::isAgentOperationInProgressChanged, this,
            &StudioAgentControl::isAgentOperationInProgressChanged);
    connect(&m_manager, &AgentManager::isInstalledChanged, this, &StudioAgentControl::isInstalledChanged);
    connect(&m_manager, &AgentManager::isRunningChanged, this, &StudioAgentControl::isRunningChanged);
    // The hooks' state is announced with the manager's tools change, so a listener should read
    // hooksInstalled() again rather than take the signal as proof that it differs.
    connect(&m_manager, &AgentManager::toolsChanged, this, &StudioAgentControl::hooksInstalledChanged);
    connect(&m_manager, &AgentManager::bluetoothConnectionOwnerChanged, this,
            &StudioAgentControl::bluetoothOwnerChanged);
    // Owner and holder feed the same signal because keyboardFellBackToStudio() compares the two.
    // Without this line a change of the holder alone would leave that answer stale in whatever
    // listens.
    connect(&m_manager, &AgentManager::bluetoothHolderChanged, this, &StudioAgentControl::bluetoothOwnerChanged);
    connect(&m_manager, &AgentManager::keyboardProblemChanged, this, &StudioAgentControl::keyboardProblemChanged);
}

bool AgentManagerStudioControl::keyboardClaimNotOurs() const { return m_manager.keyboardClaimNotOurs(); }

QString AgentManagerStudioControl::keyboardProblem() const { return m_manager.keyboardProblem(); }

bool AgentManagerStudioControl::keyboardRetryOffered() const { return m_manager.keyboardRetryOffered(); }

void AgentManagerStudioControl::retryKeyboardRequest() { m_manager.retryKeyboardRequest(); }

bool AgentManagerStudioControl::isAgentBLEConnected() const { return m_manager.isAgentBLEConnected(); }

bool AgentManagerStudioControl::isInstalled() const { return m_manager.isInstalled(); }

bool AgentManagerStudioControl::isRunning() const { return m_manager.isRunning(); }

bool AgentManagerStudioControl::hooksInstalled() const { return m_manager.hooksInstalled(); }

bool AgentManagerStudioControl::isBluetoothOwnedByStudio() const
{
    // Asks for the owner, not the holder, so it stays false while the studio merely holds a
    // keyboard that the daemon owns.
    return m_manager.bluetoothConnectionOwner() == BluetoothConnectionOwner::qivletStudio;
}

bool AgentManagerStudioControl::keyboardFellBackToStudio() const
{
    // True only for the mixed state, owner agentDaemon with holder qivletStudio. If both are
    // qivletStudio this is false and isBluetoothOwnedByStudio() is true.
    return m_manager.bluetoothConnectionOwner() == BluetoothConnectionOwner::agentDaemon
           && m_manager.bluetoothHolder() == BluetoothConnectionOwner::qivletStudio;
}

bool AgentManagerStudioControl::isAgentOperationInProgress() const { return m_manager.isAgentOperationInProgress(); }

std::optional<QString> AgentManagerStudioControl::agentUserAlert() const { return m_manager.agentUserAlert(); }

void AgentManagerStudioControl::clearAgentUserAlert() { m_manager.dismissAgentUserAlert(); }

bool AgentManagerStudioControl::didApplyLaunchBluetoothPreference() const
{
    // The flag is a static member of AgentManager, so it is shared by the whole process: a second
    // control sees what the first one set.
    return AgentManager::didApplyLaunchBluetoothPreference;
}

void AgentManagerStudioControl::setDidApplyLaunchBluetoothPreference()
{
    AgentManager::didApplyLaunchBluetoothPreference = true;
}

void AgentManagerStudioControl::applyStoredBluetoothOwnerAtLaunch(QivletBLEManager& link)
{
    // The owner handed over is the one the manager already reports, so this applies an existing
    // choice and does not make a new one.
    m_manager.applyBluetoothOwner(m_manager.bluetoothConnectionOwner(), link, true);
}

void AgentManagerStudioControl::setBluetoothOwnerToAgentDaemon(QivletBLEManager& link)
{
    // This changes the owner itself, whereas setBluetoothOwnerToStudio() only lends the keyboard,
    // so the two are not mirror images.
    m_manager.setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, link);
}

void AgentManagerStudioControl::setBluetoothOwnerToStudio(QivletBLEManager& link)
{
    // For the edit only: the daemon takes the keyboard back when the application ends.
    m_manager.lendKeyboardToStudio(link);
}

void AgentManagerStudioControl::refresh() { m_manager.refresh(); }

void AgentManagerStudioControl::install() { m_manager.install(); }

void AgentManagerStudioControl::start() { m_manager.start(); }

void AgentManagerStudioControl::sendSwitchOverride(std::optional<quint8> value) { m_manager.sendSwitchOverride(value); }
