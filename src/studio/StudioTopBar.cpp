/*
 * Derives the top bar's texts, accents and flags from the link, the lever state, the agent
 * control, the clean-up and the studio, and passes the user's actions on to them. Getters compute
 * their value on each read, and the constructor gathers the sources' signals into one changed
 * signal, so a getter that starts to read another source needs that source's signal connected too.
 * The agent and the clean-up may be absent, and getters then fall back to off or not installed.
 * Who owns Bluetooth decides the connect button and the configuration texts.
 */
#include "studio/StudioTopBar.h"

#include "foundation/LinuxWording.h"
#include "keyboard/QivletBLEManager.h"
#include "keyboard/QivletLiveState.h"
#include "platform/Clipboard.h"
#include "studio/QivletModeDraft.h"
#include "studio/QivletStudioViewModel.h"
#include "studio/StudioAgentControl.h"
#include "studio/StudioTextCleanup.h"

#include <QGuiApplication>
#include <QWindow>

StudioTopBar::StudioTopBar(QivletStudioViewModel& studio) : QObject(&studio), m_studio(studio)
{
    QivletBLEManager& link = studio.bleManager();
    using Link = QivletBLEManager;
    for (auto signal : {&Link::isConnectedChanged, &Link::isScanningChanged, &Link::deviceNameChanged,
                        &Link::batteryLevelChanged, &Link::linkDiagnosticChanged})
        connect(&link, signal, this, &StudioTopBar::changed);
    for (auto signal : {&QivletLiveState::liveKeyboardSwitchStateChanged, &QivletLiveState::effectiveSwitchSourceChanged,
                        &QivletLiveState::optimisticSwitchOverrideChanged})
        connect(link.liveState(), signal, this, &StudioTopBar::changed);
    connect(&studio, &QivletStudioViewModel::isEffectivelyConnectedChanged, this, &StudioTopBar::changed);
    // The agent and the clean-up are looked up once here. One put into the services later would be
    // read by the getters, but its changes would not refresh QML.
    if (StudioAgentControl* agent = studio.services().agent) {
        using Agent = StudioAgentControl;
        for (auto signal : {&Agent::isInstalledChanged, &Agent::isRunningChanged, &Agent::hooksInstalledChanged,
                            &Agent::bluetoothOwnerChanged, &Agent::isAgentBLEConnectedChanged,
                            &Agent::isAgentOperationInProgressChanged})
            connect(agent, signal, this, &StudioTopBar::changed);
    }
    if (StudioTextCleanup* cleanup = studio.services().textCleanup)
        connect(cleanup, &StudioTextCleanup::isEnabledChanged, this, &StudioTopBar::changed);
}

// --- Pills -------------------------------------------------------------------------

StudioTopBar::LinkPill StudioTopBar::linkPill(bool effectivelyConnected, bool scanning,
                                              const std::optional<QString>& deviceName, LinkDiagnostic diagnostic)
{
    if (effectivelyConnected) {
        // A missing name and an empty one are treated alike: both give "已连接" as title and
        // subtitle.
        const QString name = deviceName.value_or(QString());
        return {QStringLiteral("已连接"), name.isEmpty() ? QStringLiteral("已连接") : name, QStringLiteral("green"), {}};
    }
    // Scanning changes the title alone; the subtitle and tooltip still come from the diagnostic.
    return {scanning ? QStringLiteral("扫描中") : QStringLiteral("未连接"), LinkDiagnostics::label(diagnostic),
            QStringLiteral("orange"), LinkDiagnostics::explanation(diagnostic)};
}

StudioTopBar::LinkPill StudioTopBar::currentLinkPill() const
{
    const QivletBLEManager& link = m_studio.bleManager();
    // The connected flag is the studio's effective one, not the link's own, so the pill need not
    // agree with batterySubtitle(), which asks the link itself.
    return linkPill(m_studio.isEffectivelyConnected(), link.isScanning(), link.knownDeviceName(), link.linkDiagnostic());
}

