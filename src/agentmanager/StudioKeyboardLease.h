#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QSocketNotifier;
class Scheduler;

// The application's lease on the keyboard from the daemon: one open connection to
// the daemon's socket, on which the daemon was asked to let the keyboard go. The
// daemon holds the keyboard again as soon as that connection closes, which the
// system does however the application ends; end() closes it on purpose. The
// descriptor is close-on-exec, so no program the application starts keeps a lease
// alive. GUI thread only; nothing blocks it (the request is sent without waiting
// and its answer read as it comes).
class StudioKeyboardLease : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        granted,          // the daemon lends the keyboard while the lease is open
        releasedForGood,  // a daemon that predates leases let the keyboard go for good
        noDaemon,         // nobody of ours answered (or one refused)
        timedOut,         // no answer within kAnswerDeadline; one may still come
    };
    // A daemon that has not answered by then is told of (timedOut); the request
    // stays open, and an answer that comes later is handed on as any other.
    static constexpr std::chrono::milliseconds kAnswerDeadline{3000};

    StudioKeyboardLease(QString socketPath, Scheduler& scheduler, QObject* parent = nullptr);
    ~StudioKeyboardLease() override;

    // Asks the daemon; `done` gets the outcome later on this thread, unless end() or
    // another take() came first: timedOut at the deadline, then the answer if one
    // comes. A lease already held, or a request still open, is ended first.
    void take(std::function<void(Outcome)> done);
    // Closes the lease, or lets the answer still to come go.
    void end();

    bool isHeld() const { return m_descriptor >= 0; }
    bool isPending() const { return m_pending; }

signals:
    // The daemon closed a held lease (it quit, or was told to hold the keyboard again).
    void lost();

private:
    void adopt(int descriptor);
    void closeHeld();
    void dropRequest();
    void onHeldReadable();
    void onAnswerReadable();
    void answer(Outcome outcome);

    QString m_socketPath;
    Scheduler& m_scheduler;
    int m_descriptor = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // The request on its way: its connection, what came of the answer so far, and
    // who learns the outcome.
    int m_request = -1;
    std::unique_ptr<QSocketNotifier> m_requestNotifier;
    QByteArray m_answer;
    std::function<void(Outcome)> m_done;
    quint64 m_generation = 0;
    bool m_pending = false;
};
