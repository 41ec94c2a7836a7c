#pragma once

#include <QByteArray>
#include <QHash>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class Scheduler;

// HTTP requests over one access manager of its own: certificates are always
// checked, redirects are followed only within the origin, a time-out on the
// scheduler aborts a request that takes too long, and a reply is read only up to
// the bound its caller sets. No body or header is logged. GUI thread only.
class HttpExchange : public QObject {
    Q_OBJECT
public:
    using Id = quint64;

    struct Reply {
        // `cutOff`: the reply began but its connection ended before the whole body
        // came; `tooLarge`: its body grew past the caller's bound and was dropped.
        enum class Failure { none, timedOut, tlsFailed, redirectRefused, network, cutOff, tooLarge };
        Failure failure = Failure::none;
        // With a failure: what the transfer reported.
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QString errorString;
        // The HTTP status (0 when the reply carried none); without a failure, the body.
        int status = 0;
        QByteArray body;

        bool answered() const { return failure == Failure::none; }
    };
    using Completion = std::function<void(const Reply&)>;

    explicit HttpExchange(Scheduler& scheduler, QObject* parent = nullptr);
    // Requests still out are aborted without their completion.
    ~HttpExchange() override;

    // Sends `request` with `method` and, when given, `body`. `done` runs later on
    // this thread, exactly once, unless the request is aborted first. A body longer
    // than `maxBodyBytes` (when not negative) is not kept: the reply ends there.
    Id send(QNetworkRequest request, const QByteArray& method, const std::optional<QByteArray>& body,
            std::chrono::milliseconds timeout, Completion done, qint64 maxBodyBytes = -1);
    // Ends a request without its completion; an unknown or finished id does nothing.
    void abort(Id id);

private:
    struct Transfer;

    Scheduler& m_scheduler;
    QNetworkAccessManager* m_network;
    QHash<Id, std::shared_ptr<Transfer>> m_running;
    Id m_lastId = 0;
};
