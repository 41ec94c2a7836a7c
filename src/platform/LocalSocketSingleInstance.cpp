/*
 * Keeps one running copy per socket path. claim() connects to the path and sends its own
 * executable path as one line; the answer, or the lack of one, decides the outcome. Unless the
 * other copy was activated, listenWhenFree() then takes the socket over, and serve() answers later
 * newcomers the same way. The work runs from signals and timers on the event loop, apart from a
 * short blocking probe.
 */
#include "platform/LocalSocketSingleInstance.h"

#include "foundation/Paths.h"
#include "foundation/Scheduler.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>

using namespace std::chrono_literals;

namespace {
// Nobody answering within kAnswerTimeout means nobody runs. A running copy of our
// own user that accepted the connection answers from its GUI thread, which may be
// busy for seconds while it is still starting (its window loads right after it
// claimed the instance): a newcomer that gave up on it sooner than kBusyAnswerTimeout
// would start a second running copy.
constexpr auto kAnswerTimeout = 2000ms;
// Counted from the start of the attempt: ask() first waits 2 s, then the remaining 58 s.
constexpr auto kBusyAnswerTimeout = 60s;
constexpr auto kRetryPause = 100ms;
// With a 100 ms pause after each attempt this allows at least 8 s, which leaves room above those 5
// s.
constexpr int kListenAttempts = 80;  // the replaced copy may take its two-phase quit (5 s at most)
}  // namespace

LocalSocketSingleInstance::LocalSocketSingleInstance(Scheduler& scheduler, QString socketPath, QObject* parent)
    : SingleInstance(parent), m_scheduler(scheduler), m_socketPath(std::move(socketPath))
{
}

LocalSocketSingleInstance::~LocalSocketSingleInstance()
{
    if (m_server)
        m_server->close();
}

// DISPLAY wins over WAYLAND_DISPLAY. Characters such as ':' and '/' become '_', so the display
// cannot add a folder level: ":0" with uid 1000 and no XDG_RUNTIME_DIR ends in
// "lab.morvu.qivletconfig-1000-display_0.instance".
QString LocalSocketSingleInstance::defaultSocketPath()
{
    const bool shared = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR");
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("WAYLAND_DISPLAY");
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]")), QStringLiteral("_"));
    return Paths::runtimeDir() + QStringLiteral("/lab.morvu.qivletconfig")
           + (shared ? QStringLiteral("-%1").arg(::getuid()) : QString())
           + (display.isEmpty() ? QString() : QStringLiteral("-display") + display) + QStringLiteral(".instance");
}

// Asks the kernel who is at the other end; a failed query counts as a foreign user.
bool LocalSocketSingleInstance::peerIsOwnUser(const QLocalSocket& socket)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
}

void LocalSocketSingleInstance::claim(const QString& ownExecutablePath, Completion completion)
{
    m_ownPath = ownExecutablePath;
    ask(std::move(completion));
}

void LocalSocketSingleInstance::ask(Completion completion)
{
    auto* socket = new QLocalSocket(this);
    // Both flags are shared because the callbacks outlive this call. The first callback to set
    // `done` decides the outcome; later errors and timeouts then do nothing.
    auto done = std::make_shared<bool>(false);
    auto connected = std::make_shared<bool>(false);
    auto finish = [this, socket, done, completion](std::optional<Outcome> answered) {
        if (*done)
            return;
        *done = true;
        socket->abort();
        socket->deleteLater();
        // Nobody (or nobody sane) answered: we are the instance.
        listenWhenFree(0, completion, answered.value_or(Outcome::Primary));
    };
    connect(socket, &QLocalSocket::connected, this, [this, socket, finish, connected] {
        if (!peerIsOwnUser(*socket)) {
            finish(std::nullopt);
            return;
        }
        *connected = true;
        socket->write(m_ownPath.toUtf8() + '\n');
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, finish, done, completion] {
        if (!socket->canReadLine())
            return;
        const QByteArray answer = socket->readLine().trimmed();
        // The other side hangs up after answering, which can raise an error signal; setting `done`
        // first keeps that from ending in a second outcome.
        if (answer == "activated") {
            *done = true;
            socket->deleteLater();
            completion(Outcome::ActivatedOther);
        } else {
            // Any other line counts as a replacement, not just "terminating".
            finish(Outcome::ReplacedOther);
        }
    });
    connect(socket, &QLocalSocket::errorOccurred, this, [finish] { finish(std::nullopt); });
    m_scheduler.singleShot(kAnswerTimeout, [scheduler = &m_scheduler, finish, connected] {
        if (!*connected) {
            finish(std::nullopt);
            return;
        }
        scheduler->singleShot(kBusyAnswerTimeout - kAnswerTimeout, [finish] { finish(std::nullopt); });
    });
    // Comes after the handlers are connected, since a local connection can succeed or fail inside
    // this very call.
    socket->connectToServer(m_socketPath);
}

// Retries while a copy of the same user accepts connections; once the attempts are used up it
// takes the path regardless. The probe sends no line, so the other copy gives it no answer.
void LocalSocketSingleInstance::listenWhenFree(int attempt, Completion completion, Outcome outcome)
{
    // A replaced copy still holds the socket until it has quit; wait for it.
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    const bool someoneListens = probe.waitForConnected(100) && peerIsOwnUser(probe);
    probe.abort();
    if (someoneListens && attempt < kListenAttempts) {
        // The timer may fire after this object is gone.
        QPointer<LocalSocketSingleInstance> self(this);
        m_scheduler.singleShot(kRetryPause, [self, attempt, completion, outcome] {
            if (self)
                self->listenWhenFree(attempt + 1, completion, outcome);
        });
        return;
    }
    // A socket file left behind by a copy that crashed would make listen() fail.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath))
        qWarning("single instance: cannot listen on %s: %s", qPrintable(m_socketPath), qPrintable(m_server->errorString()));
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
    completion(outcome);
}

void LocalSocketSingleInstance::serve(QLocalSocket* socket)
{
    // Connected ahead of the user check so that the abort() below frees the socket too.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsOwnUser(*socket)) {
        socket->abort();
        return;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine())
            return;
        const QString path = QString::fromUtf8(socket->readLine().trimmed());
        const bool samePath = path == m_ownPath;
        socket->write(samePath ? "activated\n" : "terminating\n");
        // The answer goes out before the signals are emitted, because a handler may start quitting
        // the program.
        socket->flush();
        socket->disconnectFromServer();
        if (samePath)
            emit activationRequested();
        else
            emit terminationRequested(path);
    });
}
