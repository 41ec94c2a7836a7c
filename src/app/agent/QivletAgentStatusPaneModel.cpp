/*
 * Turns the state of two links, neither of them owned here, into the pane's texts, flags and
 * button lists, and passes its presses on to the agent link or the navigation router. The getters
 * keep no results: they ask the links again and fall back to an empty, false or unknown value when
 * a link is null. The two setters move the signal connections from the old link to the new one, so
 * that `changed` follows the current pair. The tools' file watch is switched on the agent link
 * itself, so m_shown remembers it across a change of link. The hook texts and buttons share one
 * choice of main tool, which keeps a tool from being offered for install twice.
 */
#include "app/agent/QivletAgentStatusPaneModel.h"

#include "app/agent/AgentLinkObservation.h"
#include "app/agent/AgentLinkage.h"
#include "agentmanager/AiToolTexts.h"
#include "keyboard/QivletLiveState.h"
#include "navigation/StudioNavigationRouter.h"

#include <QVariantMap>

#include <algorithm>
#include <optional>

QivletAgentStatusPaneModel::QivletAgentStatusPaneModel(QObject* parent) : QObject(parent) {}

// The control can outlive the pane, so a watch still on is switched off here. If the control went
// first, the QPointer is null and only the flag changes.
QivletAgentStatusPaneModel::~QivletAgentStatusPaneModel() { setShown(false); }

QivletAgentStatusPaneModel::QivletAgentStatusPaneModel(AgentLinkControl* control, QivletBLEManager* bleManager,
                                                       QObject* parent)
    : QObject(parent)
{
    // Set through the setters and not in the initializer list, because the setters also connect
    // the links' signals.
    setControl(control);
    setBleManager(bleManager);
}

void QivletAgentStatusPaneModel::setControl(AgentLinkControl* control)
{
    // The watch has to leave the old control before the pointer is replaced, since setShown acts
    // on whichever control is held. The flag is saved first because setShown(false) clears it.
    const bool shown = m_shown;
    setShown(false);
    // When nothing was replaced, the watch goes back on the same control and no signal is emitted.
    if (!AgentLinkObservation::replace(m_control, control, this, &QivletAgentStatusPaneModel::changed)) {
        setShown(shown);
        return;
    }
    setShown(shown);
    emit controlChanged();
    emit changed();
}

void QivletAgentStatusPaneModel::setBleManager(QivletBLEManager* bleManager)
{
    if (m_bleManager == bleManager)
        return;
    if (m_bleManager) {
        // The manager and its live state are separate senders, so each needs its own disconnect.
        // With one left out, a replaced link would go on emitting `changed` here.
        disconnect(m_bleManager, nullptr, this, nullptr);
        disconnect(m_bleManager->liveState(), nullptr, this, nullptr);
    }
    m_bleManager = bleManager;
    if (m_bleManager) {
        connect(m_bleManager, &QivletBLEManager::workModeChanged, this, &QivletAgentStatusPaneModel::changed);
        connect(m_bleManager, &QivletBLEManager::isConnectedChanged, this, &QivletAgentStatusPaneModel::changed);
        // The three signals have the same member pointer type, so one loop can connect them. The
        // lever texts and the daemon's work mode are read from this live state.
        for (auto signal : {&QivletLiveState::effectiveSwitchStateChanged, &QivletLiveState::effectiveSwitchSourceChanged,
                            &QivletLiveState::agentWorkModeChanged})
            connect(m_bleManager->liveState(), signal, this, &QivletAgentStatusPaneModel::changed);
    }
    // Emitted once the pointer and the connections are in place, so a handler that reads back gets
    // the new link's values.
    emit bleManagerChanged();
    emit changed();
}

// Calls one of the control's bool getters through a member pointer. Without a control the answer
// is false.
bool QivletAgentStatusPaneModel::flag(bool (AgentLinkControl::*read)() const) const
{
    return m_control && ((*m_control).*read)();
}

bool QivletAgentStatusPaneModel::isLinkageReady() const { return m_control && AgentLinkage::isReady(*m_control); }

