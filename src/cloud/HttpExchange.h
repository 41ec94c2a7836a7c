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
// checked, redirects are followed only within the origin, and a time-out on the
// scheduler aborts a request that takes too long. No body or header is logged.
// GUI thread only.
class HttpExchange : public QObject {
    Q_OBJECT
public:
    using Id = quint64;

    struct Reply {
        enum class Failure { none, timedOut, tlsFailed, redirectRefused, network };
        Failure failure = Failure::none;
        // With a failure: what the transfer reported.
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QString errorString;
        // Without one: the HTTP status (0 when the reply carried none) and the body.
        int status = 0;
        QByteArray body;

        bool answered() const { return failure == Failure::none; }
    };
    using Completion = std::function<void(const Reply&)>;

    explicit HttpExchange(Scheduler& scheduler, QObject* parent = nullptr);
    // Requests still out are aborted without their completion.
    ~HttpExchange() override;

    // Sends `request` with `method` and, when given, `body`. `done` runs later on
    // this thread, exactly once, unless the request is aborted first.
    Id send(QNetworkRequest request, const QByteArray& method, const std::optional<QByteArray>& body,
            std::chrono::milliseconds timeout, Completion done);
    // Ends a request without its completion; an unknown or finished id does nothing.
    void abort(Id id);

private:
    struct Transfer;

    Scheduler& m_scheduler;
    QNetworkAccessManager* m_network;
    QHash<Id, std::shared_ptr<Transfer>> m_running;
    Id m_lastId = 0;
};
