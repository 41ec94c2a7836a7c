#pragma once

#include "app/agent/AgentLinkControl.h"

#include <QPointer>

class AgentManager;
class QivletBLEManager;

// The agent link over the application's agent manager; hand-overs and the uninstall
// get the application's keyboard link (none: the owner switch does nothing, the
// uninstall leaves the link alone).
class AgentManagerLinkControl : public AgentLinkControl {
    Q_OBJECT
public:
    AgentManagerLinkControl(AgentManager& manager, QivletBLEManager* link, QObject* parent = nullptr);

    bool isInstalled() const override;
    bool isRunning() const override;
    bool isAgentBLEConnected() const override;
    bool claudeHooksInstalled() const override;
    bool cursorHooksInstalled() const override;
    bool codexHooksInstalled() const override;
    bool codexHooksTrusted() const override;
    bool kimiHooksInstalled() const override;
    bool claudePresent() const override;
    bool cursorPresent() const override;
    bool codexPresent() const override;
    bool kimiPresent() const override;
    QString hookFileProblem() const override;
    QString claudeModeSentence() const override;
    QString socketProblem() const override;
    void setToolFilesWatched(bool watched) override;
    BluetoothConnectionOwner bluetoothConnectionOwner() const override;
    BluetoothConnectionOwner bluetoothHolder() const override;
    KeyboardHolder keyboardHolder() const override;
    std::optional<KeyboardClaim::Holder> anotherCopy() const override;
    QString keyboardProblem() const override;
    bool isKeyboardLent() const override;
    QString serviceManagerProblem() const override;
    bool isAgentOperationInProgress() const override;
    bool agentExecutablePresent() const override { return m_executablePresent; }
    std::optional<QString> agentUserAlert() const override;
    QString agentUserAlertDetails() const override;
    QString agentBinaryPath() const override;
    QString logFilePath() const override;

    void dismissAgentUserAlert() override;
    void presentAgentUserAlert(const QString& text) override;
    void refresh() override;
    void install() override;
    void start() override;
    void stop() override;
    void uninstall() override;
    void setBluetoothConnectionOwner(BluetoothConnectionOwner owner) override;
    void installClaudeHooksOnly() override;
    void installCursorHooksOnly() override;
    void installCodexHooksOnly() override;
    void installKimiHooksOnly() override;
    void removeCursorHooksOnly() override;
    void removeClaudeHooksOnly() override;
    void removeCodexHooksOnly() override;
    void removeKimiHooksOnly() override;
    void removeClaudeHooks() override;
    QString mergeUserCursorCliConfigForShellAutoApprove() override;
    QString mergeUserCursorPermissionsJsonForAgentTUI() override;

private:
    void testExecutable();

    AgentManager& m_manager;
    QPointer<QivletBLEManager> m_link;
    bool m_executablePresent = false;
};