QList<AiToolStatus> QivletAgentStatusPaneModel::tools() const
{
    // The empty list without a control lets the callers loop or search with no null check of their
    // own.
    return m_control ? m_control->tools() : QList<AiToolStatus>();
}

bool QivletAgentStatusPaneModel::hasAnyHook() const
{
    // Kept in a local because tools() returns by value: cbegin and cend taken from two calls would
    // belong to two different lists.
    const QList<AiToolStatus> all = tools();
    return std::any_of(all.cbegin(), all.cend(), [](const AiToolStatus& tool) { return tool.hooked(); });
}

QString QivletAgentStatusPaneModel::readinessTitle() const
{
    return isLinkageReady() ? QStringLiteral("已就绪") : QStringLiteral("未就绪");
}

// Returns the first case that fits: ready, then a problem that stands alone, then the joined list.
// For example, a daemon installed but stopped, with Bluetooth still at the application and nothing
// else to report, gives "守护进程未运行 · 蓝牙未交给 Agent".
QString QivletAgentStatusPaneModel::readinessDetail() const
{
    if (isLinkageReady()) {
        // Given the keyboard is not holding it: said as it is, like every other view.
        if (!isAgentBLEConnected())
            return QStringLiteral("守护进程运行中，蓝牙已交给 Agent，但它还没连上键盘：请确认键盘已开机、就在附近。");
        // Ready with every tool's hooks current: none without hooks is a machine without tools.
        return hasAnyHook() ? QStringLiteral("守护进程运行中，蓝牙由 Agent 占用，Hook 已就绪。")
                            : QStringLiteral("守护与蓝牙已就绪。本机还没有 Claude Code、Cursor、Codex 或 Kimi CLI；"
                                             "装好其中一个，这里会提示为它安装 Hook。");
    }
    // A socket path another user holds stops every start: said first and alone.
    if (m_control && !m_control->socketProblem().isEmpty() && !isRunning())
        return m_control->socketProblem();
    // Where no unit can run, what to do instead comes first and alone.
    if (m_control && !m_control->serviceManagerProblem().isEmpty() && !isRunning())
        return m_control->serviceManagerProblem();
    // Past the two returns above, a service manager problem can only come with a running daemon,
    // so the chain below then adds no line. Otherwise a missing install hides the "not running"
    // line, which would follow from it anyway.
    const bool unitless = m_control && !m_control->serviceManagerProblem().isEmpty();
    QStringList problems;
    if (!isInstalled() && !unitless)
        problems << QStringLiteral("未安装守护进程");
    else if (!isRunning())
        problems << QStringLiteral("守护进程未运行");
    // A missing control counts as not handed over. With the install line above, the text is then
    // "未安装守护进程 · 蓝牙未交给 Agent".
    if (!m_control || m_control->bluetoothHolder() != BluetoothConnectionOwner::agentDaemon)
        problems << QStringLiteral("蓝牙未交给 Agent");
    if (m_control && !m_control->keyboardKeysProblem().isEmpty())
        problems << m_control->keyboardKeysProblem();
    if (m_control && !m_control->toolsRead())
        problems << QStringLiteral("正在读取各 AI 工具的配置");
    for (const AiToolStatus& tool : tools())
        if (tool.wanting())
            problems << AiToolTexts::wanting(tool);
    return problems.join(QStringLiteral(" \u00B7 "));
}

bool QivletAgentStatusPaneModel::operationInProgress() const
{
    return flag(&AgentLinkControl::isAgentOperationInProgress);
}

bool QivletAgentStatusPaneModel::canInstallOrLink() const
{
    return m_control && !m_control->isAgentOperationInProgress() && m_control->agentExecutablePresent();
}

int QivletAgentStatusPaneModel::ownerIndex() const
{
    // Any holder but the daemon gives 0, and so does a missing control. selectOwner takes the same
    // numbering.
    return m_control && m_control->bluetoothHolder() == BluetoothConnectionOwner::agentDaemon ? 1 : 0;
}

