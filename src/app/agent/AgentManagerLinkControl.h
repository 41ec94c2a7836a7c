#pragma once

#include "app/agent/AgentLinkControl.h"

#include <QPointer>

#include <functional>

class AgentManager;
class QivletBLEManager;
class UserDefaults;

// The agent link over the application's agent manager; hand-overs and the uninstall
// get the application's keyboard link (none: the owner switch does nothing, the
// uninstall leaves the link alone).
class AgentManagerLinkControl : public AgentLinkControl {
    Q_OBJECT
public:
    AgentManagerLinkControl(AgentManager& manager, QivletBLEManager* link, QObject* parent = nullptr);

    // What the keyboard holds of the studio's keys, read from the studio's stores in
    // `defaults` and followed as they change (keyboardKeysProblem; none until then).
    void followKeyboardKeys(UserDefaults& defaults);
    // Runs before the application's link goes to the daemon, given the hand-over to do
    // then: the studio writes first what the keyboard should not keep.
    using BeforeHandOver = std::function<void(std::function<void()> handOver)>;
    void setBeforeHandOverToDaemon(BeforeHandOver before) { m_beforeHandOver = std::move(before); }
    // What writeKeyboardKeys() runs: the studio's write of the keys.
    void setKeyboardKeysWriter(std::function<void()> writer) { m_keysWriter = std::move(writer); }
    void writeKeyboardKeys() override
    {
        if (m_keysWriter)
            m_keysWriter();
    }

    bool isInstalled() const override;
    bool isRunning() const override;
    bool isAgentBLEConnected() const override;
    QList<AiToolStatus> tools() const override;
    bool toolsRead() const override;
    QString socketProblem() const override;
    QString liveStateProblem() const override;
    QString keyboardKeysProblem() const override { return m_keyboardKeysProblem; }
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
    void installToolHooks(const QString& id) override;
    void removeToolHooks(const QString& id) override;
    void bringToolsToCurrent() override;
    QString mergeUserCursorCliConfigForShellAutoApprove() override;
    QString mergeUserCursorPermissionsJsonForAgentTUI() override;

private:
    void testExecutable();
    void readKeyboardKeys();

    AgentManager& m_manager;
    QPointer<QivletBLEManager> m_link;
    bool m_executablePresent = false;
    UserDefaults* m_studioStores = nullptr;
    QString m_keyboardKeysProblem;
    BeforeHandOver m_beforeHandOver;
    std::function<void()> m_keysWriter;
};
