#include "app/settings/QivletSettingsSidebarDeviceCardModel.h"

QivletSettingsSidebarDeviceCardModel::QivletSettingsSidebarDeviceCardModel(QObject* parent) : QObject(parent) {}

void QivletSettingsSidebarDeviceCardModel::setLink(KeyboardLinkStatus* link)
{
    if (m_link == link)
        return;
    disconnect(m_linkConnection);
    m_link = link;
    if (link)
        m_linkConnection = connect(link, &KeyboardLinkStatus::changed, this, &QivletSettingsSidebarDeviceCardModel::changed);
    emit linkChanged();
    emit changed();
}

void QivletSettingsSidebarDeviceCardModel::setDaemonHoldsKeyboard(bool holds)
{
    if (m_daemonHoldsKeyboard == holds)
        return;
    m_daemonHoldsKeyboard = holds;
    emit changed();
}

bool QivletSettingsSidebarDeviceCardModel::linkConnected() const { return m_link && m_link->isConnected(); }

bool QivletSettingsSidebarDeviceCardModel::connected() const { return linkConnected() || m_daemonHoldsKeyboard; }

QString QivletSettingsSidebarDeviceCardModel::nameText() const
{
    const std::optional<QString> name = m_link ? m_link->deviceName() : std::nullopt;
    return name ? *name : QStringLiteral("Qivlet Mini");
}

QString QivletSettingsSidebarDeviceCardModel::connectionText() const
{
    return connected() ? QStringLiteral("已连接") : QStringLiteral("未连接");
}

QString QivletSettingsSidebarDeviceCardModel::batteryText() const
{
    // Only the application's own link hears the keyboard's battery reports.
    if (!linkConnected())
        return QStringLiteral("—");
    return QString::number(m_link->batteryLevel()) + QLatin1Char('%');
}

QString QivletSettingsSidebarDeviceCardModel::helpText() const { return QStringLiteral("打开我的设备"); }