namespace {

// A tool on this machine whose file its tool can read: its hooks can be installed.
bool installable(const AiToolStatus& tool) { return tool.present && tool.hooks.state != HookState::unreadable; }

// "安装 X", "重装 X" (as this build writes them) or "更新 X" (older, another installation's).
QString installTitle(const AiToolStatus& tool)
{
    if (!tool.hooked())
        return QStringLiteral("安装 ") + tool.badgeName;
    // This looks at hooks.state and not at tool.current(), so hooks that are as this build writes
    // them but not yet trusted get the reinstall word while their badge is "wanting".
    return (tool.hooks.state == HookState::current ? QStringLiteral("重装 ") : QStringLiteral("更新 ")) + tool.badgeName;
}

// The "tool" entry is the id that installHooks and removeHooks take.
QVariantMap button(const AiToolStatus& tool, const QString& title)
{
    return {{QStringLiteral("tool"), tool.id}, {QStringLiteral("title"), title}};
}

}  // namespace

QVariantList QivletAgentStatusPaneModel::hookBadges() const
{
    QVariantList badges;
    for (const AiToolStatus& tool : tools()) {
        // An unreadable file counts even without hooks, because it needs attention too. A present
        // tool with a readable file and no hooks stays "none", and so does a tool that is neither
        // present nor current.
        const bool wanting = tool.present && (tool.hooked() || tool.hooks.state == HookState::unreadable) && !tool.current();
        badges << QVariantMap{{QStringLiteral("tool"), tool.id},
                              {QStringLiteral("name"), tool.badgeName + AiToolTexts::badgeSuffix(tool)},
                              {QStringLiteral("look"), tool.current() ? QStringLiteral("current")
                                                       : wanting      ? QStringLiteral("wanting")
                                                                      : QStringLiteral("none")}};
    }
    return badges;
}

QString QivletAgentStatusPaneModel::mainHookTool() const
{
    const QList<AiToolStatus> all = tools();
    // The preference is the outer loop, so the order of the table does not matter: with Claude and
    // Kimi both installable, "claude" wins. A Cursor whose file is unreadable is passed over for
    // the next one.
    for (const char* id : {"cursor", "claude", "codex", "kimi"})
        for (const AiToolStatus& tool : all)
            if (tool.id == QLatin1String(id) && installable(tool))
                return tool.id;
    return {};
}

QString QivletAgentStatusPaneModel::mainHookTitle() const
{
    // Looks the chosen id up again to get the whole status. With no control or no match the title
    // is empty.
    const std::optional<AiToolStatus> tool = m_control ? m_control->tool(mainHookTool()) : std::nullopt;
    return tool ? installTitle(*tool) + QStringLiteral(" Hook") : QString();
}

QString QivletAgentStatusPaneModel::mainHookHint() const
{
    const QString main = mainHookTool();
    if (main == QLatin1String("cursor"))
        return QStringLiteral("最常用 Cursor；其它 IDE 见高级设置");
    const QList<AiToolStatus> all = tools();
    // Tests `present` and not installable(). A single tool with an unreadable file therefore does
    // not bring up the "none found" text: it falls through to the last line, which finds no other
    // buttons and gives an empty hint.
    if (std::none_of(all.cbegin(), all.cend(), [](const AiToolStatus& tool) { return tool.present; }))
        return QStringLiteral("本机没有找到 Claude Code、Cursor、Codex 或 Kimi CLI。");
    return otherHookButtons().isEmpty() ? QString() : QStringLiteral("其它 IDE 见高级设置");
}

QVariantList QivletAgentStatusPaneModel::otherHookButtons() const
{
    // Left out below because it already has the card's own button. When there is no main tool,
    // nothing is installable and the list is empty.
    const QString main = mainHookTool();
    QVariantList buttons;
    for (const AiToolStatus& tool : tools())
        if (installable(tool) && tool.id != main)
            buttons << button(tool, installTitle(tool));
    return buttons;
}

QVariantList QivletAgentStatusPaneModel::removeHookButtons() const
{
    QVariantList buttons;
    // Only hooked() counts here, so the main tool is included and an unreadable state does not by
    // itself rule a removal out.
    for (const AiToolStatus& tool : tools())
        if (tool.hooked())
            buttons << button(tool, QStringLiteral("移除 ") + tool.badgeName);
    return buttons;
}

