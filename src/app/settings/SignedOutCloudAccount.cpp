/*
 * Supplies the fixed title the sidebar shows while nobody is signed in.
 */
#include "app/settings/SignedOutCloudAccount.h"

QString SignedOutCloudAccount::sidebarTitle() const { return QStringLiteral("Qivlet 用户"); }
