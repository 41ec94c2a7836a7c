/*
 * Gathers the keyboard link, the agent control and a little page state into the texts, flags and
 * actions of the my-device page. The getters work their answers out on each read, and the one
 * signal changed() tells the view to read them again, whether a watched object or a setter caused
 * it. The link and the agent may each be null, which the getters answer with a fallback and the
 * actions by doing nothing. Readings come from this application's own link first and from the
 * daemon's live state only while the daemon holds the keyboard. Actions are passed to the link or
 * the agent, whose own signals then bring the result back.
 */
#include "app/devices/DeviceInfoViewModel.h"

#include "agentmanager/AiToolTexts.h"
#include "agentmanager/BluetoothHandOverTexts.h"
#include "app/agent/AgentLinkObservation.h"
#include "app/agent/AgentUninstallConfirmation.h"
#include "app/devices/AgentLogPanels.h"
#include "app/devices/DeviceInfoChromeTexts.h"
#include "app/devices/DeviceInfoLabels.h"
#include "app/devices/DeviceNameCheck.h"
#include "foundation/LinuxWording.h"
#include "keyboard/QivletCommand.h"
#include "keyboard/QivletLiveState.h"

#include <QVariantMap>

DeviceInfoViewModel::DeviceInfoViewModel(QObject* parent)
    : QObject(parent)
{
}

DeviceInfoViewModel::DeviceInfoViewModel(QivletBLEManager* bleManager, AgentLinkControl* agentLink,
                                         DeviceInfoChrome chrome, QObject* parent)
    : QObject(parent)
    , m_chrome(chrome)
{
    // Going through the setters makes the same signal connections as a later change of link or
    // agent does.
    setBleManager(bleManager);
    setAgentLink(agentLink);
}

DeviceInfoViewModel::~DeviceInfoViewModel() = default;

void DeviceInfoViewModel::setChromeText(const QString& chrome)
{
    const auto known = DeviceInfoChromes::fromRawValue(chrome);
    // An unknown text keeps the current layout, so a misspelt value cannot leave the page without
    // one.
    if (!known || *known == m_chrome)
        return;
    m_chrome = *known;
    emit changed();
}

void DeviceInfoViewModel::setBleManager(QivletBLEManager* link)
{
    if (link == m_link)
        return;
    // The list also holds the connections to the old link's live state. Left in place, they would
    // keep raising changed() for a keyboard the page no longer shows.
    for (const auto& connection : m_linkConnections)
        disconnect(connection);
    m_linkConnections.clear();
    // The new link must be stored before watchLink(), which connects to whatever m_link points at.
    m_link = link;
    watchLink();
    emit changed();
}

void DeviceInfoViewModel::watchLink()
{
    if (!m_link)
        return;
    using L = QivletBLEManager;
    // Each signal is connected straight to changed(), with no slot between. The braced list needs
    // one common member-pointer type, so a signal with other parameters has to be connected
    // separately.
    for (auto signal : {&L::isScanningChanged, &L::isConnectedChanged, &L::deviceNameChanged, &L::batteryLevelChanged,
                        &L::signalStrengthChanged, &L::firmwareMainVersionChanged, &L::firmwareSubVersionChanged,
                        &L::workModeChanged, &L::lightModeChanged, &L::bleConnectionStatusChanged,
                        &L::bleDeviceUUIDChanged, &L::dataCharReadyChanged, &L::commandCharReadyChanged,
                        &L::notifyCharReadyChanged})
        m_linkConnections.push_back(connect(m_link, signal, this, &DeviceInfoViewModel::changed));
    // The live state is an object with its own signals and may be absent; the daemon's modes and
    // the lever reading come from there.
    if (auto* live = m_link->liveState())
        for (auto signal : {&QivletLiveState::effectiveSwitchStateChanged, &QivletLiveState::agentWorkModeChanged,
                            &QivletLiveState::agentLightModeChanged})
            m_linkConnections.push_back(connect(live, signal, this, &DeviceInfoViewModel::changed));
    // The end of the link alters nearly every keyboard text, so it has to raise changed() as well.
    m_linkConnections.push_back(connect(m_link, &QObject::destroyed, this, &DeviceInfoViewModel::changed));
}

