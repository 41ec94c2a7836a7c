#pragma once

#include "cloud/CloudResult.h"

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class HttpExchange;
class Scheduler;

// The one way the account talks to the cloud service: JSON over HTTPS (an
// HttpExchange), the reply checked and handed back as an object or as the user's
// error text. GUI thread only.
class CloudRequester : public QObject {
    Q_OBJECT
public:
    using TokenSource = std::function<QString()>;
    using Completion = std::function<void(CloudResult)>;

    static constexpr std::chrono::seconds kTimeout{90};

    CloudRequester(TokenSource token, Scheduler& scheduler, QObject* parent = nullptr);
    // Requests still out are dropped without their completion.
    ~CloudRequester() override;

    // `path` is relative to the base, without a leading "/"; `method` "GET" or
    // "POST". With `authorized`, "Authorization: Bearer <token>" carries the token
    // as stored now. `done` runs later on this thread, exactly once.
    void request(const QString& path, const QByteArray& method, const std::optional<QJsonObject>& body,
                 bool authorized, Completion done);

    // The user's text for a transfer that failed.
    static QString networkMessage(QNetworkReply::NetworkError error, const QString& description);

    static constexpr const char* kInvalidBase = "云端地址无效。";
    static constexpr const char* kNotAnObject = "服务器返回非 JSON。";

private:
    void deliver(Completion done, CloudResult result);

    TokenSource m_token;
    HttpExchange* m_exchange;
};
