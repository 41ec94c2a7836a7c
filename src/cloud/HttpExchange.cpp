/*
 * Runs HTTP requests side by side, with a time limit, a same-origin rule for redirects and an
 * optional bound on the body. send() keeps a Transfer for each request in m_running, and the
 * signal and timer handlers share it: each sets its flag and, where needed, aborts the reply. The
 * finished handler is the one place that turns flags, Qt error and HTTP status into a Reply and
 * calls the completion. abort() and the destructor cut that path, so an aborted request ends
 * without its completion.
 */
#include "cloud/HttpExchange.h"

#include "foundation/Scheduler.h"

#include <QNetworkAccessManager>
#include <QPointer>

#include <memory>

namespace {

int defaultPort(const QUrl& url) { return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ? 80 : 443; }

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

// Qt's errors of the connection itself (as against an HTTP status it maps).
bool isTransportError(QNetworkReply::NetworkError error)
{
    // Qt groups its error codes by layer, with the connection errors ahead of the proxy ones.
    // RemoteHostClosedError falls inside the range; ContentNotFoundError, which stands for a 404,
    // falls outside.
    return error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError;
}

}  // namespace

// What one request in flight knows besides its reply.
struct HttpExchange::Transfer {
    // Becomes null by itself when the reply is deleted, which abort() and the timer check for.
    QPointer<QNetworkReply> reply;
    // 0 means that no timer is pending.
    Scheduler::TimerId timeout = 0;
    bool timedOut = false;
    bool sslFailed = false;
    bool redirectRefused = false;
    bool tooLarge = false;
};

HttpExchange::HttpExchange(Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_network(new QNetworkAccessManager(this))
{
}

HttpExchange::~HttpExchange()
{
    // Replies are children of the access manager; none may call back into a
    // caller that is going away with us.
    const QList<Id> running = m_running.keys();
    // Works on a copy of the ids, because abort() removes entries from m_running during the loop.
    for (Id id : running)
        abort(id);
}

void HttpExchange::abort(Id id)
{
    // take() gives null for an id that is unknown, finished or already aborted, so a repeated call
    // does nothing.
    const std::shared_ptr<Transfer> transfer = m_running.take(id);
    if (!transfer)
        return;
    if (transfer->timeout)
        m_scheduler.cancel(transfer->timeout);
    QNetworkReply* reply = transfer->reply;
    if (!reply)
        return;
    // Must come before abort(), which makes the reply emit finished() and would otherwise run the
    // completion.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

HttpExchange::Id HttpExchange::send(QNetworkRequest request, const QByteArray& method,
                                    const std::optional<QByteArray>& body, std::chrono::milliseconds timeout,
                                    Completion done, qint64 maxBodyBytes)
{
    // Under this policy Qt follows a redirect only after redirectAllowed() is emitted, which the
    // handler below does for targets of the same origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = body ? m_network->sendCustomRequest(request, method, *body)
                                : m_network->sendCustomRequest(request, method);
    const Id id = ++m_lastId;
    auto transfer = std::make_shared<Transfer>();
    transfer->reply = reply;
    m_running.insert(id, transfer);

    // The timer holds only a weak reference, so it neither keeps a transfer alive nor acts on one
    // that is gone.
    std::weak_ptr<Transfer> weak = transfer;
    transfer->timeout = m_scheduler.singleShot(timeout, [weak] {
        const auto running = weak.lock();
        if (!running)
            return;
        // Both fields are set before abort(), since the finished handler can run inside that call:
        // it must find no timer left to cancel and must see the timeout flag.
        running->timeout = 0;
        if (running->reply && running->reply->isRunning()) {
            running->timedOut = true;
            running->reply->abort();
        }
    });
    // Only noted, not aborted: as nobody calls ignoreSslErrors(), Qt ends the connection itself
    // and finished() follows.
    connect(reply, &QNetworkReply::sslErrors, this, [transfer](const QList<QSslError>&) { transfer->sslFailed = true; });
    const QUrl origin = request.url();
    // Each hop is compared with the URL first asked for, not with the hop before, so a chain
    // cannot drift to another host and take headers such as the bearer token along.
    connect(reply, &QNetworkReply::redirected, this, [transfer, reply, origin](const QUrl& target) {
        if (sameOrigin(origin, target)) {
            emit reply->redirectAllowed();
            return;
        }
        transfer->redirectRefused = true;
        reply->abort();
    });
    if (maxBodyBytes >= 0) {
        // Refused as soon as it says or shows that it is longer: nothing past the
        // bound is kept in memory.
        const auto refuseWhenLarger = [transfer, reply, maxBodyBytes](qint64 size) {
            // With a bound of 1000, a size of 1000 passes and 1001 is refused. The flag keeps
            // later signals from aborting again.
            if (size <= maxBodyBytes || transfer->tooLarge)
                return;
            transfer->tooLarge = true;
            reply->abort();
        };
        connect(reply, &QNetworkReply::metaDataChanged, this, [reply, refuseWhenLarger] {
            if (const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader); length.isValid())
                refuseWhenLarger(length.toLongLong());
        });
        // Nothing reads the body before finished(), so bytesAvailable() is the whole amount
        // received so far. This also covers replies without a length header.
        connect(reply, &QNetworkReply::readyRead, this, [reply, refuseWhenLarger] { refuseWhenLarger(reply->bytesAvailable()); });
    }
    connect(reply, &QNetworkReply::finished, this, [this, id, reply, transfer, done = std::move(done)] {
        if (transfer->timeout)
            m_scheduler.cancel(transfer->timeout);
        // Removed before the completion runs, so abort() with this id has no effect from then on.
        m_running.remove(id);
        reply->deleteLater();

        Reply result;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The flags come before Qt's error, because an abort from here would otherwise look like
        // an ordinary network failure. A 404 that arrived whole matches no branch and stays
        // `none`, so the caller gets its status and body.
        if (transfer->timedOut)
            result.failure = Reply::Failure::timedOut;
        else if (transfer->redirectRefused)
            result.failure = Reply::Failure::redirectRefused;
        else if (transfer->tooLarge)
            result.failure = Reply::Failure::tooLarge;
        else if (transfer->sslFailed)
            result.failure = Reply::Failure::tlsFailed;
        // A reply with an HTTP status is a response, whatever Qt makes of 4xx and 5xx;
        // but one whose connection failed on the way came only in part.
        else if (!status.isValid() && reply->error() != QNetworkReply::NoError)
            result.failure = Reply::Failure::network;
        else if (status.isValid() && isTransportError(reply->error()))
            result.failure = Reply::Failure::cutOff;
        if (result.failure != Reply::Failure::none) {
            // After the timer's abort() Qt reports a cancelled operation, so the timeout error is
            // put in its place.
            result.error = transfer->timedOut ? QNetworkReply::TimeoutError : reply->error();
            result.status = status.isValid() ? status.toInt() : 0;
            result.errorString = reply->errorString();
        } else {
            result.status = status.isValid() ? status.toInt() : 0;
            result.body = reply->readAll();
        }
        // Comes last: nothing of this exchange is touched after the caller's code has run.
        done(result);
    });
    return id;
}