void DeviceInfoViewModel::setAgentLink(AgentLinkControl* agent)
{
    // The connections to the agent are swapped by the shared helper, and changed() is sent only
    // when it reports a replacement.
    if (AgentLinkObservation::replace(m_agent, agent, this, &DeviceInfoViewModel::changed))
        emit changed();
}

void DeviceInfoViewModel::setEditableName(const QString& name)
{
    // Writing back the text just read raises no signal, so a field bound in both directions
    // settles.
    if (name == m_editableName)
        return;
    m_editableName = name;
    emit changed();
}

bool DeviceInfoViewModel::nameRefused() const { return DeviceNameCheck::of(m_editableName).refused; }

// The notice is tied to editing, while nameRefused() judges the text at any time; both ask
// DeviceNameCheck afresh, so neither can lag behind the typed name.
QString DeviceInfoViewModel::nameNotice() const { return m_isEditingName ? DeviceNameCheck::of(m_editableName).notice : QString(); }

void DeviceInfoViewModel::setShowAgentLog(bool shown)
{
    if (shown == m_showAgentLog)
        return;
    m_showAgentLog = shown;
    emit changed();
}

void DeviceInfoViewModel::setAgentLogPanel(int panel)
{
    // Accepts 0 to 6. A value such as -1 or 7 leaves the chosen panel as it is, which keeps the
    // index usable for AgentLogPanels::source().
    if (panel < 0 || panel >= AgentLogPanels::count || panel == m_agentLogPanel)
        return;
    m_agentLogPanel = panel;
    emit changed();
}

void DeviceInfoViewModel::setShowAgentRequiredForAgentBLE(bool shown)
{
    if (shown == m_showAgentRequired)
        return;
    m_showAgentRequired = shown;
    emit changed();
}

void DeviceInfoViewModel::setShowDiagnosticsExpanded(bool expanded)
{
    if (expanded == m_showDiagnosticsExpanded)
        return;
    m_showDiagnosticsExpanded = expanded;
    emit changed();
}

// --- Keyboard texts -------------------------------------------------------------------

bool DeviceInfoViewModel::isConnected() const
{
    return m_link && m_link->isConnected();
}

bool DeviceInfoViewModel::claimedElsewhere() const { return m_link && m_link->heldByAnotherCopy(); }

QString DeviceInfoViewModel::deviceNameText() const
{
    // The name as last read; the copy without the keyboard makes none up.
    if (const auto name = m_link ? m_link->knownDeviceName() : std::nullopt)
        return *name;
    return claimedElsewhere() ? QStringLiteral("—") : DeviceInfoChromeTexts::of(m_chrome).unnamedDevice;
}

QString DeviceInfoViewModel::batteryText() const
{
    // A reading only while the link hears the keyboard: none from before, none made up.
    return isConnected() ? DeviceInfoLabels::batteryText(m_link->batteryLevel()) : QStringLiteral("—");
}

QString DeviceInfoViewModel::firmwareText() const
{
    return isConnected() ? DeviceInfoLabels::firmwareText(m_link->firmwareMainVersion(), m_link->firmwareSubVersion())
                         : QStringLiteral("—");
}

namespace {

// What the daemon's live state says while the daemon holds the keyboard; nothing otherwise.
std::optional<int> daemonReading(const QivletBLEManager* link, const AgentLinkControl* agent,
                                 std::optional<int> (QivletLiveState::*value)() const)
{
    // The getter comes in as a member pointer so that work mode and light mode share this one
    // condition. Without the holder test, a value the daemon left behind would be shown after it
    // let the keyboard go.
    if (!link || !link->liveState() || !agent || agent->keyboardHolder() != KeyboardHolder::agentDaemon)
        return std::nullopt;
    // This can still be empty while the daemon holds the keyboard, so callers have to test the
    // result.
    return (link->liveState()->*value)();
}

}  // namespace

QString DeviceInfoViewModel::workModeText() const
{
    if (isConnected())
        return DeviceInfoLabels::workModeName(m_link->workMode());
    // With this link unconnected, a daemon that holds the keyboard and reports 2 gives "Mode 3 /
    // Codex"; the same 2 without the hold gives "—".
    const std::optional<int> daemon = daemonReading(m_link, m_agent, &QivletLiveState::agentWorkMode);
    return daemon ? DeviceInfoLabels::workModeName(*daemon) : QStringLiteral("—");
}