QString StudioTopBar::linkTitle() const { return currentLinkPill().title; }
QString StudioTopBar::linkSubtitle() const { return currentLinkPill().subtitle; }
QString StudioTopBar::linkAccent() const { return currentLinkPill().accent; }
QString StudioTopBar::linkTooltip() const { return currentLinkPill().tooltip; }

QString StudioTopBar::batterySubtitle() const
{
    // Only this copy's own link hears the keyboard's battery reports; while the daemon
    // or another copy holds it, a level here would be an old one, or none ever read.
    if (!m_studio.bleManager().isConnected())
        return QStringLiteral("—");
    return QString::number(m_studio.bleManager().batteryLevel()) + QLatin1Char('%');
}

bool StudioTopBar::leverKnown() const
{
    // Neither chosen here nor read from a keyboard (this copy may read none while the
    // keyboard is another copy's): the pill says so rather than a position.
    const QivletBLEManager& link = m_studio.bleManager();
    const QivletLiveState& live = *link.liveState();
    // A position chosen here counts as known even while another copy holds the keyboard, so it is
    // tested before the link.
    if (live.optimisticSwitchOverride())
        return true;
    return !link.heldByAnotherCopy() && live.effectiveSwitchSource() != QivletLiveState::LeverSource::none;
}

QString StudioTopBar::leverSubtitle() const
{
    if (!leverKnown())
        return QStringLiteral("未知");
    // Position 0 is automatic approval and any other value manual. leverAccent() makes the same
    // split, so the two must change together.
    return m_studio.liveKeyboardSwitchState() == 0 ? QStringLiteral("自动批准") : QStringLiteral("手动批准");
}

QString StudioTopBar::leverAccent() const
{
    if (!leverKnown())
        return QStringLiteral("gray");
    return m_studio.liveKeyboardSwitchState() == 0 ? QStringLiteral("mint") : QStringLiteral("indigo");
}

// --- Connect -----------------------------------------------------------------------

bool StudioTopBar::showsConnectButton() const { return !m_studio.bleManager().isConnected() && ownerIsStudio(); }

QString StudioTopBar::connectButtonTitle() const
{
    return m_studio.bleManager().isScanning() ? QStringLiteral("扫描中…") : QStringLiteral("连接设备");
}

// Disabled while scanning, so that a click cannot ask for a second connection during the first
// search.
bool StudioTopBar::connectButtonEnabled() const { return !m_studio.bleManager().isScanning(); }

void StudioTopBar::connectDevice() { m_studio.bleManager().userInitiatedConnect(); }

// --- Text clean-up -----------------------------------------------------------------

bool StudioTopBar::qivTypeEnabled() const
{
    const StudioTextCleanup* cleanup = m_studio.services().textCleanup;
    // Without a clean-up service the switch reads as off.
    return cleanup && cleanup->isEnabled();
}

QString StudioTopBar::qivTypeHelp()
{
    return QStringLiteral("开启后，") + LinuxWording::text(LinuxWording::Text::nativeTranscription)
         + QStringLiteral("会先经过 QivType 云端整理，再粘贴到当前光标。");
}

QString StudioTopBar::qivTypeTitle() const
{
    return qivTypeEnabled() ? QStringLiteral("QivType 开启") : QStringLiteral("QivType 关闭");
}

QString StudioTopBar::qivTypeSubtitle() const
{
    return qivTypeEnabled() ? QStringLiteral("云端整理已启用") : QStringLiteral("语音结果直接粘贴");
}

QString StudioTopBar::qivTypeAccent() const { return qivTypeEnabled() ? QStringLiteral("green") : QStringLiteral("gray"); }

double StudioTopBar::qivTypeAccentOpacity() const { return qivTypeEnabled() ? 1.0 : 0.55; }

