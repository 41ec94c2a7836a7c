#pragma once

#include "app/agent/AgentLinkControl.h"

#include <QStringList>

#include <functional>

// The agent link as a recording: its flags are fields a test sets, and every
// operation appends its name to `calls` ("setBluetoothConnectionOwner:agentDaemon"
// for the owner) and changes nothing unless `onCall` does.
class RecordingAgentLinkControl : public AgentLinkControl {
public:
    bool installed = false;
    bool running = false;
    bool agentBLEConnected = false;
    bool claudeHooks = false;
    bool cursorHooks = false;
    bool codexHooks = false;
    bool kimiHooks = false;
    bool codexTrusted = false;
    bool claudeThere = true;
    bool cursorThere = true;
    bool codexThere = true;
    bool kimiThere = true;
    QString fileProblem;
    QString claudeMode;
    QString socketHeld;
    QString keysProblem;
    // Whether the pane asked for the tools' files to be watched.
    bool filesWatched = false;
    BluetoothConnectionOwner owner = BluetoothConnectionOwner::qivletStudio;
    // Who holds the keyboard; nothing: the owner.
    std::optional<BluetoothConnectionOwner> holder;
    // Who is connected to the keyboard; nothing: the daemon while agentBLEConnected, else nobody.
    std::optional<KeyboardHolder> keyboard;
    QString serviceProblem;
    bool lent = false;
    QString alertDetails;
    bool operationInProgress = false;
    bool executablePresent = true;
    std::optional<QString> alert;
    QString binaryPath = QStringLiteral("/opt/qivlet/qivletconfig-agent");
    QString logPath = QStringLiteral("/home/test/.local/state/QivletConfig/diagnostics/agent.log");

    // What the two merges answer.
    QString cliMergeReply;
    QString permissionsMergeReply;

    QStringList calls;
    // Runs after each call is recorded, with its name: a test's stand-in for what the
    // manager would change.
    std::function<void(const QString&)> onCall;

    // Emits changed() after a test changed fields.
    void publish() { emit changed(); }

    bool isInstalled() const override { return installed; }
    bool isRunning() const override { return running; }
    bool isAgentBLEConnected() const override { return agentBLEConnected; }
    bool claudeHooksInstalled() const override { return claudeHooks; }
    bool cursorHooksInstalled() const override { return cursorHooks; }
    bool codexHooksInstalled() const override { return codexHooks; }
    bool kimiHooksInstalled() const override { return kimiHooks; }
    bool codexHooksTrusted() const override { return codexTrusted; }
    bool claudePresent() const override { return claudeThere; }
    bool cursorPresent() const override { return cursorThere; }
    bool codexPresent() const override { return codexThere; }
    bool kimiPresent() const override { return kimiThere; }
    QString hookFileProblem() const override { return fileProblem; }
    QString claudeModeSentence() const override { return claudeMode; }
    QString socketProblem() const override { return socketHeld; }
    QString keyboardKeysProblem() const override { return keysProblem; }
    void writeKeyboardKeys() override { record(QStringLiteral("writeKeyboardKeys")); }
    void setToolFilesWatched(bool watched) override { filesWatched = watched; }
    BluetoothConnectionOwner bluetoothConnectionOwner() const override { return owner; }
    BluetoothConnectionOwner bluetoothHolder() const override { return holder.value_or(owner); }
    KeyboardHolder keyboardHolder() const override
    {
        return keyboard.value_or(agentBLEConnected ? KeyboardHolder::agentDaemon : KeyboardHolder::nobody);
    }
    QString serviceManagerProblem() const override { return serviceProblem; }
    bool isKeyboardLent() const override { return lent; }
    QString agentUserAlertDetails() const override { return alertDetails; }
    bool isAgentOperationInProgress() const override { return operationInProgress; }
    bool agentExecutablePresent() const override { return executablePresent; }
    std::optional<QString> agentUserAlert() const override { return alert; }
    QString agentBinaryPath() const override { return binaryPath; }
    QString logFilePath() const override { return logPath; }

    void dismissAgentUserAlert() override { record(QStringLiteral("dismissAgentUserAlert")); }
    void presentAgentUserAlert(const QString& text) override
    {
        alert = text;
        record(QStringLiteral("presentAgentUserAlert"));
    }
    void refresh() override { record(QStringLiteral("refresh")); }
    void install() override { record(QStringLiteral("install")); }
    void start() override { record(QStringLiteral("start")); }
    void stop() override { record(QStringLiteral("stop")); }
    void uninstall() override { record(QStringLiteral("uninstall")); }
    void setBluetoothConnectionOwner(BluetoothConnectionOwner to) override
    {
        record(QStringLiteral("setBluetoothConnectionOwner:") + BluetoothConnectionOwners::text(to));
    }
    void installClaudeHooksOnly() override { record(QStringLiteral("installClaudeHooksOnly")); }
    void installCursorHooksOnly() override { record(QStringLiteral("installCursorHooksOnly")); }
    void installCodexHooksOnly() override { record(QStringLiteral("installCodexHooksOnly")); }
    void installKimiHooksOnly() override { record(QStringLiteral("installKimiHooksOnly")); }
    void removeCursorHooksOnly() override { record(QStringLiteral("removeCursorHooksOnly")); }
    void removeCodexHooksOnly() override { record(QStringLiteral("removeCodexHooksOnly")); }
    void removeKimiHooksOnly() override { record(QStringLiteral("removeKimiHooksOnly")); }
    void removeClaudeHooks() override { record(QStringLiteral("removeClaudeHooks")); }
    void removeClaudeHooksOnly() override { record(QStringLiteral("removeClaudeHooksOnly")); }
    QString mergeUserCursorCliConfigForShellAutoApprove() override
    {
        record(QStringLiteral("mergeUserCursorCliConfigForShellAutoApprove"));
        return cliMergeReply;
    }
    QString mergeUserCursorPermissionsJsonForAgentTUI() override
    {
        record(QStringLiteral("mergeUserCursorPermissionsJsonForAgentTUI"));
        return permissionsMergeReply;
    }

private:
    void record(const QString& call)
    {
        calls << call;
        if (onCall)
            onCall(call);
    }
};
