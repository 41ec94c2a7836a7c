#pragma once

#include "app/agent/AgentLinkControl.h"
#include "app/agent/AgentUninstallConfirmation.h"
#include "app/devices/DeviceInfoChrome.h"
#include "keyboard/QivletBLEManager.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The my-device page's presenter, shared by both layouts: the page's own view state
// (rename editor, log sheet, alerts, diagnostics), every value text and every action.
// It keeps nothing of the keyboard or the agent: texts are read from the keyboard
// link and the agent link as they publish, and actions go through them. Each page
// makes its own model, so a new page starts from the defaults. GUI thread only.
class DeviceInfoViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "systemForm" or "settingsCards"; set by the host when it makes the page.
    Q_PROPERTY(QString chrome READ chromeText WRITE setChromeText NOTIFY changed)
    Q_PROPERTY(QivletBLEManager* bleManager READ bleManager WRITE setBleManager NOTIFY changed)
    Q_PROPERTY(AgentLinkControl* agentLink READ agentLink WRITE setAgentLink NOTIFY changed)

    // View state.
    Q_PROPERTY(bool isEditingName READ isEditingName NOTIFY changed)
    Q_PROPERTY(QString editableName READ editableName WRITE setEditableName NOTIFY changed)
    Q_PROPERTY(bool showAgentLog READ showAgentLog WRITE setShowAgentLog NOTIFY changed)
    Q_PROPERTY(int agentLogPanel READ agentLogPanel WRITE setAgentLogPanel NOTIFY changed)
    Q_PROPERTY(int logPanelContentTick READ logPanelContentTick NOTIFY changed)
    Q_PROPERTY(bool showAgentRequiredForAgentBLE READ showAgentRequiredForAgentBLE
                   WRITE setShowAgentRequiredForAgentBLE NOTIFY changed)
    Q_PROPERTY(bool showDiagnosticsExpanded READ showDiagnosticsExpanded WRITE setShowDiagnosticsExpanded
                   NOTIFY changed)

    // Keyboard texts.
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY changed)
    Q_PROPERTY(QString deviceNameText READ deviceNameText NOTIFY changed)
    Q_PROPERTY(QString batteryText READ batteryText NOTIFY changed)
    Q_PROPERTY(QString firmwareText READ firmwareText NOTIFY changed)
    Q_PROPERTY(QString workModeText READ workModeText NOTIFY changed)
    Q_PROPERTY(QString lightModeText READ lightModeText NOTIFY changed)
    Q_PROPERTY(QString signalText READ signalText NOTIFY changed)
    Q_PROPERTY(QString deviceUUIDText READ deviceUUIDText NOTIFY changed)
    // The holder's word, as the sidebar's card says it; while nobody holds the keyboard,
    // what the link is doing.
    Q_PROPERTY(QString connectionStatusText READ connectionStatusText NOTIFY changed)
    // Somebody is connected to the keyboard (this copy, the daemon or another copy).
    Q_PROPERTY(bool keyboardHeld READ keyboardHeld NOTIFY changed)
    Q_PROPERTY(QString leverText READ leverText NOTIFY changed)
    Q_PROPERTY(QString leverTone READ leverTone NOTIFY changed)
    Q_PROPERTY(bool dataCharReady READ dataCharReady NOTIFY changed)
    Q_PROPERTY(bool commandCharReady READ commandCharReady NOTIFY changed)
    Q_PROPERTY(bool notifyCharReady READ notifyCharReady NOTIFY changed)
    // "保存" and the field's Return act only while the command channel is ready and
    // the typed name is not refused; the notice says why, or what the name becomes.
    Q_PROPERTY(bool canSaveName READ canSaveName NOTIFY changed)
    Q_PROPERTY(bool nameRefused READ nameRefused NOTIFY changed)
    Q_PROPERTY(QString nameNotice READ nameNotice NOTIFY changed)
    Q_PROPERTY(QString connectButtonTitle READ connectButtonTitle NOTIFY changed)
    Q_PROPERTY(bool connectEnabled READ connectEnabled NOTIFY changed)
    Q_PROPERTY(QString connectHelp READ connectHelp NOTIFY changed)
    Q_PROPERTY(QStringList lightTestLabels READ lightTestLabels CONSTANT)

    // Bluetooth owner and agent texts.
    Q_PROPERTY(QString ownerIntro READ ownerIntro NOTIFY changed)
    // One map per owner, in case order: owner, title, description, selected, enabled.
    Q_PROPERTY(QVariantList ownerChoices READ ownerChoices NOTIFY changed)
    Q_PROPERTY(QString appHolderText READ appHolderText NOTIFY changed)
    Q_PROPERTY(QString holderLine READ holderLine NOTIFY changed)
    // While Qivlet Studio is the chosen owner: what that means once it is closed; else empty.
    Q_PROPERTY(QString studioOwnerNote READ studioOwnerNote NOTIFY changed)
    Q_PROPERTY(QString agentBluetoothStatusText READ agentBluetoothStatusText NOTIFY changed)
    Q_PROPERTY(QString agentBluetoothShortLabel READ agentBluetoothShortLabel NOTIFY changed)
    Q_PROPERTY(bool isAgentInstalled READ isAgentInstalled NOTIFY changed)
    Q_PROPERTY(bool isAgentRunning READ isAgentRunning NOTIFY changed)
    Q_PROPERTY(bool installEnabled READ installEnabled NOTIFY changed)
    Q_PROPERTY(QString startStopTitle READ startStopTitle NOTIFY changed)
    Q_PROPERTY(bool startStopEnabled READ startStopEnabled NOTIFY changed)
    Q_PROPERTY(QString startStopHelp READ startStopHelp NOTIFY changed)
    // One map per tool of the table (Claude, Cursor, Codex, Kimi): tool, name,
    // installed (its hooks as this build writes them, trusted where the tool asks),
    // suffix (the linkage page's word for its state: " · 待信任", " · 旧版",
    // " · 未安装" …), buttonTitle and buttonShown (no install for a tool not here).
    Q_PROPERTY(QVariantList hookTools READ hookTools NOTIFY changed)
    // Empty while the executable is there.
    Q_PROPERTY(QString missingExecutableText READ missingExecutableText NOTIFY changed)
    // The form's agent-section footer: the missing executable (a warning) or why the agent cannot take over.
    Q_PROPERTY(QString agentFooterNote READ agentFooterNote NOTIFY changed)
    Q_PROPERTY(bool agentFooterIsWarning READ agentFooterIsWarning NOTIFY changed)
    Q_PROPERTY(bool hasAgentUserAlert READ hasAgentUserAlert NOTIFY changed)
    // The install-first alert; its message marks the program name up as code (styled text).
    Q_PROPERTY(QString agentRequiredTitle READ agentRequiredTitle CONSTANT)
    Q_PROPERTY(QString agentRequiredMessage READ agentRequiredMessage CONSTANT)
    Q_PROPERTY(QString agentUserAlertText READ agentUserAlertText NOTIFY changed)
    Q_PROPERTY(QString agentUserAlertDetails READ agentUserAlertDetails NOTIFY changed)
    // "卸载" asks first: the question is shown while this holds.
    Q_PROPERTY(bool confirmingUninstall READ confirmingUninstall NOTIFY changed)
    Q_PROPERTY(QString uninstallConfirmationTitle READ uninstallConfirmationTitle CONSTANT)
    Q_PROPERTY(QString uninstallConfirmationMessage READ uninstallConfirmationMessage NOTIFY changed)

    // The log sheet: the panels' titles in picker order, the diagnostics source of
    // the selected panel while the sheet is shown (empty while it is not), and the
    // merge of Cursor's allow lists on its panel.
    Q_PROPERTY(QStringList logPanelTitles READ logPanelTitles CONSTANT)
    Q_PROPERTY(QString logPanelSource READ logPanelSource NOTIFY changed)
    Q_PROPERTY(bool showsMergeButton READ showsMergeButton NOTIFY changed)
    Q_PROPERTY(QString mergeHelp READ mergeHelp CONSTANT)