void StudioTopBar::setQivTypeSwitch(bool on)
{
    const auto& services = m_studio.services();
    // The login check is a callback that may be unset, which counts as logged out. It guards
    // switching on alone, so a logged-out user can still switch off.
    if (on && !(services.isLoggedIn && services.isLoggedIn())) {
        m_studio.setShowsQivTypeLoginRequiredToast(true);
        // The switch goes back to what the clean-up holds.
        emit changed();
        return;
    }
    if (services.textCleanup)
        services.textCleanup->setEnabled(on);
    // Sent even when there is no clean-up: qivTypeEnabled() is still false then, and the switch
    // has to read that again.
    emit changed();
}

void StudioTopBar::refreshQivTypeStatus()
{
    // Nothing is emitted here; a changed switch reaches QML through the isEnabledChanged
    // connection made in the constructor.
    if (StudioTextCleanup* cleanup = m_studio.services().textCleanup)
        cleanup->applyStoredSwitch();
}

// --- Who controls the keyboard -----------------------------------------------------

bool StudioTopBar::ownerIsStudio() const
{
    const StudioAgentControl* agent = m_studio.services().agent;
    // Without an agent control the studio does not count as owner, which also hides the connect
    // button and leaves the editing mode off.
    return agent && agent->isBluetoothOwnedByStudio();
}

bool StudioTopBar::isEditingConfiguration() const { return ownerIsStudio(); }

QString StudioTopBar::configurationModeTitle() const
{
    return isEditingConfiguration() ? QStringLiteral("编辑配置中") : QStringLiteral("键盘控制中");
}

QString StudioTopBar::configurationModeAccent() const
{
    return isEditingConfiguration() ? QStringLiteral("blue") : QStringLiteral("green");
}

StudioTopBar::ControlFacts StudioTopBar::controlFacts() const
{
    const QivletBLEManager& link = m_studio.bleManager();
    const StudioAgentControl* agent = m_studio.services().agent;
    ControlFacts facts;
    facts.editing = isEditingConfiguration();
    facts.linkConnected = link.isConnected();
    facts.scanning = link.isScanning();
    facts.effectivelyConnected = m_studio.isEffectivelyConnected();
    // Without an agent control all four agent facts are false, which the detail text treats as
    // agent and hooks missing.
    facts.agentInstalled = agent && agent->isInstalled();
    facts.hooksInstalled = agent && agent->hooksInstalled();
    facts.agentRunning = agent && agent->isRunning();
    facts.agentHoldsKeyboard = agent && agent->isAgentBLEConnected();
    return facts;
}

QString StudioTopBar::configurationModeDetail() const { return configurationModeDetail(controlFacts()); }

QString StudioTopBar::configurationModeDetail(const ControlFacts& f)
{
    if (f.editing) {
        // While editing, only this copy's own link counts: with effectivelyConnected true but
        // linkConnected and scanning false, the text still says it is waiting for the keyboard.
        if (f.linkConnected)
            return QStringLiteral("Qivlet Studio 正在配置键盘");
        if (f.scanning)
            return QStringLiteral("Qivlet Studio 正在连接键盘");
        return QStringLiteral("Qivlet Studio 等待连接键盘");
    }
    // A hold reported while the agent is not running does not count as control.
    const bool agentControls = f.agentRunning && f.agentHoldsKeyboard;
    const bool somethingMissing = !f.agentInstalled || !f.hooksInstalled;
    // Control by the agent outranks a missing piece. With only the hooks missing, an agent that
    // runs and holds the keyboard gives "Agent 正在控制键盘"; the same facts with agentRunning false ask
    // for the installation.
    if (somethingMissing && f.effectivelyConnected)
        return agentControls ? QStringLiteral("Agent 正在控制键盘") : QStringLiteral("安装启动后才能控制键盘");
    // While disconnected a running agent is reported first, even if its hooks are missing; after
    // that agentInstalled alone picks the text.
    if (!f.effectivelyConnected) {
        if (f.agentRunning)
            return QStringLiteral("Agent 运行中，等待键盘连接");
        return f.agentInstalled ? QStringLiteral("Agent 已安装，正在准备控制")
                                : QStringLiteral("需要安装 Agent 后才能控制键盘");
    }
    if (agentControls)
        return QStringLiteral("Agent 正在控制键盘");
    // Reached only when connected with agent and hooks both installed but the agent not in
    // control, so a running agent here is one that does not report holding the keyboard yet.
    return f.agentRunning ? QStringLiteral("键盘已连接；正在同步 Agent 连接状态") : QStringLiteral("键盘已连接");
}