QString DeviceInfoViewModel::lightModeText() const
{
    if (isConnected())
        return DeviceInfoLabels::lightModeName(m_link->lightMode());
    const std::optional<int> daemon = daemonReading(m_link, m_agent, &QivletLiveState::agentLightMode);
    return daemon ? DeviceInfoLabels::lightModeName(*daemon) : QStringLiteral("—");
}

QString DeviceInfoViewModel::signalText() const
{
    return isConnected() ? DeviceInfoLabels::signalText(m_link->signalStrength()) : QStringLiteral("—");
}

QString DeviceInfoViewModel::deviceUUIDText() const
{
    // Unlike battery or signal, the identifier is not a live reading and is passed on without
    // asking for a connection.
    return m_link ? m_link->bleDeviceUUID() : QStringLiteral("—");
}

QString DeviceInfoViewModel::connectionStatusText() const
{
    // This copy's own link counts first, as it does for the holder.
    if (isConnected())
        return KeyboardHolders::connectionWord(KeyboardHolder::qivletStudio);
    // Takes in the daemon and another copy alike: any holder the agent knows of outranks the
    // link's own status, which would only describe this application's idle side.
    if (m_agent && m_agent->keyboardHolder() != KeyboardHolder::nobody)
        return KeyboardHolders::connectionWord(m_agent->keyboardHolder());
    // Nobody holds it: what the link is doing, unless it may not look for the keyboard.
    if (claimedElsewhere() || !m_link)
        return KeyboardHolders::connectionWord(KeyboardHolder::nobody);
    return m_link->bleConnectionStatus();
}

bool DeviceInfoViewModel::keyboardHeld() const
{
    // Without an agent control only this link can vouch for a hold. With one, a keyboard held by
    // another copy counts too.
    return isConnected() || (m_agent && m_agent->keyboardHolder() != KeyboardHolder::nobody);
}

namespace {

// The lever as read from the keyboard: by this copy's link, or by the daemon that holds
// it; unknown otherwise, whatever an earlier reading left.
std::optional<int> leverRead(const QivletBLEManager* link, const AgentLinkControl* agent)
{
    if (!link || !link->liveState())
        return std::nullopt;
    // A keyboard held by another copy is heard by neither side, so the lever is unknown then even
    // if the live state still has a value.
    const bool heard = link->isConnected() || (agent && agent->keyboardHolder() == KeyboardHolder::agentDaemon);
    return heard ? link->liveState()->effectiveSwitchState() : std::nullopt;
}

}  // namespace

QString DeviceInfoViewModel::leverText() const { return DeviceInfoLabels::leverText(leverRead(m_link, m_agent)); }

QString DeviceInfoViewModel::leverTone() const { return DeviceInfoLabels::leverTone(leverRead(m_link, m_agent)); }

bool DeviceInfoViewModel::dataCharReady() const
{
    return m_link && m_link->dataCharReady();
}

bool DeviceInfoViewModel::commandCharReady() const
{
    return m_link && m_link->commandCharReady();
}

bool DeviceInfoViewModel::notifyCharReady() const
{
    return m_link && m_link->notifyCharReady();
}

QString DeviceInfoViewModel::connectButtonTitle() const
{
    return m_link && m_link->isScanning() ? QStringLiteral("扫描中…") : QStringLiteral("连接设备");
}

bool DeviceInfoViewModel::connectEnabled() const
{
    // These refusals come before the question of ownership: a scan is already under way, or
    // another copy has the keyboard.
    if (!m_link || m_link->isScanning() || m_link->heldByAnotherCopy())
        return false;
    // With the daemon as chosen owner the button is normally off. It comes on when the daemon is
    // stopped and nobody holds the keyboard, and goes off again once the daemon runs.
    return !m_agent || m_agent->bluetoothConnectionOwner() != BluetoothConnectionOwner::agentDaemon || nobodyCanConnect();
}

