#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A D-Bus session bus of the test's own, which activates nothing, optionally
// with an unlocked gnome-keyring (throwaway password, keyrings under `home`)
// serving the Secret Service on it. Both are stopped when the object goes.
class PrivateSessionBus {
public:
    PrivateSessionBus(const QString& home, bool withKeyring);
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the bus (or the keyring asked for) did not come up; `error` says why.
    QString address() const { return m_address; }
    QString error() const { return m_error; }
    // For programs on this bus: the bus, the home, no desktop hints.
    QProcessEnvironment environment() const;

private:
    bool startBus();
    bool startKeyring();

    QString m_home;
    QTemporaryDir m_runtime;
    QString m_address;
    QString m_error;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_keyring;
};