QString QivletAgentStatusPaneModel::hookFileProblem() const { return m_control ? m_control->hookFileProblem() : QString(); }
QString QivletAgentStatusPaneModel::liveStateProblem() const
{
    return m_control && isRunning() ? m_control->liveStateProblem() : QString();
}
QString QivletAgentStatusPaneModel::claudeModeSentence() const
{
    return m_control ? m_control->claudeModeSentence() : QString();
}

bool QivletAgentStatusPaneModel::isInstalled() const { return flag(&AgentLinkControl::isInstalled); }
bool QivletAgentStatusPaneModel::isRunning() const { return flag(&AgentLinkControl::isRunning); }
bool QivletAgentStatusPaneModel::isAgentBLEConnected() const
{
    // Asks who holds the keyboard, while ownerIndex asks who holds Bluetooth. The two can differ,
    // and readinessDetail has a sentence for a handed-over Bluetooth with no keyboard connected
    // yet.
    return m_control && m_control->keyboardHolder() == KeyboardHolder::agentDaemon;
}

QString QivletAgentStatusPaneModel::installedValue() const
{
    // A unit without a service manager to run it is not reported as installed.
    if (m_control && !m_control->serviceManagerProblem().isEmpty())
        return isInstalled() ? QStringLiteral("已写入 · 本会话无法运行") : QStringLiteral("无法安装 · 本会话无 systemd");
    return isInstalled() ? QStringLiteral("已安装") : QStringLiteral("未安装");
}
bool QivletAgentStatusPaneModel::installedOk() const
{
    // The order matters: isInstalled() is true only with a control, so the dereference after it
    // never meets a null pointer.
    return isInstalled() && m_control->serviceManagerProblem().isEmpty();
}

QString QivletAgentStatusPaneModel::uninstallConfirmationTitle() { return AgentUninstallConfirmation::title(); }

QString QivletAgentStatusPaneModel::uninstallConfirmationMessage() const
{
    return AgentUninstallConfirmation::message(m_control);
}

QString QivletAgentStatusPaneModel::runningValue() const
{
    return isRunning() ? QStringLiteral("运行中") : QStringLiteral("未运行");
}
QString QivletAgentStatusPaneModel::agentBLEValue() const
{
    return isAgentBLEConnected() ? QStringLiteral("已连接键盘") : QStringLiteral("未连接");
}
QString QivletAgentStatusPaneModel::installDaemonNote()
{
    return QStringLiteral("同时为本机装有的 Claude Code、Cursor、Codex、Kimi CLI 安装 Hook。");
}

QString QivletAgentStatusPaneModel::startStopTitle() const
{
    // Reads the same flag as toggleDaemon, so the title names what a press would do.
    return isRunning() ? QStringLiteral("停止") : QStringLiteral("启动");
}

bool QivletAgentStatusPaneModel::canUninstall() const { return isInstalled() || hasAnyHook(); }

std::optional<int> QivletAgentStatusPaneModel::knownWorkMode() const
{
    // Both links are needed: the control tells who holds the keyboard, and the keyboard link
    // carries the mode for either holder.
    if (!m_control || !m_bleManager)
        return std::nullopt;
    switch (m_control->keyboardHolder()) {
    case KeyboardHolder::qivletStudio:
        // The link's last mode counts once a status frame of this connection told it.
        return m_bleManager->liveState()->keyboardLeverKnown() ? std::optional<int>(m_bleManager->workMode()) : std::nullopt;
    // Already an optional, so a mode the daemon has not told passes through as unknown.
    case KeyboardHolder::agentDaemon: return m_bleManager->liveState()->agentWorkMode();
    // Neither holder gives a mode to read here, so both end at the nullopt below.
    case KeyboardHolder::nobody:
    case KeyboardHolder::anotherCopy: break;
    }
    return std::nullopt;
}

QString QivletAgentStatusPaneModel::workModeText() const
{
    // Counted from 1, as the studio, the help and the device page name the modes.
    const std::optional<int> mode = knownWorkMode();
    // Tests whether there is a value, not the value itself: mode 0 is known and reads "Mode 1",
    // mode 1 reads "Mode 2".
    return mode ? QStringLiteral("Mode %1").arg(*mode + 1) : QStringLiteral("—");
}

