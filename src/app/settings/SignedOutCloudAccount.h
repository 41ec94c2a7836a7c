#pragma once

#include "app/settings/CloudAccountSummary.h"

// The account as long as the application has no cloud account client: signed out,
// and it never pretends otherwise.
class SignedOutCloudAccount : public CloudAccountSummary {
    Q_OBJECT
public:
    using CloudAccountSummary::CloudAccountSummary;

    bool isLoggedIn() const override { return false; }
    QString sidebarTitle() const override;
    QString avatarInitial() const override { return QStringLiteral("Q"); }
};
