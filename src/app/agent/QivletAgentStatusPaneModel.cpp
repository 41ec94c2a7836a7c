#include "app/agent/QivletAgentStatusPaneModel.h"

#include "app/agent/AgentLinkObservation.h"
#include "app/agent/AgentLinkage.h"
#include "app/agent/AgentUninstallConfirmation.h"
#include "keyboard/QivletLiveState.h"
#include "navigation/StudioNavigationRouter.h"

#include <optional>

QivletAgentStatusPaneModel::QivletAgentStatusPaneModel(QObject* parent) : QObject(parent) {}

QivletAgentStatusPaneModel::~QivletAgentStatusPaneModel() { setShown(false); }

QivletAgentStatusPaneModel::QivletAgentStatusPaneModel(AgentLinkControl* control, QivletBLEManager* bleManager,
                                                       QObject* parent)
    : QObject(parent)
{
    setControl(control);
    setBleManager(bleManager);
}

void QivletAgentStatusPaneModel::setControl(AgentLinkControl* control)
{
    const bool shown = m_shown;
    setShown(false);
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
        disconnect(m_bleManager, nullptr, this, nullptr);
        disconnect(m_bleManager->liveState(), nullptr, this, nullptr);
    }
    m_bleManager = bleManager;
    if (m_bleManager) {
        connect(m_bleManager, &QivletBLEManager::workModeChanged, this, &QivletAgentStatusPaneModel::changed);
        connect(m_bleManager->liveState(), &QivletLiveState::effectiveSwitchStateChanged, this,
                &QivletAgentStatusPaneModel::changed);
    }
    emit bleManagerChanged();
    emit changed();
}

bool QivletAgentStatusPaneModel::flag(bool (AgentLinkControl::*read)() const) const
{
    return m_control && ((*m_control).*read)();
}

bool QivletAgentStatusPaneModel::isLinkageReady() const { return m_control && AgentLinkage::isReady(*m_control); }

bool QivletAgentStatusPaneModel::hasAnyHook() const
{
    return claudeHooksInstalled() || cursorHooksInstalled() || codexHooksInstalled() || kimiHooksInstalled();
}

QString QivletAgentStatusPaneModel::readinessTitle() const
{
    return isLinkageReady() ? QStringLiteral("已就绪") : QStringLiteral("未就绪");
}

QString QivletAgentStatusPaneModel::readinessDetail() const
{
    if (isLinkageReady()) {
        // Given the keyboard is not holding it: said as it is, like every other view.
        if (!isAgentBLEConnected())
            return QStringLiteral("守护进程运行中，蓝牙已交给 Agent，但它还没连上键盘：请确认键盘已开机、就在附近。");
        return hasAnyHook() ? QStringLiteral("守护进程运行中，蓝牙由 Agent 占用，Hook 已就绪。")
                            : QStringLiteral("守护与蓝牙已就绪。建议安装 Cursor Hook，IDE 才能驱动灯条。");
    }
    // A socket path another user holds stops every start: said first and alone.
    if (m_control && !m_control->socketProblem().isEmpty() && !isRunning())
        return m_control->socketProblem();
    // Where no unit can run, what to do instead comes first and alone.
    if (m_control && !m_control->serviceManagerProblem().isEmpty() && !isRunning())
        return m_control->serviceManagerProblem();
    const bool unitless = m_control && !m_control->serviceManagerProblem().isEmpty();
    QStringList problems;
    if (!isInstalled() && !unitless)
        problems << QStringLiteral("未安装守护进程");
    else if (!isRunning())
        problems << QStringLiteral("守护进程未运行");
    if (!m_control || m_control->bluetoothHolder() != BluetoothConnectionOwner::agentDaemon)
        problems << QStringLiteral("蓝牙未交给 Agent");
    if (m_control && !m_control->keyboardKeysProblem().isEmpty())
        problems << m_control->keyboardKeysProblem();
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
    return m_control && m_control->bluetoothHolder() == BluetoothConnectionOwner::agentDaemon ? 1 : 0;
}

bool QivletAgentStatusPaneModel::claudeHooksInstalled() const { return flag(&AgentLinkControl::claudeHooksInstalled); }
bool QivletAgentStatusPaneModel::cursorHooksInstalled() const { return flag(&AgentLinkControl::cursorHooksInstalled); }
bool QivletAgentStatusPaneModel::codexHooksInstalled() const { return flag(&AgentLinkControl::codexHooksInstalled); }
namespace {
QString badge(const char* name, bool present)
{
    return QString::fromLatin1(name) + (present ? QString() : QStringLiteral(" · 未安装"));
}
}  // namespace