bool QivletAgentStatusPaneModel::workModeKnown() const { return knownWorkMode().has_value(); }

namespace {
// Shared by leverText and leverOk, so both judge the same reading. No link and no known lever both
// come out as nullopt.
std::optional<int> knownLever(const QivletBLEManager* link)
{
    return link ? link->liveState()->effectiveSwitchState() : std::nullopt;
}
}  // namespace

QString QivletAgentStatusPaneModel::leverText() const
{
    const std::optional<int> lever = knownLever(m_bleManager);
    if (!lever)
        return QStringLiteral("未知");
    // Only 0 is automatic approval; any other known number reads as manual.
    return *lever == 0 ? QStringLiteral("自动批准") : QStringLiteral("手动批准");
}

// An empty optional never equals 0, so an unknown lever is not ok.
bool QivletAgentStatusPaneModel::leverOk() const { return knownLever(m_bleManager) == 0; }

void QivletAgentStatusPaneModel::appeared()
{
    // The refresh runs on every call, even when the pane already counts as shown and setShown
    // below does nothing.
    if (m_control)
        m_control->refresh();
    setShown(true);
}

void QivletAgentStatusPaneModel::setShown(bool shown)
{
    // Repeated calls with the same value stop here, so the control is told only of real changes.
    if (shown == m_shown)
        return;
    // Stored even without a control: setControl reads it later and puts the watch on the control
    // that arrives.
    m_shown = shown;
    if (m_control)
        m_control->setToolFilesWatched(shown);
}

void QivletAgentStatusPaneModel::enableLinkage()
{
    if (!m_control)
        return;
    m_control->refresh();
    AgentLinkage::enable(*m_control);
}

void QivletAgentStatusPaneModel::selectOwner(int index)
{
    // Other indexes are dropped here. Without the check, -1 or 2 would fall to the second branch
    // and hand Bluetooth to the application.
    if (m_control && (index == 0 || index == 1))
        m_control->setBluetoothConnectionOwner(index == 1 ? BluetoothConnectionOwner::agentDaemon
                                                          : BluetoothConnectionOwner::qivletStudio);
}

void QivletAgentStatusPaneModel::installHooks(const QString& tool)
{
    // The lookup drops an id that the control has no tool for, so only known ids reach the
    // install.
    if (m_control && m_control->tool(tool))
        m_control->installToolHooks(tool);
}

void QivletAgentStatusPaneModel::removeHooks(const QString& tool)
{
    if (m_control && m_control->tool(tool))
        m_control->removeToolHooks(tool);
}

void QivletAgentStatusPaneModel::installDaemon()
{
    if (m_control)
        m_control->install();
}

void QivletAgentStatusPaneModel::toggleDaemon()
{
    if (!m_control)
        return;
    if (m_control->isRunning())
        m_control->stop();
    else
        m_control->start();
}

void QivletAgentStatusPaneModel::uninstallDaemon()
{
    // Nothing is uninstalled yet. confirmingUninstall is notified by `changed`, so the signal is
    // emitted when ask reports true.
    if (m_uninstall.ask(m_control))
        emit changed();
}

void QivletAgentStatusPaneModel::answerUninstall(bool confirmed)
{
    // Passes the control held at the time of the answer, which may not be the one the question was
    // asked with.
    if (m_uninstall.answer(confirmed, m_control))
        emit changed();
}

void QivletAgentStatusPaneModel::showLeverInHardware() { StudioNavigationRouter::openHardwarePart(QStringLiteral("toggleSwitch")); }

void QivletAgentStatusPaneModel::openMyDevice() { StudioNavigationRouter::openDeviceManagement(true); }

void QivletAgentStatusPaneModel::refreshAndOpenDeviceDetail()
{
    if (m_control) {
        m_control->refresh();
        // Taking the path creates the diagnostics folder when it is missing.
        (void)m_control->logFilePath();
    }
    // Outside the check, so the page opens even without a control.
    StudioNavigationRouter::openDeviceManagement(true);
}
