/*
 * Works out the device card's texts at each read from two sources, the keyboard link and the
 * holder text handed in. A holder text that parses wins; otherwise the link's own connection
 * decides. The connected state, the connection word and the battery text all rest on that one
 * answer, and a change of either source emits changed.
 */
#include "app/settings/QivletSettingsSidebarDeviceCardModel.h"

QivletSettingsSidebarDeviceCardModel::QivletSettingsSidebarDeviceCardModel(QObject* parent) : QObject(parent) {}

void QivletSettingsSidebarDeviceCardModel::setLink(KeyboardLinkStatus* link)
{
    if (m_link == link)
        return;
    // The former link is let go first, so its later changes no longer reach the card.
    disconnect(m_linkConnection);
    m_link = link;
    if (link)
        m_linkConnection = connect(link, &KeyboardLinkStatus::changed, this, &QivletSettingsSidebarDeviceCardModel::changed);
    emit linkChanged();
    emit changed();
}

void QivletSettingsSidebarDeviceCardModel::setKeyboardHolderText(const QString& holder)
{
    if (m_keyboardHolder == holder)
        return;
    m_keyboardHolder = holder;
    emit changed();
}

// A link destroyed elsewhere turns the QPointer null and so counts as not connected.
bool QivletSettingsSidebarDeviceCardModel::linkConnected() const { return m_link && m_link->isConnected(); }

KeyboardHolder QivletSettingsSidebarDeviceCardModel::holder() const
{
    return KeyboardHolders::fromText(m_keyboardHolder).value_or(KeyboardHolders::of(linkConnected(), false));
}

bool QivletSettingsSidebarDeviceCardModel::connected() const { return holder() != KeyboardHolder::nobody; }

QString QivletSettingsSidebarDeviceCardModel::nameText() const
{
    const std::optional<QString> name = m_link ? m_link->deviceName() : std::nullopt;
    return name ? *name : QStringLiteral("—");
}

QString QivletSettingsSidebarDeviceCardModel::connectionText() const { return KeyboardHolders::connectionWord(holder()); }

QString QivletSettingsSidebarDeviceCardModel::batteryText() const
{
    // Only the application's own link hears the keyboard's battery reports.
    if (holder() != KeyboardHolder::qivletStudio || !linkConnected())
        return QStringLiteral("—");
    // linkConnected() held just above, so the link is not null here.
    return QString::number(m_link->batteryLevel()) + QLatin1Char('%');
}

QString QivletSettingsSidebarDeviceCardModel::helpText() const { return QStringLiteral("打开我的设备"); }
