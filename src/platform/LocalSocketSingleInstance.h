#pragma once

#include "platform/SingleInstance.h"

class QLocalServer;
class QLocalSocket;
class Scheduler;

// The instance is a local socket of the user's desktop in the runtime folder. The running copy
// answers a newcomer's executable path with "activated" or "terminating"; either
// side talks only to a peer of its own user.
class LocalSocketSingleInstance final : public SingleInstance {
    Q_OBJECT
public:
    LocalSocketSingleInstance(Scheduler& scheduler, QString socketPath, QObject* parent = nullptr);
    ~LocalSocketSingleInstance() override;

    // <runtime folder>/lab.morvu.qivletconfig.instance, with the uid when the folder is the
    // shared /tmp and with the display the program shows on: a copy on another display
    // is another desktop's and neither replaces nor activates this one (which of the
    // user's copies holds the keyboard is the KeyboardClaim's to say).
    static QString defaultSocketPath();

    void claim(const QString& ownExecutablePath, Completion completion) override;

private:
    void ask(Completion completion);
    void listenWhenFree(int attempt, Completion completion, Outcome outcome);
    void serve(QLocalSocket* socket);
    static bool peerIsOwnUser(const QLocalSocket& socket);

    Scheduler& m_scheduler;
    QString m_socketPath;
    QString m_ownPath;
    QLocalServer* m_server = nullptr;
};
