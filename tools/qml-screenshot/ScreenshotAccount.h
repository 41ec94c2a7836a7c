#pragma once

#include "cloud/CloudAccountManager.h"
#include "foundation/UserDefaults.h"
#include "platform/FakeSecretBackend.h"
#include "platform/SecretKeys.h"
#include "platform/SecretStore.h"

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

// A loopback stand-in of the cloud service for the account's screenshots: a new
// payment order gets a monthly order, its status queries "pending", and every other
// request the same signed-in profile, so a page's profile refresh succeeds.
class ScreenshotCloudService final : public QTcpServer {
public:
    ScreenshotCloudService() { listen(QHostAddress::LocalHost); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/prod-api").arg(serverPort()); }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            // The requests have small bodies: the answer goes once the headers are in.
            if (!socket->peek(64 * 1024).contains("\r\n\r\n"))
                return;
            const QByteArray request = socket->readAll();
            const QByteArray target = request.left(request.indexOf("\r\n"));
            const QByteArray body =
                target.contains("/payment/wechat/native")
                    ? QByteArray(R"({"code":0,"data":{"out_trade_no":"QV202612160001","amount_fen":990,)"
                                 R"("code_url":"weixin://wxpay/bizpayurl?pr=Qivlet01"}})")
                : target.contains("/payment/wechat/order-status")
                    ? QByteArray(R"({"code":0,"data":{"status":"pending"}})")
                    : QByteArray(R"({"code":0,"data":{"phone":"13800138000","token_valid_until":"2026-12-31 23:59",)"
                                 R"("used_daily":3,"limit_daily":100,"used_weekly":12,"limit_weekly":500,)"
                                 R"("used_monthly":40,"limit_monthly":2000}})");
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    }
};

// The account of a screenshot, on secrets in memory: signed out, or signed in as
// the tests seed it (an access token from an earlier run and the phone number),
// with a monthly order open when asked. It is the shared account while it lives;
// its requests go to the stand-in.
class ScreenshotAccount {
public:
    ScreenshotAccount(UserDefaults& defaults, bool signedIn, bool withOrder = false)
    {
        qputenv("NIMBO_TYPELESS_API_BASE", m_service.base().toUtf8());
        if (signedIn) {
            m_backend.items.insert(SecretKeys::cloudAccessToken(), QStringLiteral("t-1"));
            defaults.setString(QStringLiteral("lab.morvu.qivletconfig.cloud.phone"), QStringLiteral("13800138000"));
        }
        m_secrets = std::make_unique<SecretStore>(&m_backend, SecretKeys::preloaded());
        m_account = std::make_unique<CloudAccountManager>(*m_secrets, defaults);
        m_secrets->start();
        if (withOrder)
            m_account->createWechatOrder(CloudRechargePlan::monthly);
    }

    CloudAccountManager& account() { return *m_account; }

private:
    ScreenshotCloudService m_service;
    FakeSecretBackend m_backend;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<CloudAccountManager> m_account;
};
