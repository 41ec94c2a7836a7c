#pragma once

#include "app/agent/AgentLinkControl.h"
#include "app/agent/AgentUninstallConfirmation.h"
#include "keyboard/QivletBLEManager.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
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

    // One badge per tool of the table, each a map: "tool" (its id), "name" (the
    // badge's text) and "look": "current" (its hooks as this build writes them,
    // trusted where the tool asks), "wanting" (older, another installation's, not yet
    // trusted, or a file the tool cannot read: the name says which) or "none" (no
    // hooks, or a tool not on this machine: " · 未安装"). Followed while shown.
    Q_PROPERTY(QVariantList hookBadges READ hookBadges NOTIFY changed)
    // The IDE Hooks card's own button: for Cursor, else the first tool on this
    // machine; none (an empty id) while no tool its button could serve is here.
    Q_PROPERTY(QString mainHookTool READ mainHookTool NOTIFY changed)
    Q_PROPERTY(QString mainHookTitle READ mainHookTitle NOTIFY changed)
    // Under the badges: where the other tools' buttons are, or that none is here.
    Q_PROPERTY(QString mainHookHint READ mainHookHint NOTIFY changed)
    // 高级设置's install buttons, one per other tool on this machine whose file its
    // tool can read ("tool", "title"), and the removals, one per tool holding hooks
    // of ours ("tool", "title").
    Q_PROPERTY(QVariantList otherHookButtons READ otherHookButtons NOTIFY changed)
    Q_PROPERTY(QVariantList removeHookButtons READ removeHookButtons NOTIFY changed)
    // The tools' files that their tools could not read, one line each; empty for none.
    Q_PROPERTY(QString hookFileProblem READ hookFileProblem NOTIFY changed)
    // The running daemon cannot write its live-state file, and why; empty otherwise.
    Q_PROPERTY(QString liveStateProblem READ liveStateProblem NOTIFY changed)
    // What Claude Code's own permission mode means for the lever; empty without Claude Code.
    Q_PROPERTY(QString claudeModeSentence READ claudeModeSentence NOTIFY changed)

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
    // What the uninstall does on this machine (AgentUninstallConfirmation::message).
    Q_PROPERTY(QString uninstallConfirmationMessage READ uninstallConfirmationMessage NOTIFY changed)

    Q_PROPERTY(QString workModeText READ workModeText NOTIFY changed)
    Q_PROPERTY(bool workModeKnown READ workModeKnown NOTIFY changed)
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
    // Some tool on this machine holds hooks of ours, whatever their age.
    bool hasAnyHook() const;
    QString readinessTitle() const;
    QString readinessDetail() const;
    bool operationInProgress() const;
    // Idle and the agent executable present; the executable is looked at only when idle.
    bool canInstallOrLink() const;

    // Who holds the keyboard now: 0 for the application, 1 for the daemon (the
    // picker's order); the application after a hand-over to the daemon fell back.
    int ownerIndex() const;

    QVariantList hookBadges() const;
    QString mainHookTool() const;
    QString mainHookTitle() const;
    QString mainHookHint() const;
    QVariantList otherHookButtons() const;
    QVariantList removeHookButtons() const;
    QString hookFileProblem() const;
    QString liveStateProblem() const;
    QString claudeModeSentence() const;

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
    QString uninstallConfirmationMessage() const;

    // The keyboard's work mode as its holder reports it, counted from 1 ("Mode 2"):
    // the application's link while it holds the keyboard and its status frames
    // arrive, the daemon's live state while the daemon holds it; "—" while unknown.
    QString workModeText() const;
    bool workModeKnown() const;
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
    // One tool's hooks, by its id ("claude", "cursor", "codex", "kimi"): installed or
    // renewed, or out of its file, daemon or not.
    Q_INVOKABLE void installHooks(const QString& tool);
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
    QList<AiToolStatus> tools() const;
    std::optional<int> knownWorkMode() const;

    QPointer<AgentLinkControl> m_control;
    QPointer<QivletBLEManager> m_bleManager;
    AgentUninstallConfirmation m_uninstall;
    bool m_shown = false;
};