QString DeviceInfoViewModel::connectHelp() const
{
    const auto& texts = DeviceInfoChromeTexts::of(m_chrome);
    // The most specific reason wins: another copy's hold, then the stopped daemon, then the
    // layout's general text. An empty problem text falls through, so the help is not left blank.
    if (m_link && m_link->heldByAnotherCopy() && m_agent && !m_agent->keyboardProblem().isEmpty())
        return m_agent->keyboardProblem();
    if (nobodyCanConnect())
        return QStringLiteral("Agent 没有运行，键盘现在没人连接：点「连接设备」先由本 App 连上；Agent 运行后，在「蓝牙连接」里选 qivletconfig-agent 交回给它。");
    const bool agentOwns = m_agent && m_agent->bluetoothConnectionOwner() == BluetoothConnectionOwner::agentDaemon;
    return agentOwns ? texts.connectHelpAgentOwns : texts.connectHelpAppOwns;
}

QStringList DeviceInfoViewModel::lightTestLabels()
{
    QStringList labels;
    // Each label begins with the state's raw value, the same number that sendLightTest() expects.
    for (const auto state : IDEStates::allCases)
        labels << DeviceInfoLabels::lightTestLabel(state);
    return labels;
}

// --- Owner and agent texts ----------------------------------------------------------

QString DeviceInfoViewModel::ownerIntro() const
{
    return DeviceInfoChromeTexts::of(m_chrome).ownerIntro;
}

QVariantList DeviceInfoViewModel::ownerChoices() const
{
    // The descriptions follow the layout, while the titles and the owner keys are the same in
    // both. The key is the text that selectBluetoothOwner() parses back, so the two must use the
    // same conversion.
    const auto& texts = DeviceInfoChromeTexts::of(m_chrome);
    QVariantList choices;
    for (const auto owner : BluetoothConnectionOwners::all) {
        // The studio choice can be picked at any time, the daemon's only when canHandToDaemon()
        // agrees. Without an agent control neither is selected and the daemon's is disabled.
        const bool isStudio = owner == BluetoothConnectionOwner::qivletStudio;
        choices << QVariantMap{
            {QStringLiteral("owner"), BluetoothConnectionOwners::text(owner)},
            {QStringLiteral("title"), isStudio ? QStringLiteral("Qivlet Studio") : QStringLiteral("qivletconfig-agent")},
            {QStringLiteral("description"), texts.ownerDescription(owner)},
            // Who holds the keyboard now (the application after a fallen-back hand-over).
            {QStringLiteral("selected"), m_agent && m_agent->bluetoothHolder() == owner},
            {QStringLiteral("enabled"), isStudio || canHandToDaemon()},
        };
    }
    return choices;
}

QString DeviceInfoViewModel::appHolderText() const
{
    // Who is connected, as every view says it: the daemon's hold and the
    // application's never both read connected.
    const auto& texts = DeviceInfoChromeTexts::of(m_chrome);
    // With an agent control its holder decides, even over this link's own flag, so that this half
    // and the agent's half of the line rest on one source. The link is asked only when there is no
    // agent.
    const bool appHolds = m_agent ? m_agent->keyboardHolder() == KeyboardHolder::qivletStudio : isConnected();
    // Another copy's hold is added in brackets to the disconnected text. When the agent has no
    // details of that copy, an empty Holder is passed on for the wording.
    if (!appHolds && m_agent && m_agent->keyboardHolder() == KeyboardHolder::anotherCopy)
        return texts.appDisconnected + QStringLiteral("（键盘")
               + BluetoothHandOverTexts::anotherCopyShort(m_agent->anotherCopy().value_or(KeyboardClaim::Holder{}))
               + QStringLiteral("）");
    return appHolds ? texts.appConnected : texts.appDisconnected;
}

QString DeviceInfoViewModel::holderLine() const
{
    // On the cards, with the daemon running and connected, this reads "本 App 未连接 · Agent 已连接蓝牙".
    return appHolderText() + DeviceInfoChromeTexts::of(m_chrome).holderSeparator + agentBluetoothStatusText();
}

