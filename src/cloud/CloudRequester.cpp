/*
 * Sends one JSON request for the account and turns whatever comes back into a CloudResult.
 * request() gets its URL from CloudApiBase, hands the transfer to the HttpExchange and, in the
 * completion, checks transfer failure, JSON form and HTTP status in that order. Only an object
 * that came with status 200 is a success. The service's own "code" inside that object is not
 * looked at here; CloudReply::payloadData() does that.
 */
#include "cloud/CloudRequester.h"

#include "cloud/CloudApiBase.h"
#include "cloud/CloudReply.h"
#include "cloud/HttpExchange.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkRequest>

namespace {

const QString kTlsFailed = QStringLiteral(
    "云端连接失败：TLS/SSL 校验未通过，请检查系统时间、网络代理/证书，或确认云端 HTTPS 证书配置正常。");
const QString kUnreachable = QStringLiteral("云端连接失败：当前网络无法访问 QivType 服务，请检查网络后重试。");
const QString kFailedPrefix = QStringLiteral("云端连接失败：");
const QString kRedirectRefused = QStringLiteral("服务器要求跳转到另一个地址，已拒绝。");

}  // namespace

// The exchange is a child of this object, so it goes away with it, and its destructor aborts the
// transfers still running.
CloudRequester::CloudRequester(TokenSource token, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_token(std::move(token)), m_exchange(new HttpExchange(scheduler, this))
{
}

CloudRequester::~CloudRequester() = default;

QString CloudRequester::networkMessage(QNetworkReply::NetworkError error, const QString& description)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return kTlsFailed;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    // HttpExchange reports its own timeout with this error, so a request that runs out of time
    // gets the "unreachable" text.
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
    // Queued so that `done` never runs inside request(), before the caller has returned. With
    // `this` as context, the call is dropped if the requester is destroyed first.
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
    // The token source is asked at each authorized request, so a token changed since the last one
    // is picked up without rebuilding the requester.
    if (authorized)
        request.setRawHeader("Authorization", QByteArrayLiteral("Bearer ") + m_token().toUtf8());
    // No body and an empty object differ: the first sends no data, the second sends "{}".
    const std::optional<QByteArray> bytes =
        body ? std::optional<QByteArray>(QJsonDocument(*body).toJson(QJsonDocument::Compact)) : std::nullopt;

    m_exchange->send(request, method, bytes, kTimeout, [done = std::move(done)](const HttpExchange::Reply& reply) {
        using Failure = HttpExchange::Reply::Failure;
        // Every case that reports a failure returns at once, so `done` runs once; only `none` goes
        // on to the body.
        switch (reply.failure) {
        case Failure::timedOut:
        case Failure::network:
        case Failure::cutOff:
        case Failure::tooLarge:
            done(CloudResult::failure(networkMessage(reply.error, reply.errorString)));
            return;
        case Failure::redirectRefused:
            done(CloudResult::failure(kFailedPrefix + kRedirectRefused));
            return;
        case Failure::tlsFailed:
            done(CloudResult::failure(kTlsFailed));
            return;
        case Failure::none:
            break;
        }
        const int code = reply.status;

        // The body is parsed before the status is judged, because an error reply may hold the
        // service's own text as JSON.
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(reply.body, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            done(CloudResult::failure(parseError.errorString()));
            return;
        }
        if (!document.isObject()) {
            done(CloudResult::failure(QString::fromUtf8(kNotAnObject), code));
            return;
        }
        const QJsonObject object = document.object();
        // Other codes fail even with a valid object, 201 included. The text then comes from the
        // first non-empty error key, else a generic one naming the status.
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
