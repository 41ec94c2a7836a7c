/*
 * Turns the state of the keyboard link and the agent link into the pane's texts and enabled
 * states, and its clicks into requests. Texts are computed on each read, so one changed signal,
 * relayed from either link or raised by a setter, makes bindings read them again. Both links may
 * be null, and the getters fall back to placeholders. Page switches go through editShowsDetail,
 * which updates the local flag and then tells the host.
 */
#include "app/devices/QivletDeviceManagementPaneModel.h"

#include "agentmanager/BluetoothHandOverTexts.h"
#include "app/agent/AgentLinkObservation.h"
#include "keyboard/QivletBLEManager.h"

QivletDeviceManagementPaneModel::QivletDeviceManagementPaneModel(QObject* parent)
    : QObject(parent)
{
}

QivletDeviceManagementPaneModel::~QivletDeviceManagementPaneModel() = default;

void QivletDeviceManagementPaneModel::setBleManager(QivletBLEManager* link)
{
    if (link == m_link)
        return;
    // Without this the former link would go on raising changed here after being replaced.
    for (const auto& connection : m_linkConnections)
        disconnect(connection);
    m_linkConnections.clear();
    m_link = link;
    if (m_link) {
        using L = QivletBLEManager;
        for (auto signal : {&L::isConnectedChanged, &L::isScanningChanged, &L::deviceNameChanged, &L::batteryLevelChanged})
            m_linkConnections.push_back(QObject::connect(m_link, signal, this, &QivletDeviceManagementPaneModel::changed));
        // QPointer is already null when destroyed is emitted, so the getters read again here see
        // no link and show their fallbacks.
        m_linkConnections.push_back(
            QObject::connect(m_link, &QObject::destroyed, this, &QivletDeviceManagementPaneModel::changed));
    }
    emit changed();
}

void QivletDeviceManagementPaneModel::setAgentLink(AgentLinkControl* agent)
{
    if (AgentLinkObservation::replace(m_agent, agent, this, &QivletDeviceManagementPaneModel::changed))
        emit changed();
}

void QivletDeviceManagementPaneModel::setShowsDetail(bool shows)
{
    if (shows == m_showsDetail)
        return;
    m_showsDetail = shows;
    emit changed();
}

void QivletDeviceManagementPaneModel::setHasClose(bool hasClose)
{
    if (hasClose == m_hasClose)
        return;
    m_hasClose = hasClose;
    emit changed();
}

QString QivletDeviceManagementPaneModel::title()
{
    return QStringLiteral("我的设备");
}

QString QivletDeviceManagementPaneModel::subtitle()
{
    return QStringLiteral("管理已连接或可连接的 Qivlet 键盘：改名、蓝牙占用与设备信息。");
}

QString QivletDeviceManagementPaneModel::hintTitle()
{
    return QStringLiteral("尚未连接键盘");
}

QString QivletDeviceManagementPaneModel::hintMessage()
{
    return QStringLiteral("将蓝牙交给本 App 后，点右侧「连接设备」。也可进入详情查看更多选项。");
}

QString QivletDeviceManagementPaneModel::pointerBadge()
{
    return QStringLiteral("点这里");
}

QString QivletDeviceManagementPaneModel::deviceName() const
{
    const auto name = m_link ? m_link->knownDeviceName() : std::nullopt;
    return name.value_or(QStringLiteral("—"));
}

bool QivletDeviceManagementPaneModel::isConnected() const
{
    return m_link && m_link->isConnected();
}

KeyboardHolder QivletDeviceManagementPaneModel::holder() const
{
    // With no agent link, the answer rests on this application's own connection alone.
    return m_agent ? m_agent->keyboardHolder() : KeyboardHolders::of(isConnected(), false);
}

QString QivletDeviceManagementPaneModel::statusText() const
{
    switch (holder()) {
    case KeyboardHolder::qivletStudio: return QStringLiteral("已连接");
    case KeyboardHolder::agentDaemon: return QStringLiteral("已连接 · 由 Agent 占用");
    case KeyboardHolder::anotherCopy:
        return QStringLiteral("已连接 · ") + BluetoothHandOverTexts::anotherCopyShort(m_agent->anotherCopy().value_or(KeyboardClaim::Holder{}));
    case KeyboardHolder::nobody: break;
    }
    return QStringLiteral("未连接");
}

QString QivletDeviceManagementPaneModel::batteryText() const
{
    // Being connected implies a non-null m_link, which the battery read below relies on.
    if (!isConnected())
        return {};
    return QStringLiteral("电量 ") + QString::number(m_link->batteryLevel()) + QLatin1Char('%');
}

QString QivletDeviceManagementPaneModel::connectButtonTitle() const
{
    return m_link && m_link->isScanning() ? QStringLiteral("扫描中…") : QStringLiteral("连接设备");
}

bool QivletDeviceManagementPaneModel::agentHoldsKeyboard() const
{
    // Goes by the chosen owner, not by holder(). With the daemon chosen but nobody connected, the
    // status reads "未连接" and the hint shows, yet its button stays disabled and connectHelp says
    // why.
    return m_agent && m_agent->bluetoothConnectionOwner() == BluetoothConnectionOwner::agentDaemon;
}

bool QivletDeviceManagementPaneModel::connectEnabled() const
{
    // While the daemon owns Bluetooth a connect from here would fight it for the keyboard.
    return m_link && !m_link->isScanning() && !agentHoldsKeyboard();
}

QString QivletDeviceManagementPaneModel::connectHelp() const
{
    return agentHoldsKeyboard() ? QStringLiteral("当前由 Agent 占用蓝牙。请先在「蓝牙连接」切到 Qivlet Studio。") : QString();
}

void QivletDeviceManagementPaneModel::editShowsDetail(bool shows)
{
    // The flag is set before the host hears of it. changed is raised only on a real difference,
    // but showsDetailEdited goes out on every call, even when the page already shows.
    setShowsDetail(shows);
    emit showsDetailEdited(shows);
}

void QivletDeviceManagementPaneModel::openDetail()
{
    editShowsDetail(true);
}

void QivletDeviceManagementPaneModel::connectKeyboard()
{
    // Checked again because QML can call this whatever the button's state; it also guarantees a
    // non-null m_link when the page is opened.
    if (!connectEnabled())
        return;
    editShowsDetail(true);
    m_link->userInitiatedConnect();
}

void QivletDeviceManagementPaneModel::back() { editShowsDetail(false); }

void QivletDeviceManagementPaneModel::close()
{
    if (m_hasClose)
        emit closeRequested();
}