QString DeviceInfoViewModel::studioOwnerNote() const
{
    // The keyboard lent for an edit goes back to the daemon on its own.
    if (!m_agent || m_agent->bluetoothConnectionOwner() != BluetoothConnectionOwner::qivletStudio || m_agent->isKeyboardLent())
        return {};
    return QStringLiteral("选了 Qivlet Studio：它关着的时候没有谁连着键盘，AI 工具的事件到不了键盘（灯条不亮、拨杆不起作用）。");
}

QString DeviceInfoViewModel::agentBluetoothStatusText() const
{
    return m_agent ? DeviceInfoLabels::agentBluetoothStatusText(*m_agent) : QStringLiteral("Agent 未安装");
}

QString DeviceInfoViewModel::agentBluetoothShortLabel() const
{
    return m_agent ? DeviceInfoLabels::agentBluetoothShortLabel(*m_agent) : QStringLiteral("未装 Agent");
}

bool DeviceInfoViewModel::isAgentInstalled() const
{
    return m_agent && m_agent->isInstalled();
}

bool DeviceInfoViewModel::nobodyCanConnect() const
{
    // The daemon is the owner but none runs to connect: the application's own connect is the one that works.
    return m_agent && m_agent->bluetoothConnectionOwner() == BluetoothConnectionOwner::agentDaemon && !m_agent->isRunning()
           && m_agent->keyboardHolder() == KeyboardHolder::nobody;
}

bool DeviceInfoViewModel::canHandToDaemon() const
{
    // A daemon that answers (one run by hand, without a unit) can take the keyboard too.
    return m_agent && (m_agent->isInstalled() || m_agent->isRunning());
}

bool DeviceInfoViewModel::isAgentRunning() const
{
    return m_agent && m_agent->isRunning();
}

bool DeviceInfoViewModel::installEnabled() const
{
    return m_agent && !m_agent->isAgentOperationInProgress();
}

QString DeviceInfoViewModel::startStopTitle() const
{
    return isAgentRunning() ? QStringLiteral("停止") : QStringLiteral("启动");
}

bool DeviceInfoViewModel::startStopEnabled() const
{
    return m_agent && m_agent->bluetoothConnectionOwner() != BluetoothConnectionOwner::qivletStudio;
}

QString DeviceInfoViewModel::startStopHelp() const
{
    // Tied to startStopEnabled(), so an enabled button explains its action and a disabled one
    // explains why it is off.
    return startStopEnabled() ? LinuxWording::text(LinuxWording::Text::agentServiceStartStopHelp)
                              : QStringLiteral("当前由本 App 占用蓝牙，Agent 应处于未加载。请先在「蓝牙连接」中选中 Agent 后再启停守护进程。");
}

QVariantList DeviceInfoViewModel::hookTools() const
{
    QVariantList tools;
    // Without an agent the loop runs over an empty list. Both branches yield a QList of the same
    // type, and the range-for keeps that temporary alive until the loop ends.
    for (const AiToolStatus& tool : m_agent ? m_agent->tools() : QList<AiToolStatus>()) {
        // Two different tests go into an entry: "installed" follows current(), the button follows
        // hooked(). A tool that is hooked but not current therefore shows as not installed and
        // still offers removal, which is also what toggleHooks() will do.
        const QString name = tool.badgeName;
        // The linkage page's own words for the tool's state ("待信任", "旧版", "未安装" …).
        tools << QVariantMap{
            {QStringLiteral("tool"), tool.id},
            {QStringLiteral("name"), name},
            {QStringLiteral("installed"), tool.current()},
            {QStringLiteral("suffix"), AiToolTexts::badgeSuffix(tool)},
            {QStringLiteral("buttonTitle"), (tool.hooked() ? QStringLiteral("移除 ") : QStringLiteral("安装 ")) + name + QStringLiteral(" Hooks")},
            // Nothing to install for a tool that is not here, nor into a file its tool cannot read.
            {QStringLiteral("buttonShown"), tool.hooked() || (tool.present && tool.hooks.state != HookState::unreadable)},
        };
    }
    return tools;
}

QString DeviceInfoViewModel::missingExecutableText() const
{
    if (!m_agent || m_agent->agentExecutablePresent())
        return {};
    return DeviceInfoChromeTexts::of(m_chrome).missingExecutable;
}

