/*
 * Lets studio code work with the agent manager through the StudioAgentControl interface, without
 * needing the manager's own header. The overrides are answered by the manager or by its static
 * launch flag.
 */
#pragma once

#include "studio/StudioAgentControl.h"

// A forward declaration is enough, as only a reference is stored here; the source file includes
// the full type.
class AgentManager;

// The studio's view of the application's agent manager.
class AgentManagerStudioControl : public StudioAgentControl {
    Q_OBJECT
public:
    explicit AgentManagerStudioControl(AgentManager& manager, QObject* parent = nullptr);

    bool isAgentBLEConnected() const override;
    bool isInstalled() const override;
    bool isRunning() const override;
    bool hooksInstalled() const override;
    bool isBluetoothOwnedByStudio() const override;
    // Never true together with isBluetoothOwnedByStudio(), since the two require different owners.
    bool keyboardFellBackToStudio() const override;
    bool isAgentOperationInProgress() const override;
    std::optional<QString> agentUserAlert() const override;
    void clearAgentUserAlert() override;
    bool didApplyLaunchBluetoothPreference() const override;
    // Works one way: nothing in this interface sets the flag back to false.
    void setDidApplyLaunchBluetoothPreference() override;
    void applyStoredBluetoothOwnerAtLaunch(QivletBLEManager& link) override;
    void setBluetoothOwnerToAgentDaemon(QivletBLEManager& link) override;
    void setBluetoothOwnerToStudio(QivletBLEManager& link) override;
    void refresh() override;
    void install() override;
    void start() override;
    void sendSwitchOverride(std::optional<quint8> value) override;
    bool keyboardClaimNotOurs() const override;
    QString keyboardProblem() const override;
    bool keyboardRetryOffered() const override;
    void retryKeyboardRequest() override;

private:
    // Not owned; it must outlive this object, whose getters call through it.
    AgentManager& m_manager;
};
