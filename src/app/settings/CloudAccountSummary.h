#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the sidebar's user card reads of the cloud account.
class CloudAccountSummary : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed over by the application")
public:
    using QObject::QObject;

    virtual bool isLoggedIn() const = 0;
    // "Qivlet 用户" while signed out; the masked phone number (or "已登录") while signed in.
    virtual QString sidebarTitle() const = 0;
    // One character: the last digit of the account's phone number, else "Q".
    virtual QString avatarInitial() const = 0;

signals:
    void changed();
};
