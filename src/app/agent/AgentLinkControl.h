#pragma once

#include "agentmanager/AiToolStatus.h"
#include "agentmanager/BluetoothConnectionOwner.h"
#include "agentmanager/KeyboardHolder.h"
#include "platform/KeyboardClaim.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the agent panes and the device pages read of the agent manager and the
// operations they call on it. The application implements it over its agent
// manager and its keyboard link (AgentManagerLinkControl): the Bluetooth hand-over
// and the uninstall take the application's link, so callers pass none. Nothing here
// waits for an outcome: operations report through the flags and agentUserAlert.
// GUI thread only.
class AgentLinkControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The agent link belongs to the application.")
    Q_PROPERTY(bool isInstalled READ isInstalled NOTIFY changed)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY changed)
    Q_PROPERTY(bool isAgentBLEConnected READ isAgentBLEConnected NOTIFY changed)
    // Each tool on this machine holds hooks of ours (tools()); Codex trusts them.
    Q_PROPERTY(bool claudeHooksInstalled READ claudeHooksInstalled NOTIFY changed)
    Q_PROPERTY(bool cursorHooksInstalled READ cursorHooksInstalled NOTIFY changed)
    Q_PROPERTY(bool codexHooksInstalled READ codexHooksInstalled NOTIFY changed)
    Q_PROPERTY(bool codexHooksTrusted READ codexHooksTrusted NOTIFY changed)
    Q_PROPERTY(bool kimiHooksInstalled READ kimiHooksInstalled NOTIFY changed)
    Q_PROPERTY(bool hooksInstalled READ hooksInstalled NOTIFY changed)
    // One line per tool whose own file its tool could not read (nothing is written into it).
    Q_PROPERTY(QString hookFileProblem READ hookFileProblem NOTIFY changed)
    // What Claude Code's own permission mode means for the lever; empty without Claude Code.
    Q_PROPERTY(QString claudeModeSentence READ claudeModeSentence NOTIFY changed)
    // The socket's path is held by another user, and what to do; empty otherwise.
    Q_PROPERTY(QString socketProblem READ socketProblem NOTIFY changed)
    // The keyboard may still play a key it shipped with that answers a tool wrongly
    // (the Claude Code mode's reject key, which picks auto mode): one sentence with what
    // puts it right; empty otherwise. The linkage is not ready meanwhile.
    Q_PROPERTY(QString keyboardKeysProblem READ keyboardKeysProblem NOTIFY changed)
    // "qivletStudio" or "agentDaemon".
    Q_PROPERTY(QString bluetoothConnectionOwner READ bluetoothConnectionOwnerText NOTIFY changed)
    // Who holds the keyboard now: the owner, or the application after a hand-over to
    // the daemon fell back.
    Q_PROPERTY(QString bluetoothHolder READ bluetoothHolderText NOTIFY changed)
    // Who is connected to the keyboard now: "qivletStudio", "agentDaemon" or "nobody"
    // (KeyboardHolders). What every view says about the connection comes from it.
    Q_PROPERTY(QString keyboardHolder READ keyboardHolderText NOTIFY changed)
    // The application holds the keyboard lent for the studio's edit: the daemon takes
    // it back when the application ends. The owner reads "qivletStudio" meanwhile.
    Q_PROPERTY(bool isKeyboardLent READ isKeyboardLent NOTIFY changed)
    // Empty while the user's service manager answers (or before it did).
    Q_PROPERTY(QString serviceManagerProblem READ serviceManagerProblem NOTIFY changed)
    Q_PROPERTY(bool isAgentOperationInProgress READ isAgentOperationInProgress NOTIFY changed)
    Q_PROPERTY(bool agentExecutablePresent READ agentExecutablePresent NOTIFY changed)
    // The empty text while hasAgentUserAlert is false.
    Q_PROPERTY(QString agentUserAlert READ agentUserAlertText NOTIFY changed)
    Q_PROPERTY(bool hasAgentUserAlert READ hasAgentUserAlert NOTIFY changed)
    // The service tool's output behind the alert, for its "详情"; empty for none.
    Q_PROPERTY(QString agentUserAlertDetails READ agentUserAlertDetails NOTIFY changed)
    Q_PROPERTY(QString agentBinaryPath READ agentBinaryPath CONSTANT)
    Q_PROPERTY(QString logFilePath READ logFilePath CONSTANT)