QString QivletAgentStatusPaneModel::claudeBadgeName() const { return badge("Claude", flag(&AgentLinkControl::claudePresent)); }
QString QivletAgentStatusPaneModel::cursorBadgeName() const { return badge("Cursor", flag(&AgentLinkControl::cursorPresent)); }
QString QivletAgentStatusPaneModel::codexBadgeName() const
{
    return codexHooksInstalled() && !codexHooksTrusted() ? QStringLiteral("Codex · 待信任")
                                                         : badge("Codex", flag(&AgentLinkControl::codexPresent));
}
QString QivletAgentStatusPaneModel::kimiBadgeName() const { return badge("Kimi", flag(&AgentLinkControl::kimiPresent)); }
bool QivletAgentStatusPaneModel::codexHooksTrusted() const { return flag(&AgentLinkControl::codexHooksTrusted); }
QString QivletAgentStatusPaneModel::hookFileProblem() const { return m_control ? m_control->hookFileProblem() : QString(); }
QString QivletAgentStatusPaneModel::liveStateProblem() const
{
    return m_control && isRunning() ? m_control->liveStateProblem() : QString();
}
QString QivletAgentStatusPaneModel::claudeModeSentence() const
{
    return m_control ? m_control->claudeModeSentence() : QString();
}

bool QivletAgentStatusPaneModel::kimiHooksInstalled() const { return flag(&AgentLinkControl::kimiHooksInstalled); }

QString QivletAgentStatusPaneModel::cursorHookTitle() const
{
    return cursorHooksInstalled() ? QStringLiteral("重装 Cursor Hook") : QStringLiteral("安装 Cursor Hook");
}
QString QivletAgentStatusPaneModel::claudeHookTitle() const
{
    return claudeHooksInstalled() ? QStringLiteral("重装 Claude") : QStringLiteral("安装 Claude");
}
QString QivletAgentStatusPaneModel::codexHookTitle() const
{
    return codexHooksInstalled() ? QStringLiteral("重装 Codex") : QStringLiteral("安装 Codex");
}
QString QivletAgentStatusPaneModel::kimiHookTitle() const
{
    return kimiHooksInstalled() ? QStringLiteral("重装 Kimi") : QStringLiteral("安装 Kimi");
}

bool QivletAgentStatusPaneModel::isInstalled() const { return flag(&AgentLinkControl::isInstalled); }
bool QivletAgentStatusPaneModel::isRunning() const { return flag(&AgentLinkControl::isRunning); }
bool QivletAgentStatusPaneModel::isAgentBLEConnected() const
{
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
    return isInstalled() && m_control->serviceManagerProblem().isEmpty();
}

QString QivletAgentStatusPaneModel::uninstallConfirmationTitle() { return AgentUninstallConfirmation::title(); }

QString QivletAgentStatusPaneModel::uninstallConfirmationMessage() { return AgentUninstallConfirmation::message(); }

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
    return isRunning() ? QStringLiteral("停止") : QStringLiteral("启动");
}

bool QivletAgentStatusPaneModel::canUninstall() const { return isInstalled() || hasAnyHook(); }

QString QivletAgentStatusPaneModel::workModeText() const
{
    // Counted from 1, as the studio, the help and the device page name the modes.
    return QStringLiteral("Mode %1").arg((m_bleManager ? m_bleManager->workMode() : 0) + 1);
}

namespace {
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
    return *lever == 0 ? QStringLiteral("自动批准") : QStringLiteral("手动批准");
}

bool QivletAgentStatusPaneModel::leverOk() const { return knownLever(m_bleManager) == 0; }

void QivletAgentStatusPaneModel::appeared()
{
    if (m_control)
        m_control->refresh();
    setShown(true);
}

void QivletAgentStatusPaneModel::setShown(bool shown)
{
    if (shown == m_shown)
        return;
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
    if (m_control && (index == 0 || index == 1))
        m_control->setBluetoothConnectionOwner(index == 1 ? BluetoothConnectionOwner::agentDaemon
                                                          : BluetoothConnectionOwner::qivletStudio);
}

void QivletAgentStatusPaneModel::installCursorHook()
{
    if (m_control)
        m_control->installCursorHooksOnly();
}
void QivletAgentStatusPaneModel::installClaudeHook()
{
    if (m_control)
        m_control->installClaudeHooksOnly();
}
void QivletAgentStatusPaneModel::installCodexHook()
{
    if (m_control)
        m_control->installCodexHooksOnly();
}
void QivletAgentStatusPaneModel::installKimiHook()
{
    if (m_control)
        m_control->installKimiHooksOnly();
}

void QivletAgentStatusPaneModel::removeHooks(const QString& tool)
{
    if (!m_control)
        return;
    if (tool == QLatin1String("claude"))
        m_control->removeClaudeHooksOnly();
    else if (tool == QLatin1String("cursor"))
        m_control->removeCursorHooksOnly();
    else if (tool == QLatin1String("codex"))
        m_control->removeCodexHooksOnly();
    else if (tool == QLatin1String("kimi"))
        m_control->removeKimiHooksOnly();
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
    if (m_uninstall.ask(m_control))
        emit changed();
}

void QivletAgentStatusPaneModel::answerUninstall(bool confirmed)
{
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
    StudioNavigationRouter::openDeviceManagement(true);
}
