#include "cloud/CloudRequester.h"

#include "cloud/CloudApiBase.h"
#include "cloud/CloudReply.h"
#include "foundation/Scheduler.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

namespace {

const QString kTlsFailed = QStringLiteral(
    "云端连接失败：TLS/SSL 校验未通过，请检查系统时间、网络代理/证书，或确认云端 HTTPS 证书配置正常。");
const QString kUnreachable = QStringLiteral("云端连接失败：当前网络无法访问 QivType 服务，请检查网络后重试。");
const QString kFailedPrefix = QStringLiteral("云端连接失败：");
const QString kRedirectRefused = QStringLiteral("服务器要求跳转到另一个地址，已拒绝。");

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(a.scheme() == QLatin1String("http") ? 80 : 443)
                  == b.port(b.scheme() == QLatin1String("http") ? 80 : 443);
}

}  // namespace

// What one request in flight knows besides its reply.
struct CloudRequester::Transfer {
    Scheduler::TimerId timeout = 0;
    bool timedOut = false;
    bool sslFailed = false;
    bool redirectRefused = false;
};

CloudRequester::CloudRequester(TokenSource token, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_token(std::move(token)), m_scheduler(scheduler), m_network(new QNetworkAccessManager(this))
{
}

CloudRequester::~CloudRequester()
{
    // Replies are children of the access manager; none may call back into a
    // caller that is going away with us.
    const auto replies = m_network->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies) {
        reply->disconnect(this);
        reply->abort();
    }
}

QString CloudRequester::networkMessage(QNetworkReply::NetworkError error, const QString& description)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return kTlsFailed;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return kUnreachable;
    default:
        return kFailedPrefix + description;
    }
}

void CloudRequester::deliver(Completion done, CloudResult result)
{
    QMetaObject::invokeMethod(
        this, [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
        Qt::QueuedConnection);
}

void CloudRequester::request(const QString& path, const QByteArray& method, const std::optional<QJsonObject>& body,
                             bool authorized, Completion done)
{
    const std::optional<QUrl> url = CloudApiBase::endpoint(path);
    if (!url) {
        deliver(std::move(done), CloudResult::failure(QString::fromUtf8(kInvalidBase)));
        return;
    }

    QNetworkRequest request(*url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    if (authorized)
        request.setRawHeader("Authorization", QByteArrayLiteral("Bearer ") + m_token().toUtf8());

    QNetworkReply* reply = body ? m_network->sendCustomRequest(request, method,
                                                              QJsonDocument(*body).toJson(QJsonDocument::Compact))
                                : m_network->sendCustomRequest(request, method);

    auto transfer = std::make_shared<Transfer>();
    QPointer<QNetworkReply> guard(reply);
    transfer->timeout = m_scheduler.singleShot(kTimeout, [transfer, guard] {
        transfer->timeout = 0;
        if (guard && guard->isRunning()) {
            transfer->timedOut = true;
            guard->abort();
        }
    });
    connect(reply, &QNetworkReply::sslErrors, this, [transfer](const QList<QSslError>&) { transfer->sslFailed = true; });
    const QUrl origin = *url;
    connect(reply, &QNetworkReply::redirected, this, [transfer, reply, origin](const QUrl& target) {
        if (sameOrigin(origin, target)) {
            emit reply->redirectAllowed();
            return;
        }
        transfer->redirectRefused = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, transfer, done = std::move(done)] {
        if (transfer->timeout)
            m_scheduler.cancel(transfer->timeout);
        reply->deleteLater();

        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (transfer->timedOut) {
            done(CloudResult::failure(networkMessage(QNetworkReply::TimeoutError, reply->errorString())));
            return;
        }
        if (transfer->redirectRefused) {
            done(CloudResult::failure(kFailedPrefix + kRedirectRefused));
            return;
        }
        if (transfer->sslFailed) {
            done(CloudResult::failure(kTlsFailed));
            return;
        }
        // A reply with an HTTP status is a response, whatever Qt makes of 4xx and 5xx.
        if (!status.isValid() && reply->error() != QNetworkReply::NoError) {
            done(CloudResult::failure(networkMessage(reply->error(), reply->errorString())));
            return;
        }
        const int code = status.isValid() ? status.toInt() : 0;

        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            done(CloudResult::failure(parseError.errorString()));
            return;
        }
        if (!document.isObject()) {
            done(CloudResult::failure(QString::fromUtf8(kNotAnObject), code));
            return;
        }
        const QJsonObject object = document.object();
        if (code == 200) {
            done(CloudResult::success(object));
            return;
        }
        QString message = CloudReply::firstString(object, CloudReply::errorKeys());
        if (message.isEmpty())
            message = QStringLiteral("请求失败（HTTP %1）。").arg(code);
        done(CloudResult::failure(message, code));
    });
}