public:
    using QObject::QObject;

    // The daemon's unit file exists; the daemon's socket exists (both as of the last refresh).
    virtual bool isInstalled() const = 0;
    virtual bool isRunning() const = 0;
    // The daemon's last status said it holds the keyboard.
    virtual bool isAgentBLEConnected() const = 0;
    // The AI tools as of the last refresh, in the table's order (AiToolTable): each one
    // on this machine or not, what its file holds of our hooks, its trust in them.
    virtual QList<AiToolStatus> tools() const = 0;
    // The tools are read in the background: false until the first reading is there,
    // while tools() says nothing of them.
    virtual bool toolsRead() const { return true; }
    // The tool of that id ("claude", "cursor", "codex", "kimi"); nothing for none.
    std::optional<AiToolStatus> tool(const QString& id) const;
    // The tool is on this machine and holds hooks of ours, whatever their age.
    bool hooked(const QString& id) const { return tool(id).value_or(AiToolStatus{}).hooked(); }
    bool claudeHooksInstalled() const { return hooked(QStringLiteral("claude")); }
    bool cursorHooksInstalled() const { return hooked(QStringLiteral("cursor")); }
    bool codexHooksInstalled() const { return hooked(QStringLiteral("codex")); }
    bool kimiHooksInstalled() const { return hooked(QStringLiteral("kimi")); }
    // Codex's own files show it trusts every one of our hooks (it runs none before).
    bool codexHooksTrusted() const { return tool(QStringLiteral("codex")).value_or(AiToolStatus{}).trusted.value_or(false); }
    QString hookFileProblem() const;
    QString claudeModeSentence() const { return tool(QStringLiteral("claude")).value_or(AiToolStatus{}).note; }
    virtual QString socketProblem() const { return {}; }
    // The running daemon said it cannot write its live-state file: the sentence for the
    // linkage page; empty otherwise.
    virtual QString liveStateProblem() const { return {}; }
    virtual QString keyboardKeysProblem() const { return {}; }
    // While a view shows the hooks' state, the tools' files are watched so that what
    // the tools record there (Codex's trust) shows at once.
    virtual void setToolFilesWatched(bool watched) { Q_UNUSED(watched); }
    bool hooksInstalled() const;
    virtual BluetoothConnectionOwner bluetoothConnectionOwner() const = 0;
    QString bluetoothConnectionOwnerText() const { return BluetoothConnectionOwners::text(bluetoothConnectionOwner()); }
    virtual BluetoothConnectionOwner bluetoothHolder() const { return bluetoothConnectionOwner(); }
    QString bluetoothHolderText() const { return BluetoothConnectionOwners::text(bluetoothHolder()); }
    virtual KeyboardHolder keyboardHolder() const = 0;
    virtual bool isKeyboardLent() const = 0;
    QString keyboardHolderText() const { return KeyboardHolders::text(keyboardHolder()); }
    // While another copy of the application holds the keyboard claim: who it is.
    virtual std::optional<KeyboardClaim::Holder> anotherCopy() const { return {}; }
    // Why this copy cannot have the keyboard now (another copy holds the claim, its
    // path cannot be used, the daemon did not answer), in one sentence; empty for none.
    virtual QString keyboardProblem() const { return {}; }
    // One sentence while no user service manager answers, with what to do instead.
    virtual QString serviceManagerProblem() const = 0;
    // An install, a start or a single-tool hook action is running.
    virtual bool isAgentOperationInProgress() const = 0;
    // agentBinaryPath is an executable file; tested when the control is made and at
    // each refresh(), not on every read.
    virtual bool agentExecutablePresent() const = 0;
    virtual std::optional<QString> agentUserAlert() const = 0;
    QString agentUserAlertText() const { return agentUserAlert().value_or(QString()); }
    bool hasAgentUserAlert() const { return agentUserAlert().has_value(); }
    virtual QString agentUserAlertDetails() const = 0;
    virtual QString agentBinaryPath() const = 0;
    // diagnostics/agent.log (its folder is created on each read).
    virtual QString logFilePath() const = 0;

    // A view that has shown the alert clears it.
    Q_INVOKABLE virtual void dismissAgentUserAlert() = 0;
    // For an outcome a view reports itself (the merges of the log sheet).
    virtual void presentAgentUserAlert(const QString& text) = 0;
    // Re-reads the installation and the hooks now; the daemon's hold on the keyboard
    // arrives later.
    Q_INVOKABLE virtual void refresh() = 0;
    Q_INVOKABLE virtual void install() = 0;
    Q_INVOKABLE virtual void start() = 0;
    Q_INVOKABLE virtual void stop() = 0;
    // Removes the daemon and every tool's hooks and gives the keyboard back to the application.
    Q_INVOKABLE virtual void uninstall() = 0;
    // Stores the owner and hands the keyboard over; the current owner again does
    // nothing, unless the keyboard fell back to the application (bluetoothHolder).
    virtual void setBluetoothConnectionOwner(BluetoothConnectionOwner owner) = 0;
    // The same from QML by the owner's text; an unknown text is ignored.
    Q_INVOKABLE void selectBluetoothConnectionOwner(const QString& owner)
    {
        if (const auto known = BluetoothConnectionOwners::fromText(owner))
            setBluetoothConnectionOwner(*known);
    }
    // One tool's hooks by its id, installed (or renewed) or removed; each reports in
    // agentUserAlert and refreshes.
    Q_INVOKABLE virtual void installToolHooks(const QString& id) = 0;
    Q_INVOKABLE virtual void removeToolHooks(const QString& id) = 0;
    // Every tool on this machine brought to current (installed, renewed, or left as it
    // is); reports per tool in agentUserAlert where something was to do, and refreshes.
    Q_INVOKABLE virtual void bringToolsToCurrent() = 0;
    // Puts right what keyboardKeysProblem names, borrowing the keyboard from the daemon
    // for it where needed; nothing here waits for it.
    Q_INVOKABLE virtual void writeKeyboardKeys() {}
    // The one-shot merges into Cursor's permission files; the text reports the outcome.
    Q_INVOKABLE virtual QString mergeUserCursorCliConfigForShellAutoApprove() = 0;
    Q_INVOKABLE virtual QString mergeUserCursorPermissionsJsonForAgentTUI() = 0;

signals:
    // Any of the values above changed.
    void changed();
};
