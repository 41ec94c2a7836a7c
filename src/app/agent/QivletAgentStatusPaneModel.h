#pragma once

#include "app/agent/AgentLinkControl.h"
#include "app/agent/AgentUninstallConfirmation.h"
#include "keyboard/QivletBLEManager.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The linkage status pane: whether the keyboard is linked to the AI tools, the
// one-click linkage, and the texts, enabled states and actions of its cards (the
// Bluetooth owner, the hooks, the daemon, the mode summary and the diagnostics
// entries). Everything is read from the agent link and the keyboard link on each
// access; one `changed()` covers every value. The agent's user alert is shown by the
// agent tab around it (QivletAgentWorkspacePane). GUI thread only.
class QivletAgentStatusPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentLinkControl* control READ control WRITE setControl NOTIFY controlChanged)
    Q_PROPERTY(QivletBLEManager* bleManager READ bleManager WRITE setBleManager NOTIFY bleManagerChanged)

    Q_PROPERTY(bool isLinkageReady READ isLinkageReady NOTIFY changed)
    Q_PROPERTY(bool hasAnyHook READ hasAnyHook NOTIFY changed)
    Q_PROPERTY(QString readinessTitle READ readinessTitle NOTIFY changed)
    Q_PROPERTY(QString readinessDetail READ readinessDetail NOTIFY changed)
    Q_PROPERTY(bool operationInProgress READ operationInProgress NOTIFY changed)
    // The linkage button and the daemon's install button.
    Q_PROPERTY(bool canInstallOrLink READ canInstallOrLink NOTIFY changed)

    Q_PROPERTY(int ownerIndex READ ownerIndex NOTIFY changed)

    Q_PROPERTY(bool claudeHooksInstalled READ claudeHooksInstalled NOTIFY changed)
    Q_PROPERTY(bool cursorHooksInstalled READ cursorHooksInstalled NOTIFY changed)
    Q_PROPERTY(bool codexHooksInstalled READ codexHooksInstalled NOTIFY changed)
    // The badges' names: the tool's, with " · 未安装" while the tool is not on this
    // machine; the Codex badge reads "Codex · 待信任" while Codex has not trusted
    // our hooks yet (it runs none before). Followed while the pane is shown.
    Q_PROPERTY(QString claudeBadgeName READ claudeBadgeName NOTIFY changed)
    Q_PROPERTY(QString cursorBadgeName READ cursorBadgeName NOTIFY changed)
    Q_PROPERTY(QString codexBadgeName READ codexBadgeName NOTIFY changed)
    Q_PROPERTY(QString kimiBadgeName READ kimiBadgeName NOTIFY changed)
    // Codex has recorded its trust in every one of our hooks.
    Q_PROPERTY(bool codexHooksTrusted READ codexHooksTrusted NOTIFY changed)
    // The tools' files that their tools could not read, one line each; empty for none.
    Q_PROPERTY(QString hookFileProblem READ hookFileProblem NOTIFY changed)
    // The running daemon cannot write its live-state file, and why; empty otherwise.
    Q_PROPERTY(QString liveStateProblem READ liveStateProblem NOTIFY changed)
    // What Claude Code's own permission mode means for the lever; empty without Claude Code.
    Q_PROPERTY(QString claudeModeSentence READ claudeModeSentence NOTIFY changed)
    Q_PROPERTY(bool kimiHooksInstalled READ kimiHooksInstalled NOTIFY changed)
    Q_PROPERTY(QString cursorHookTitle READ cursorHookTitle NOTIFY changed)
    Q_PROPERTY(QString claudeHookTitle READ claudeHookTitle NOTIFY changed)
    Q_PROPERTY(QString codexHookTitle READ codexHookTitle NOTIFY changed)
    Q_PROPERTY(QString kimiHookTitle READ kimiHookTitle NOTIFY changed)

    Q_PROPERTY(bool isInstalled READ isInstalled NOTIFY changed)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY changed)
    Q_PROPERTY(bool isAgentBLEConnected READ isAgentBLEConnected NOTIFY changed)
    Q_PROPERTY(QString installedValue READ installedValue NOTIFY changed)
    // The unit is installed and a service manager can run it.
    Q_PROPERTY(bool installedOk READ installedOk NOTIFY changed)
    Q_PROPERTY(QString runningValue READ runningValue NOTIFY changed)
    Q_PROPERTY(QString agentBLEValue READ agentBLEValue NOTIFY changed)
    Q_PROPERTY(QString startStopTitle READ startStopTitle NOTIFY changed)
    // "卸载" is offered while the unit or any hook is there, with or without a
    // service manager to run the unit.
    Q_PROPERTY(bool canUninstall READ canUninstall NOTIFY changed)
    // Beside "安装并启用": what else the install does.
    Q_PROPERTY(QString installDaemonNote READ installDaemonNote CONSTANT)
    // "卸载" asks first: the question is shown while this holds.
    Q_PROPERTY(bool confirmingUninstall READ confirmingUninstall NOTIFY changed)
    Q_PROPERTY(QString uninstallConfirmationTitle READ uninstallConfirmationTitle CONSTANT)
    Q_PROPERTY(QString uninstallConfirmationMessage READ uninstallConfirmationMessage CONSTANT)

    Q_PROPERTY(QString workModeText READ workModeText NOTIFY changed)
    Q_PROPERTY(QString leverText READ leverText NOTIFY changed)
    Q_PROPERTY(bool leverOk READ leverOk NOTIFY changed)
