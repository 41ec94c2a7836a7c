#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class AgentKeyboardLink;
class DaemonClientConnection;
class QSocketNotifier;
class Scheduler;
class ScopedTimer;

// The daemon's side of handing the keyboard to the application. A release is
// either for good (until the application asks the daemon to hold the keyboard
// again) or a lease: it lasts while the connection that asked for it stays open,
// and the daemon holds the keyboard again as soon as the last lease's connection
// closes or is half-closed, however the application ended. The latest request
// decides: a release for good outlasts the leases open at that moment, a lease
// ends a release for good, and holding ends every lease (their connections are
// closed). Anything a lease's client sends is read and dropped. Main thread only.
class DaemonKeyboardHandOver : public QObject {
    Q_OBJECT
public:
    using Log = std::function<void(const QString&)>;

    DaemonKeyboardHandOver(AgentKeyboardLink& link, Log log, QObject* parent = nullptr);
    ~DaemonKeyboardHandOver() override;

    // At start, while a copy of the application uses the keyboard: nothing connects
    // until it asks for a lease (or a release, or a hold), or `studioUsesKeyboard`,
    // asked every kStudioWatchPeriod, says it is done with it.
    void waitForStudio(Scheduler& scheduler, std::function<bool()> studioUsesKeyboard);
    static constexpr std::chrono::milliseconds kStudioWatchPeriod{1000};

    void releaseForGood();
    // The connection stays open after its reply, and the lease with it.
    void releaseWhileOpen(const std::shared_ptr<DaemonClientConnection>& connection);
    void hold();

    bool isReleased() const;
    std::size_t openLeases() const { return m_leases.size(); }

private:
    struct Lease {
        std::shared_ptr<DaemonClientConnection> connection;
        std::unique_ptr<QSocketNotifier> notifier;
    };

    // Reads what is there; true when the client has closed its side.
    static bool drainUntilClosed(int fd);
    void onReadable(QSocketNotifier* notifier);

    void watchStudio();
    void stopWaitingForStudio();

    AgentKeyboardLink& m_link;
    Log m_log;
    std::vector<Lease> m_leases;
    bool m_releasedForGood = false;
    bool m_waitingForStudio = false;
    std::function<bool()> m_studioUsesKeyboard;
    std::unique_ptr<ScopedTimer> m_studioWatch;
};
