/*
 * Plays the notification service for tests: it exports its slots on the bus, keeps what Notify
 * receives in a list for the test to read, and can hold answers back. The slots run from the event
 * loop of the thread the object lives in, so a test in that thread has to process events before
 * anything is recorded.
 */
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A desktop notification server on a bus connection of its own, under a service
// name of the test's choosing. It records every Notify; with `silent` it never answers.
class FakeNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notice {
        QString appName;
        uint replacesId;
        QString summary;
        QString body;
        QVariantMap hints;
        int timeout;
    };

    FakeNotificationServer(const QString& service, QStringList capabilities)
        : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, service)),
          m_service(service),
          m_capabilities(std::move(capabilities))
    {
        // The object is exported before the name is taken, so a client that finds the name also
        // finds the object behind it.
        m_connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                    QDBusConnection::ExportAllSlots);
        registered = m_connection.registerService(service);
    }
    ~FakeNotificationServer() override
    {
        m_connection.unregisterService(m_service);
        QDBusConnection::disconnectFromBus(m_service);
    }

    bool registered = false;
    bool silent = false;
    QList<Notice> notices;

public slots:
    QStringList GetCapabilities()
    {
        // A delayed reply tells Qt to send no automatic answer, so the value returned below does
        // not reach the caller, whose call stays open.
        if (silent)
            setDelayedReply(true);
        return m_capabilities;
    }
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        Q_UNUSED(appIcon);
        Q_UNUSED(actions);
        // A call held back is not recorded either, so notices lists just those that were answered.
        if (silent) {
            setDelayedReply(true);
            return 0;
        }
        notices << Notice{appName, replacesId, summary, body, hints, timeout};
        // The count after appending serves as the id: the first notice gets 1, the second 2. Zero
        // is not a valid id in the notification protocol.
        return uint(notices.size());
    }
    // Qt D-Bus sends non-const reference parameters as further output values, so the reply carries
    // four strings, the returned name first.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }

private:
    QDBusConnection m_connection;
    QString m_service;
    QStringList m_capabilities;
};
