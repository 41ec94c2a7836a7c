/*
 * Adapts the application's cloud account manager to the interface the user card reads; it holds
 * the manager by reference, so the manager must outlive it.
 */
#pragma once

#include "app/settings/CloudAccountSummary.h"

class CloudAccountManager;

// The sidebar's user card over the application's cloud account.
class CloudAccountManagerSummary final : public CloudAccountSummary {
    Q_OBJECT
public:
    explicit CloudAccountManagerSummary(CloudAccountManager& account, QObject* parent = nullptr);

    bool isLoggedIn() const override;
    QString sidebarTitle() const override;
    QString avatarInitial() const override;

private:
    CloudAccountManager& m_account;
};