QString DeviceInfoViewModel::agentFooterNote() const
{
    // A missing executable outranks the ownership hint, because handing over the keyboard is no
    // help while there is no daemon to start. The form's longer wording is used here in both
    // layouts.
    if (agentFooterIsWarning())
        return DeviceInfoChromeTexts::of(DeviceInfoChrome::systemForm).missingExecutable;
    if (m_agent && m_agent->isInstalled() && !m_agent->isRunning()
        && m_agent->bluetoothHolder() == BluetoothConnectionOwner::qivletStudio)
        return QStringLiteral("已由本 App 占用蓝牙：要让 Agent 接管，请将「蓝牙连接」选为 qivletconfig-agent。");
    return {};
}

bool DeviceInfoViewModel::agentFooterIsWarning() const
{
    // agentFooterNote() asks this too, so the warning colour and the warning text appear together.
    // No agent control means no warning.
    return m_agent && !m_agent->agentExecutablePresent();
}

bool DeviceInfoViewModel::hasAgentUserAlert() const
{
    return m_agent && m_agent->hasAgentUserAlert();
}

QString DeviceInfoViewModel::agentUserAlertText() const
{
    return m_agent ? m_agent->agentUserAlertText() : QString();
}

QString DeviceInfoViewModel::agentUserAlertDetails() const
{
    return m_agent ? m_agent->agentUserAlertDetails() : QString();
}

QString DeviceInfoViewModel::uninstallConfirmationTitle() { return AgentUninstallConfirmation::title(); }

QString DeviceInfoViewModel::uninstallConfirmationMessage() const { return AgentUninstallConfirmation::message(m_agent); }

QString DeviceInfoViewModel::agentRequiredTitle()
{
    return QStringLiteral("需要先安装 Agent");
}

QString DeviceInfoViewModel::agentRequiredMessage()
{
    return LinuxWording::text(LinuxWording::Text::agentServiceRequiredMessage);
}

QStringList DeviceInfoViewModel::logPanelTitles()
{
    return AgentLogPanels::titles();
}

QString DeviceInfoViewModel::logPanelSource() const
{
    // A closed sheet has no source, while m_agentLogPanel keeps its value, so reopening returns to
    // the panel last chosen.
    return m_showAgentLog ? AgentLogPanels::source(m_agentLogPanel) : QString();
}

bool DeviceInfoViewModel::showsMergeButton() const
{
    return m_agentLogPanel == AgentLogPanels::cursorCliConfigPanel;
}

QString DeviceInfoViewModel::mergeHelp()
{
    return QStringLiteral("写 cli-config（CLI）与 permissions.json 的 terminalAllowlist（Agent TUI「Not in allowlist」层）；"
                          "分见官方文档。均先备份为 .qivlet.bak。");
}

// --- Device actions -------------------------------------------------------------------

void DeviceInfoViewModel::beginNameEditing()
{
    // Each start refills the field from the link, which discards text left from a cancelled edit.
    m_editableName = m_link ? m_link->deviceNameText() : QString();
    m_isEditingName = true;
    emit changed();
}

void DeviceInfoViewModel::submitNameChange()
{
    // The trimmed name is what gets sent, so "  Desk " goes out as "Desk" and a name made only of
    // spaces is not sent.
    const QString name = m_editableName.trimmed();
    // A refusal leaves the editor open with the typed text, so the user can correct it.
    if (name.isEmpty() || !m_link || !canSaveName())
        return;
    m_link->changeDeviceName(name);
    // Editing ends as soon as the link has been given the name, without waiting for an answer; the
    // displayed name follows later through the link's deviceNameChanged.
    m_isEditingName = false;
    emit changed();
}

void DeviceInfoViewModel::cancelNameEditing()
{
    if (!m_isEditingName)
        return;
    // The typed text may stay behind, because beginNameEditing() overwrites it before the next
    // edit.
    m_isEditingName = false;
    emit changed();
}

void DeviceInfoViewModel::connectKeyboard()
{
    if (m_link)
        m_link->userInitiatedConnect();
}

void DeviceInfoViewModel::queryDeviceStatus()
{
    if (!m_link)
        return;
    // Logged ahead of the write, so the log names the query before anything the command brings
    // about.
    m_link->appendLog(QStringLiteral("查询设备状态…"));
    m_link->writeCommand(QivletCommand::queryDeviceStatus());
}