public:
    explicit QivletAgentStatusPaneModel(QObject* parent = nullptr);
    ~QivletAgentStatusPaneModel() override;
    QivletAgentStatusPaneModel(AgentLinkControl* control, QivletBLEManager* bleManager, QObject* parent = nullptr);

    AgentLinkControl* control() const { return m_control; }
    void setControl(AgentLinkControl* control);
    QivletBLEManager* bleManager() const { return m_bleManager; }
    void setBleManager(QivletBLEManager* bleManager);

    bool isLinkageReady() const;
    // The four tools' own flags, not the aggregate.
    bool hasAnyHook() const;
    QString readinessTitle() const;
    QString readinessDetail() const;
    bool operationInProgress() const;
    // Idle and the agent executable present; the executable is looked at only when idle.
    bool canInstallOrLink() const;

    // Who holds the keyboard now: 0 for the application, 1 for the daemon (the
    // picker's order); the application after a hand-over to the daemon fell back.
    int ownerIndex() const;

    bool claudeHooksInstalled() const;
    bool cursorHooksInstalled() const;
    bool codexHooksInstalled() const;
    QString claudeBadgeName() const;
    QString cursorBadgeName() const;
    QString codexBadgeName() const;
    QString kimiBadgeName() const;
    bool codexHooksTrusted() const;
    QString hookFileProblem() const;
    QString liveStateProblem() const;
    QString claudeModeSentence() const;
    bool kimiHooksInstalled() const;
    QString cursorHookTitle() const;
    QString claudeHookTitle() const;
    QString codexHookTitle() const;
    QString kimiHookTitle() const;

    bool isInstalled() const;
    bool isRunning() const;
    bool isAgentBLEConnected() const;
    QString installedValue() const;
    bool installedOk() const;
    QString runningValue() const;
    QString agentBLEValue() const;
    QString startStopTitle() const;
    bool canUninstall() const;
    static QString installDaemonNote();
    bool confirmingUninstall() const { return m_uninstall.isOpen(); }
    static QString uninstallConfirmationTitle();
    static QString uninstallConfirmationMessage();

    // "Mode " and the keyboard link's work mode as published (0 without a link).
    QString workModeText() const;
    // The lever that counts (the keyboard's own while the application holds it, else
    // the daemon's); "未知" when none is known, never automatic approval.
    QString leverText() const;
    bool leverOk() const;

    // The pane came on screen (it refreshes), and while it is shown the tools' files
    // are watched.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void setShown(bool shown);
    // Refreshes, then installs, or hands Bluetooth to the daemon and starts it.
    Q_INVOKABLE void enableLinkage();
    Q_INVOKABLE void selectOwner(int index);
    Q_INVOKABLE void installCursorHook();
    Q_INVOKABLE void installClaudeHook();
    Q_INVOKABLE void installCodexHook();
    Q_INVOKABLE void installKimiHook();
    // One tool's hooks out of its file, daemon or not: "claude", "cursor", "codex", "kimi".
    Q_INVOKABLE void removeHooks(const QString& tool);
    Q_INVOKABLE void installDaemon();
    // Stops a running daemon, starts one that is not, on the flag read at the press.
    Q_INVOKABLE void toggleDaemon();
    // "卸载": asks first (confirmingUninstall); the answer uninstalls or leaves all as it is.
    Q_INVOKABLE void uninstallDaemon();
    Q_INVOKABLE void answerUninstall(bool confirmed);
    Q_INVOKABLE void showLeverInHardware();
    Q_INVOKABLE void openMyDevice();
    // Refreshes and makes sure the diagnostics folder exists before opening.
    Q_INVOKABLE void refreshAndOpenDeviceDetail();

signals:
    void controlChanged();
    void bleManagerChanged();
    void changed();

private:
    bool flag(bool (AgentLinkControl::*read)() const) const;

    QPointer<AgentLinkControl> m_control;
    QPointer<QivletBLEManager> m_bleManager;
    AgentUninstallConfirmation m_uninstall;
    bool m_shown = false;
};
