#pragma once

#include "app/settings/CloudAccountSummary.h"
#include "app/settings/SignedOutCloudAccount.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The texts of the sidebar's user card, read from the cloud account at each change.
// Without an account it shows the signed-out account.
class QivletSettingsSidebarUserCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CloudAccountSummary* account READ account WRITE setAccount NOTIFY accountChanged)
    Q_PROPERTY(bool loggedIn READ loggedIn NOTIFY changed)
    Q_PROPERTY(QString avatarInitial READ avatarInitial NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
public:
    explicit QivletSettingsSidebarUserCardModel(QObject* parent = nullptr);

    CloudAccountSummary* account() const { return m_account; }
    void setAccount(CloudAccountSummary* account);

    bool loggedIn() const { return source().isLoggedIn(); }
    // The signed-in account's initial; signed out, the product's letter, whatever
    // phone number the sign-in form holds.
    QString avatarInitial() const { return loggedIn() ? source().avatarInitial() : m_signedOut.avatarInitial(); }
    QString title() const { return source().sidebarTitle(); }
    QString subtitle() const;

signals:
    void accountChanged();
    void changed();

private:
    const CloudAccountSummary& source() const;

    QPointer<CloudAccountSummary> m_account;
    QMetaObject::Connection m_accountConnection;
    SignedOutCloudAccount m_signedOut;
};
