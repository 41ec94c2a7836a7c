#pragma once

#include "platform/SecretBackend.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QDBusObjectPath;

// The desktop's Secret Service (org.freedesktop.secrets) over the session bus, with the
// items laid out as the application has always stored them: one per key, labelled with
// the service, attributes "server" (the service), "user" (the key), "type" plaintext and
// the schema org.qt.keychain; new items go to the default collection. The secret is
// handed over in the service's "plain" transfer, as the bus is the user's own. A locked
// item or collection is unlocked through the service's prompt; an item the user leaves
// locked reads as absent, a change to it fails. No file fallback.
class SecretServiceBackend final : public QObject, public SecretBackend {
    Q_OBJECT
public:
    explicit SecretServiceBackend(QString service, QDBusConnection bus = QDBusConnection::sessionBus(),
                                  QObject* parent = nullptr);
    ~SecretServiceBackend() override;

    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& value, WriteDone done) override;
    void remove(const QString& key, WriteDone done) override;

private:
    using Paths = QList<QDBusObjectPath>;
    using Reply = std::function<void(const QDBusMessage& reply)>;

    QDBusMessage method(const QString& path, const QString& interface, const QString& name) const;
    void call(const QDBusMessage& message, Reply then);
    // `then(true)` once a session is open (m_session).
    void withSession(std::function<void(bool open)> then);
    // Every item of `key`, unlocked or not.
    void search(const QString& key, std::function<void(bool ok, Paths unlocked, Paths locked)> then);
    // `objects` unlocked, through the service's prompt if it asks.
    void unlock(const Paths& objects, std::function<void(bool ok, Paths unlocked)> then);
    // Runs the prompt `path` unless it is "/"; `then(completed, result)`.
    void prompted(const QString& path, std::function<void(bool completed, const QVariant& result)> then);
    void defaultCollection(std::function<void(bool ok, QString path)> then);
    void secretOf(const QDBusObjectPath& item, ReadDone done);
    void deleteEach(Paths items, WriteDone done);

    QString m_service;
    QDBusConnection m_bus;
    QString m_session;
    bool m_opening = false;
    std::vector<std::function<void(bool open)>> m_waitingForSession;
};
