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
    // A Codex file its tool could not read (the tool's hooks then read unreadable).
    QString codexFileProblem;
    QString claudeMode;
    // The tools exactly as given; nothing: read from the flags above (hooks current).
    std::optional<QList<AiToolStatus>> toolList;
    // The first reading of the tools is there.
    bool read = true;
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
    bool toolsRead() const override { return read; }
    QList<AiToolStatus> tools() const override
    {
        if (toolList)
            return *toolList;
        const auto status = [](const char* id, const char* name, const char* badge, bool there, bool hooked) {
            AiToolStatus tool{QString::fromLatin1(id), QString::fromLatin1(name), QString::fromLatin1(badge), there, {}, {}, {}};
            if (there && hooked)
                tool.hooks = {HookState::current, QStringLiteral("/home/test/") + QString::fromLatin1(id), 1, {}, {}};
            return tool;
        };
        AiToolStatus claude = status("claude", "Claude Code", "Claude", claudeThere, claudeHooks);
        if (claudeThere)
            claude.note = claudeMode;
        AiToolStatus codex = status("codex", "Codex", "Codex", codexThere, codexHooks);
        if (codex.hooked())
            codex.trusted = codexTrusted;
        if (codexThere && !codexFileProblem.isEmpty())
            codex.hooks = {HookState::unreadable, QStringLiteral("/home/test/.codex/config.toml"), 0, codexFileProblem, {}};
        return {claude, status("cursor", "Cursor", "Cursor", cursorThere, cursorHooks), codex,
                status("kimi", "Kimi CLI", "Kimi", kimiThere, kimiHooks)};
    }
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
    void installToolHooks(const QString& id) override { record(QStringLiteral("installToolHooks:") + id); }
    void removeToolHooks(const QString& id) override { record(QStringLiteral("removeToolHooks:") + id); }
    void bringToolsToCurrent() override { record(QStringLiteral("bringToolsToCurrent")); }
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
