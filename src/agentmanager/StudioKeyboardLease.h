#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

// The application's lease on the keyboard from the daemon: one open connection to
// the daemon's socket, on which the daemon was asked to let the keyboard go. The
// daemon holds the keyboard again as soon as that connection closes, which the
// system does however the application ends; end() closes it on purpose. The
// descriptor is close-on-exec, so no program the application starts keeps a lease
// alive. GUI thread only; the request itself runs in the background.
class StudioKeyboardLease : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        granted,          // the daemon lends the keyboard while the lease is open
        releasedForGood,  // a daemon that predates leases let the keyboard go for good
        noDaemon,         // nobody of ours answered
    };

    explicit StudioKeyboardLease(QString socketPath, QObject* parent = nullptr);
    ~StudioKeyboardLease() override;

    // Asks the daemon; `done` gets the outcome later on this thread, unless end() or
    // another take() came first. A lease already held is ended first.
    void take(std::function<void(Outcome)> done);
    // Closes the lease, or drops the answer still to come.
    void end();

    bool isHeld() const { return m_descriptor >= 0; }
    bool isPending() const { return m_pending; }

signals:
    // The daemon closed a held lease (it quit, or was told to hold the keyboard again).
    void lost();

private:
    void adopt(int descriptor);
    void closeHeld();
    void onReadable();

    QString m_socketPath;
    int m_descriptor = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    quint64 m_generation = 0;
    bool m_pending = false;
};