void DeviceInfoViewModel::disconnectKeyboard()
{
    if (m_link)
        m_link->disconnect();
}

void DeviceInfoViewModel::sendProbe()
{
    if (m_link)
        m_link->sendProbeCommands();
}

void DeviceInfoViewModel::sendLightTest(int state)
{
    // The number comes from the view as a plain int, so it is turned into a known state first; one
    // that fromRaw() does not recognise sends nothing to the keyboard.
    const auto known = IDEStates::fromRaw(state);
    if (m_link && known)
        m_link->writeCommand(QivletCommand::updateState(*known));
}

// --- Owner and agent actions --------------------------------------------------------

void DeviceInfoViewModel::selectBluetoothOwner(const QString& owner)
{
    const auto known = BluetoothConnectionOwners::fromText(owner);
    if (!known || !m_agent)
        return;
    // The check is repeated here although ownerChoices() disables the entry, so a call that
    // arrives anyway opens the install prompt and leaves the owner unchanged.
    if (*known == BluetoothConnectionOwner::agentDaemon && !canHandToDaemon()) {
        setShowAgentRequiredForAgentBLE(true);
        return;
    }
    // The linkage page's own path: a daemon run by hand takes the keyboard as the unit's does.
    m_agent->setBluetoothConnectionOwner(*known);
}

void DeviceInfoViewModel::installAgent()
{
    if (m_agent)
        m_agent->install();
}

void DeviceInfoViewModel::toggleAgentRunning()
{
    if (!m_agent)
        return;
    // The direction is decided by the state at the moment of the call. startStopTitle() uses the
    // same test, so the button does what its title says.
    if (m_agent->isRunning())
        m_agent->stop();
    else
        m_agent->start();
}

void DeviceInfoViewModel::uninstallAgent()
{
    // No removal is requested from the agent here: the question goes through m_uninstall, and
    // answerUninstall() later hands it the reply together with the agent of that moment.
    if (m_uninstall.ask(m_agent))
        emit changed();
}

void DeviceInfoViewModel::answerUninstall(bool confirmed)
{
    if (m_uninstall.answer(confirmed, m_agent))
        emit changed();
}

void DeviceInfoViewModel::toggleHooks(const QString& tool)
{
    // The status is looked up again at the click, so the choice below rests on the agent's present
    // answer and not on the list the view was built from. An id the agent does not know ends here.
    const std::optional<AiToolStatus> status = m_agent ? m_agent->tool(tool) : std::nullopt;
    if (!status)
        return;
    if (status->hooked())
        m_agent->removeToolHooks(tool);
    else
        m_agent->installToolHooks(tool);
}

void DeviceInfoViewModel::openAgentLog()
{
    setShowAgentLog(true);
}

void DeviceInfoViewModel::toggleAgentLog()
{
    // Goes through the setter like openAgentLog(), so opening and closing both raise changed().
    setShowAgentLog(!m_showAgentLog);
}

void DeviceInfoViewModel::refreshLogPanel()
{
    // The tick gives the view a value that differs after every refresh, even when panel and source
    // are the same as before. It is raised without an agent too, since the logs can be read again
    // regardless; the agent's own news arrives later through its signals.
    ++m_logPanelContentTick;
    emit changed();
    if (m_agent)
        m_agent->refresh();
}

void DeviceInfoViewModel::mergeCursorAllowLists()
{
    if (!m_agent)
        return;
    // The two merges are independent: the second runs whatever the first returned, and both result
    // texts go into a single alert with a divider between them. Presenting them separately would
    // risk the second message displacing the first.
    const QString cli = m_agent->mergeUserCursorCliConfigForShellAutoApprove();
    const QString permissions = m_agent->mergeUserCursorPermissionsJsonForAgentTUI();
    m_agent->presentAgentUserAlert(cli + QStringLiteral("\n\n——\n\n") + permissions);
}

void DeviceInfoViewModel::dismissAgentUserAlert()
{
    // The agent owns the alert, so it is dismissed there, and only while one is showing.
    if (m_agent && m_agent->hasAgentUserAlert())
        m_agent->dismissAgentUserAlert();
}
