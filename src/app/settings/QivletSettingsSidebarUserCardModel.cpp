/*
 * Feeds the user card from the account handed in, or from a signed-out member while there is none,
 * so reading needs no null test. Swapping accounts moves the one signal connection and makes views
 * read again.
 */
#include "app/settings/QivletSettingsSidebarUserCardModel.h"

QivletSettingsSidebarUserCardModel::QivletSettingsSidebarUserCardModel(QObject* parent) : QObject(parent) {}

void QivletSettingsSidebarUserCardModel::setAccount(CloudAccountSummary* account)
{
    if (m_account == account)
        return;
    disconnect(m_accountConnection);
    m_account = account;
    if (account)
        m_accountConnection = connect(account, &CloudAccountSummary::changed, this, &QivletSettingsSidebarUserCardModel::changed);
    emit accountChanged();
    emit changed();
}

const CloudAccountSummary& QivletSettingsSidebarUserCardModel::source() const
{
    // The cast gives both branches one type, so a reference is returned.
    return m_account ? *m_account : static_cast<const CloudAccountSummary&>(m_signedOut);
}

QString QivletSettingsSidebarUserCardModel::subtitle() const
{
    return loggedIn() ? QStringLiteral("账户管理") : QStringLiteral("点击登录");
}