// --- Install and start -------------------------------------------------------------

bool StudioTopBar::shouldShowTopBarInstallStartButton() const
{
    const StudioAgentControl* agent = m_studio.services().agent;
    return agent && (!agent->isInstalled() || !agent->hooksInstalled());
}

bool StudioTopBar::installStartButtonEnabled() const
{
    const StudioAgentControl* agent = m_studio.services().agent;
    return agent && !agent->isAgentOperationInProgress();
}

void StudioTopBar::installStartAgentFromTopBar()
{
    StudioAgentControl* agent = m_studio.services().agent;
    if (!agent)
        return;
    // The handover stays ahead of both branches below, so that neither start() nor install() is
    // called while the studio still owns Bluetooth.
    if (agent->isBluetoothOwnedByStudio())
        agent->setBluetoothOwnerToAgentDaemon(m_studio.bleManager());
    // These are the conditions shouldShowTopBarInstallStartButton() tests, read again at the
    // click: start() runs when both pieces are there by now, install() when either is missing.
    if (agent->isInstalled() && agent->hooksInstalled())
        agent->start();
    else
        agent->install();
}

// --- Clipboard and the more menu ----------------------------------------------------

void StudioTopBar::clearClipboard()
{
    // A clipboard given in the services takes precedence; without one the system's is cleared.
    Clipboard* clipboard = m_studio.services().clipboard;
    (clipboard ? *clipboard : Clipboard::system()).clearAll();
}

void StudioTopBar::restoreCurrentModeDefaults()
{
    const QivletModeSlot slot = m_studio.selectedMode();
    // The edit is made on a copy and set back as a whole: only the selected mode is replaced, and
    // unsynced edits to the other modes stay in the draft.
    QivletStudioDraft draft = m_studio.studioDraft();
    draft.updateMode(QivletModeDraft::defaultFor(slot));
    m_studio.setStudioDraft(draft);
    m_studio.setSyncStatusMessage(QStringLiteral("Mode ") + QString::number(QivletModeSlots::rawValue(slot) + 1)
                                  + QStringLiteral(" 已恢复默认值，等待同步。"));
}

void StudioTopBar::reconnectDevice()
{
    QivletBLEManager& link = m_studio.bleManager();
    // With no peripheral the disconnect is skipped and this is a plain connect, the same call
    // connectDevice() makes.
    if (link.hasPeripheral())
        link.disconnect();
    link.userInitiatedConnect();
}

void StudioTopBar::showDeviceInfo() { m_studio.setShowsDeviceInfo(true); }

void StudioTopBar::showCloudAccount() { m_studio.setShowsCloudAccount(true); }

void StudioTopBar::hideToBackground(QWindow* chosenIn)
{
    // A process without a GUI application, or with no application object at all, has no window to
    // close.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // With no focused window and no chosenIn nothing happens. close() is a request, which the
    // window's close handling may still refuse.
    if (QWindow* window = QGuiApplication::focusWindow() ? QGuiApplication::focusWindow() : chosenIn)
        window->close();
}

void StudioTopBar::quitApplication()
{
    // The quit is a callback from the services; while it is unset this does nothing.
    if (const auto& terminate = m_studio.services().terminate)
        terminate();
}