public:
    explicit DeviceInfoViewModel(QObject* parent = nullptr);
    DeviceInfoViewModel(QivletBLEManager* bleManager, AgentLinkControl* agentLink, DeviceInfoChrome chrome,
                        QObject* parent = nullptr);
    ~DeviceInfoViewModel() override;

    DeviceInfoChrome chrome() const { return m_chrome; }
    QString chromeText() const { return DeviceInfoChromes::rawValue(m_chrome); }
    // An unknown text is ignored.
    void setChromeText(const QString& chrome);
    QivletBLEManager* bleManager() const { return m_link; }
    void setBleManager(QivletBLEManager* link);
    AgentLinkControl* agentLink() const { return m_agent; }
    void setAgentLink(AgentLinkControl* agent);

    bool isEditingName() const { return m_isEditingName; }
    QString editableName() const { return m_editableName; }
    void setEditableName(const QString& name);
    bool showAgentLog() const { return m_showAgentLog; }
    void setShowAgentLog(bool shown);
    int agentLogPanel() const { return m_agentLogPanel; }
    // 0-6; other values are ignored.
    void setAgentLogPanel(int panel);
    int logPanelContentTick() const { return m_logPanelContentTick; }
    bool showAgentRequiredForAgentBLE() const { return m_showAgentRequired; }
    void setShowAgentRequiredForAgentBLE(bool shown);
    bool showDiagnosticsExpanded() const { return m_showDiagnosticsExpanded; }
    void setShowDiagnosticsExpanded(bool expanded);

    bool isConnected() const;
    QString deviceNameText() const;
    QString batteryText() const;
    QString firmwareText() const;
    QString workModeText() const;
    QString lightModeText() const;
    QString signalText() const;
    QString deviceUUIDText() const;
    QString connectionStatusText() const;
    bool keyboardHeld() const;
    // The keyboard claim is another copy's, or cannot be used: this copy reads nothing
    // of the keyboard.
    bool claimedElsewhere() const;
    QString leverText() const;
    QString leverTone() const;
    bool dataCharReady() const;
    bool commandCharReady() const;
    bool notifyCharReady() const;
    bool canSaveName() const { return commandCharReady() && !nameRefused(); }
    bool nameRefused() const;
    QString nameNotice() const;
    QString connectButtonTitle() const;
    bool connectEnabled() const;
    QString connectHelp() const;
    static QStringList lightTestLabels();

    QString ownerIntro() const;
    QVariantList ownerChoices() const;
    QString appHolderText() const;
    QString holderLine() const;
    QString studioOwnerNote() const;
    QString agentBluetoothStatusText() const;
    QString agentBluetoothShortLabel() const;
    bool isAgentInstalled() const;
    bool isAgentRunning() const;
    // The daemon's choice can be made: the agent is installed, or a daemon answers.
    bool canHandToDaemon() const;
    // The daemon owns the keyboard, but none runs and nobody holds it.
    bool nobodyCanConnect() const;
    bool installEnabled() const;
    QString startStopTitle() const;
    bool startStopEnabled() const;
    QString startStopHelp() const;
    QVariantList hookTools() const;
    QString missingExecutableText() const;
    QString agentFooterNote() const;
    bool agentFooterIsWarning() const;
    bool hasAgentUserAlert() const;
    QString agentUserAlertText() const;
    QString agentUserAlertDetails() const;
    bool confirmingUninstall() const { return m_uninstall.isOpen(); }
    static QString uninstallConfirmationTitle();
    QString uninstallConfirmationMessage() const;
    static QString agentRequiredTitle();
    static QString agentRequiredMessage();
    static QStringList logPanelTitles();
    QString logPanelSource() const;
    bool showsMergeButton() const;
    static QString mergeHelp();

    // Device actions.
    Q_INVOKABLE void beginNameEditing();
    // Trims the name; blank, refused, or no command channel: nothing is sent and the editor stays open.
    Q_INVOKABLE void submitNameChange();
    Q_INVOKABLE void cancelNameEditing();
    Q_INVOKABLE void connectKeyboard();
    Q_INVOKABLE void queryDeviceStatus();
    Q_INVOKABLE void disconnectKeyboard();
    Q_INVOKABLE void sendProbe();
    // 0-8; any other value is ignored.
    Q_INVOKABLE void sendLightTest(int state);

    // Owner and agent actions.
    // The daemon while the agent is not installed: the install-first alert, nothing else.
    Q_INVOKABLE void selectBluetoothOwner(const QString& owner);
    Q_INVOKABLE void installAgent();
    Q_INVOKABLE void toggleAgentRunning();
    // "卸载": asks first (confirmingUninstall); the answer uninstalls or leaves all as it is.
    Q_INVOKABLE void uninstallAgent();
    Q_INVOKABLE void answerUninstall(bool confirmed);
    // "claude", "cursor", "codex" or "kimi": installs that tool's hooks, or removes them when it holds ours.
    Q_INVOKABLE void toggleHooks(const QString& tool);
    // The cards' "查看诊断日志" opens the sheet; the form's "查看日志" toggles it.
    Q_INVOKABLE void openAgentLog();
    Q_INVOKABLE void toggleAgentLog();
    // The sheet's "刷新本页".
    Q_INVOKABLE void refreshLogPanel();
    // "合并 CLI + IDE 终端白名单": both merges, their two reports in one agent alert.
    Q_INVOKABLE void mergeCursorAllowLists();
    // Any close of the "Agent" alert.
    Q_INVOKABLE void dismissAgentUserAlert();

signals:
    void changed();

private:
    void watchLink();

    QPointer<QivletBLEManager> m_link;
    QPointer<AgentLinkControl> m_agent;
    DeviceInfoChrome m_chrome = DeviceInfoChrome::settingsCards;
    std::vector<QMetaObject::Connection> m_linkConnections;

    bool m_isEditingName = false;
    QString m_editableName;
    bool m_showAgentLog = false;
    int m_agentLogPanel = 0;
    int m_logPanelContentTick = 0;
    bool m_showAgentRequired = false;
    bool m_showDiagnosticsExpanded = false;
    AgentUninstallConfirmation m_uninstall;
};
