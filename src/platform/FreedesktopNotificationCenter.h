#pragma once

#include "foundation/Scheduler.h"
#include "platform/UserNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <map>

class QDBusPendingCallWatcher;

// Notifications through the desktop's notification server on the session bus
// (org.freedesktop.Notifications). Authorisation is granted when a server answers;
// without a session bus, without a server, or when it does not answer within
// `answerTimeout`, it is refused and adding fails, so callers fall back to their own
// alert. A critical sound is sent as the critical urgency with the warning sound.
class FreedesktopNotificationCenter final : public QObject, public UserNotificationCenter {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds answerTimeout{5000};
    static constexpr const char* defaultService = "org.freedesktop.Notifications";
    static constexpr const char* objectPath = "/org/freedesktop/Notifications";
    static constexpr const char* interfaceName = "org.freedesktop.Notifications";

    struct Options {
        QString service = QString::fromLatin1(defaultService);
        QString applicationName = QStringLiteral("QivletConfig");
    };

    FreedesktopNotificationCenter(Scheduler& scheduler, QDBusConnection connection, Options options,
                                  QObject* parent = nullptr);
    // The session bus and the desktop's server.
    explicit FreedesktopNotificationCenter(Scheduler& scheduler, QObject* parent = nullptr);
    ~FreedesktopNotificationCenter() override;

    void requestAuthorization(AuthorizationHandler handler) override;
    void add(const UserNotificationRequest& request, CompletionHandler handler) override;

    // The server's capabilities, as its last answer to an authorisation request gave them.
    QStringList capabilities() const { return m_capabilities; }

private:
    using ReplyHandler = std::function<void(const QDBusMessage& reply)>;  // a reply or an error
    struct PendingCall {
        QDBusPendingCallWatcher* watcher;
        Scheduler::TimerId timer;
        ReplyHandler handler;
    };

    QDBusMessage methodCall(const QString& method) const;
    // Sends `message`; `handler` gets its reply, or an error after `answerTimeout`.
    void call(const QDBusMessage& message, ReplyHandler handler);
    void finish(quint64 key, const QDBusMessage& reply);

    Scheduler& m_scheduler;
    QDBusConnection m_connection;
    Options m_options;
    QStringList m_capabilities;
    quint64 m_nextKey = 1;
    std::map<quint64, PendingCall> m_pending;
};
