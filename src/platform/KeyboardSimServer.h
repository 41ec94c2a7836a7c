#pragma once

#include "platform/SimulatedKeyboard.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class QLocalServer;
class QLocalSocket;

// Serves one simulated keyboard on a Unix socket (KeyboardSimWire), so that the
// application and the daemon can share it and a person or a test can move its
// lever. The socket is made with mode 0600 and only peers of our own user are
// served. Several clients may be linked at once; replies go to the asker.
class KeyboardSimServer : public QObject {
    Q_OBJECT
public:
    explicit KeyboardSimServer(SimulatedKeyboard& keyboard, QObject* parent = nullptr);
    ~KeyboardSimServer() override;

    // Refuses a path owned by someone else or already served; a stale socket of
    // our own is replaced.
    bool listen(const QString& path, QString* error);
    void close();
    QString path() const { return m_path; }

signals:
    void logLine(const QString& line);

private:
    struct Client {
        QLocalSocket* socket = nullptr;
        QByteArray buffer;
        SimulatedKeyboard::ClientId link = 0;
        bool connectPending = false;
        QSet<QBluetoothUuid> subscribed;
    };

    void accept();
    void readFrom(Client* client);
    void handle(Client* client, const QJsonObject& message);
    QJsonObject control(const QString& op, const QJsonObject& message);
    void send(Client* client, const QJsonObject& message);
    void completePendingConnects();
    void unlink(Client* client);
    void drop(Client* client);
    Client* find(QLocalSocket* socket);

    SimulatedKeyboard& m_keyboard;
    QLocalServer* m_server;
    QString m_path;
    QList<Client*> m_clients;
};
