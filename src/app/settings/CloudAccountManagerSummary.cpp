/*
 * Answers the user card by asking the cloud account manager at each call, and passes its
 * displayChanged on as changed, so there is no copied text that could go stale.
 */
#include "app/settings/CloudAccountManagerSummary.h"

#include "cloud/CloudAccountManager.h"

CloudAccountManagerSummary::CloudAccountManagerSummary(CloudAccountManager& account, QObject* parent)
    : CloudAccountSummary(parent), m_account(account)
{
    connect(&account, &CloudAccountManager::displayChanged, this, &CloudAccountSummary::changed);
}

bool CloudAccountManagerSummary::isLoggedIn() const { return m_account.isLoggedIn(); }
QString CloudAccountManagerSummary::sidebarTitle() const { return m_account.sidebarTitle(); }
QString CloudAccountManagerSummary::avatarInitial() const { return m_account.avatarInitial(); }
