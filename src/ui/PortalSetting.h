#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariant>

class QDBusPendingCallWatcher;
class QDBusVariant;

// One value of the freedesktop settings portal: read once (ReadOne, or Read on
// portals before version 2) and then followed through its SettingChanged signal.
// Without a session bus or a portal nothing is ever reported.
class PortalSetting : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.portal.Desktop";
    static constexpr const char* kPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kInterface = "org.freedesktop.portal.Settings";

    PortalSetting(const QDBusConnection& connection, const QString& nameSpace, const QString& key,
                  QObject* parent = nullptr);

    bool isConnected() const { return m_connection.isConnected(); }

    // The plain value inside the variants the portal wraps it in.
    static QVariant unwrap(QVariant value);

signals:
    // The value read or changed, unwrapped. A change signalled while the first
    // read is on its way wins over that read.
    void valueChanged(const QVariant& value);
    // The portal could not be read (the message of its error).
    void unavailable(const QString& message);

private slots:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void read(const QString& method);
    void onReadFinished(QDBusPendingCallWatcher* watcher, const QString& method);

    QDBusConnection m_connection;
    QString m_namespace;
    QString m_key;
    bool m_changedBySignal = false;
};
