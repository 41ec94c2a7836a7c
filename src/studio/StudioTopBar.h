#pragma once

#include "keyboard/LinkDiagnostic.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QWindow;
Q_MOC_INCLUDE(<QWindow>)

class QivletStudioViewModel;

// The standalone studio's top bar: the link, battery and lever pills, the connect
// button, the text clean-up switch, who controls the keyboard, the agent's
// install-and-start, the clipboard and the more menu. It keeps no state: every text
// follows the link, the agent control, the clean-up and the studio. The studio owns
// it and hands it to QML as `topBar`. Accents are system colour names.
class StudioTopBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The top bar belongs to the studio.")
    Q_PROPERTY(QString linkTitle READ linkTitle NOTIFY changed)
    Q_PROPERTY(QString linkSubtitle READ linkSubtitle NOTIFY changed)
    Q_PROPERTY(QString linkAccent READ linkAccent NOTIFY changed)
    // Empty while effectively connected.
    Q_PROPERTY(QString linkTooltip READ linkTooltip NOTIFY changed)
    Q_PROPERTY(QString batterySubtitle READ batterySubtitle NOTIFY changed)
    Q_PROPERTY(QString leverSubtitle READ leverSubtitle NOTIFY changed)
    Q_PROPERTY(QString leverAccent READ leverAccent NOTIFY changed)
    Q_PROPERTY(bool showsConnectButton READ showsConnectButton NOTIFY changed)
    Q_PROPERTY(QString connectButtonTitle READ connectButtonTitle NOTIFY changed)
    Q_PROPERTY(bool connectButtonEnabled READ connectButtonEnabled NOTIFY changed)
    Q_PROPERTY(bool qivTypeEnabled READ qivTypeEnabled NOTIFY changed)
    Q_PROPERTY(QString qivTypeTitle READ qivTypeTitle NOTIFY changed)
    Q_PROPERTY(QString qivTypeSubtitle READ qivTypeSubtitle NOTIFY changed)
    Q_PROPERTY(QString qivTypeAccent READ qivTypeAccent NOTIFY changed)
    Q_PROPERTY(double qivTypeAccentOpacity READ qivTypeAccentOpacity NOTIFY changed)
    Q_PROPERTY(QString qivTypeHelp READ qivTypeHelp CONSTANT)
    Q_PROPERTY(bool isEditingConfiguration READ isEditingConfiguration NOTIFY changed)
    Q_PROPERTY(QString configurationModeTitle READ configurationModeTitle NOTIFY changed)
    Q_PROPERTY(QString configurationModeAccent READ configurationModeAccent NOTIFY changed)
    Q_PROPERTY(QString configurationModeDetail READ configurationModeDetail NOTIFY changed)
    Q_PROPERTY(bool shouldShowTopBarInstallStartButton READ shouldShowTopBarInstallStartButton NOTIFY changed)
    Q_PROPERTY(bool installStartButtonEnabled READ installStartButtonEnabled NOTIFY changed)
public:
    struct LinkPill {
        QString title;
        QString subtitle;
        QString accent;
        QString tooltip;
    };
    // What the configuration-mode detail depends on.
    struct ControlFacts {
        bool editing = false;  // the application owns Bluetooth
        bool linkConnected = false;
        bool scanning = false;
        bool effectivelyConnected = false;
        bool agentInstalled = false;
        bool hooksInstalled = false;
        bool agentRunning = false;
        bool agentHoldsKeyboard = false;
    };

    explicit StudioTopBar(QivletStudioViewModel& studio);

    // Connected: the device name (else "已连接") in green; otherwise the diagnostic's
    // label in orange with its explanation as the tooltip.
    static LinkPill linkPill(bool effectivelyConnected, bool scanning, const std::optional<QString>& deviceName,
                             LinkDiagnostic diagnostic);
    // The first rule that applies: editing, then missing pieces while connected, then
    // not connected, then the agent's hold.
    static QString configurationModeDetail(const ControlFacts& facts);

    QString linkTitle() const;
    QString linkSubtitle() const;
    QString linkAccent() const;
    QString linkTooltip() const;
    // "80%" while this copy's own link is connected (it alone hears the battery), else "—".
    QString batterySubtitle() const;
    // "未知" (grey) while the lever was neither read nor chosen here.
    QString leverSubtitle() const;
    QString leverAccent() const;
    // Only while the application owns Bluetooth and its link is down.
    bool showsConnectButton() const;
    QString connectButtonTitle() const;
    bool connectButtonEnabled() const;
    bool qivTypeEnabled() const;
    QString qivTypeTitle() const;
    QString qivTypeSubtitle() const;
    QString qivTypeAccent() const;
    double qivTypeAccentOpacity() const;
    static QString qivTypeHelp();
    // The application owns Bluetooth.
    bool isEditingConfiguration() const;
    QString configurationModeTitle() const;
    QString configurationModeAccent() const;
    QString configurationModeDetail() const;
    ControlFacts controlFacts() const;
    // The agent or its hooks are missing.
    bool shouldShowTopBarInstallStartButton() const;
    bool installStartButtonEnabled() const;

    Q_INVOKABLE void connectDevice();
    // The clean-up switch: on needs a cloud login, else it only raises the login
    // notice and stays off; off always goes through.
    Q_INVOKABLE void setQivTypeSwitch(bool on);
    // Hands Bluetooth to the daemon first (so the install loads the launch agent),
    // then starts a complete installation or installs what is missing.
    Q_INVOKABLE void installStartAgentFromTopBar();
    // Empties the clipboard and the primary selection.
    Q_INVOKABLE void clearClipboard();

    // The more menu.
    // Resets the selected mode to its factory configuration, unsynced; sends nothing.
    Q_INVOKABLE void restoreCurrentModeDefaults();
    // Drops the current connection (when there is one) and connects as the user asked.
    Q_INVOKABLE void reconnectDevice();
    Q_INVOKABLE void showDeviceInfo();
    Q_INVOKABLE void showCloudAccount();
    // Re-reads the clean-up's stored switch and status; writes nothing.
    Q_INVOKABLE void refreshQivTypeStatus();
    // Closes the key window: the focused one, else the one the menu was chosen in (its
    // focus may not have come back yet from a dialog just closed). The application keeps
    // running.
    Q_INVOKABLE void hideToBackground(QWindow* chosenIn = nullptr);
    // The application's two-phase quit.
    Q_INVOKABLE void quitApplication();

signals:
    void changed();

private:
    bool leverKnown() const;
    bool ownerIsStudio() const;
    LinkPill currentLinkPill() const;

    QivletStudioViewModel& m_studio;
};
