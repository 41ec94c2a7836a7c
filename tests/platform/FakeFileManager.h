#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

// A file manager's bus interface on a connection of its own, under a service name of
// the test's choosing. It records every ShowItems.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    struct Call {
        QStringList uris;
        QString startupId;
    };

    explicit FakeFileManager(const QString& service)
        : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, service)), m_service(service)
    {
        m_connection.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this, QDBusConnection::ExportAllSlots);
        registered = m_connection.registerService(service);
    }
    ~FakeFileManager() override
    {
        m_connection.unregisterService(m_service);
        QDBusConnection::disconnectFromBus(m_service);
    }

    bool registered = false;
    QList<Call> calls;

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId) { calls << Call{uris, startupId}; }

private:
    QDBusConnection m_connection;
    QString m_service;
};
