#pragma once

#include "agent/DaemonClientConnection.h"
#include "agent/DaemonHandOverQueue.h"
#include "agent/DaemonRequest.h"

#include <QObject>
#include <QString>

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

// The daemon's Unix-domain socket. The listener file is created 0600 and every
// peer must run as our own user (SO_PEERCRED). One background thread at lowered
// priority accepts connections and reads each one once (at most 1,024 bytes)
// when it becomes readable. A connection that has sent nothing is closed after
// the idle limit, or sooner, oldest first, when the table of such connections is
// full, so clients that never speak (however many) cannot keep one that does from
// being accepted and answered at once. A connection that has spoken is no longer
// the socket thread's (a lease of the keyboard among them) and is never dropped
// for silence. Parsed requests are
// handed to the thread the server lives on (the main thread) in the order they
// were read. A command whose reply does not depend on any state (see
// setImmediateReply) is answered on the spot, before it is parsed, and handed
// over all the same: the client never waits for the main thread's turn, and
// such requests reach the main thread in batches (DaemonHandOverQueue), where
// they are parsed one after another. A request that names a tool comes from a
// hook: the process that ran it (ToolProcess::behind the peer) is found before
// the reply, while the hook and the shell that ran it are still there, and goes
// with the request.
class DaemonSocketServer : public QObject {
    Q_OBJECT
public:
    // What lies at the socket path before we listen.
    enum class Occupant {
        None,
        OurListener,         // a daemon of ours answers there
        ForeignListener,     // a listener of another user answers there
        StaleSocket,         // our socket file nobody listens on: replaced
        ForeignSocket,       // another user's socket file: never touched
        OtherFile,           // not a socket: left alone, the bind then fails
    };
    struct Probe {
        Occupant occupant = Occupant::None;
        uid_t owner = 0;  // user of the listener or of the file
    };

    struct Options {
        std::chrono::milliseconds idleLimit{1000};
        // Silent connections kept at most (fewer when descriptors are short).
        int maxIdleConnections = 1024;
        // How long an answered request may wait to reach the main thread with the
        // ones after it.
        std::chrono::microseconds handOverDelay{2000};
        // Requests the main thread has not taken yet beyond which new clients wait
        // in the backlog, so a client faster than the main thread (and the
        // keyboard behind it) cannot pile them up without end, nor leave the
        // keyboard and the live-state file far behind what was answered.
        int maxHandedOver = 1024;
    };

    // The connection to answer, or none when the request was answered on the spot.
    using CommandHandler = std::function<void(const DaemonRequest&, std::shared_ptr<DaemonClientConnection>)>;
    using LightStateHandler = std::function<void(quint8)>;
    using LogHandler = std::function<void(const QString&)>;
    // Runs on the socket thread with the request as read: the reply line of a
    // command that needs no state, else nothing. Must not touch anything the
    // main thread changes.
    using ImmediateReply = std::function<std::optional<QByteArray>(QByteArrayView)>;

    DaemonSocketServer(QString path, Options options, QObject* parent = nullptr);
    explicit DaemonSocketServer(QString path, QObject* parent = nullptr) : DaemonSocketServer(std::move(path), Options{}, parent) {}
    ~DaemonSocketServer() override;

    static Probe probe(const QString& path);
    // Longest socket path the address structure holds.
    static qsizetype maxPathBytes();
    // What lies at `path` that is no socket, in the words of the daemon's log
    // ("普通文件", "文件夹", "符号链接", "其他文件").
    static QString otherFileKind(const QString& path);

    // Removes a stale socket of ours, creates, binds (mode 0600) and listens.
    // On failure returns false with the message to log.
    bool listen(QString* error);
    // Before start(): commands answered on the socket thread.
    void setImmediateReply(ImmediateReply immediateReply) { m_immediateReply = std::move(immediateReply); }
    // Starts the accept loop; handlers run on the server's thread.
    void start(CommandHandler onCommand, LightStateHandler onLightState, LogHandler onLog);

    QString path() const { return m_path; }

private:
    using SteadyClock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kCatchUpCheck{1};

    void loop();
    // Reads the one request of an accepted connection and passes it on; false
    // when nothing has arrived yet (the connection then stays ours).
    bool serve(int fd, SteadyClock::time_point now);

    QString m_path;
    Options m_options;
    int m_listenFd = -1;
    int m_wakeFd = -1;   // eventfd: wakes the loop to stop
    int m_epollFd = -1;  // what the loop waits on
    dev_t m_socketDev = 0;
    ino_t m_socketIno = 0;
    CommandHandler m_onCommand;
    LightStateHandler m_onLightState;
    LogHandler m_onLog;
    ImmediateReply m_immediateReply;
    DaemonHandOverQueue m_handOver;
    std::thread m_thread;
};
