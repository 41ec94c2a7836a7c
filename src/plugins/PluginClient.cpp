/*
 * Runs one plug-in process and exchanges JSON-RPC messages with it, one per line. Requests go to
 * its standard input; lines from its output are matched to pending calls by id or handed to
 * registered handlers. A client launches one process: start() comes first, and the different ends
 * of a run meet in handleProcessTermination(), which fails the pending calls. A stop escalates by
 * timer from closing the input to SIGTERM to a kill. Completions and handlers may destroy the
 * client, so code that continues after them checks a QPointer first.
 */
#include "plugins/PluginClient.h"

#include "plugins/JSONRPCRequest.h"
#include "plugins/JSONRPCResponse.h"
#include "plugins/OutboundResponse.h"
#include "plugins/PluginInitializeParams.h"
#include "plugins/PluginProcessTable.h"
#include "plugins/PluginReaperProtocol.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <exception>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Separates the steps of a stop, and is the longest shutDown() blocks waiting for the killed
// process.
constexpr std::chrono::milliseconds kEscalationWait{1000};
// In seconds, unlike its neighbours: the time between closing the input and SIGTERM for a plug-in
// that closed its output.
constexpr double kOrphanGracePeriod = 2.0;
// If the exit is noticed within this time, the end is reported with its exit code instead of
// without one.
constexpr std::chrono::milliseconds kExitAfterOutputEnd{100};
// Reads of the plug-in's output in one turn of the event loop, so that a
// plug-in that writes without pause cannot hold the host's thread.
constexpr int kReadsPerTurn = 16;
// The variable that marks every process of one run.
constexpr const char kRunMarkVariable[] = "QIVLET_PLUGIN_RUN";
// Longest unreadable line the log shows whole.
constexpr qsizetype kShownLineBytes = 256;

// Shared by all clients of the host process; a function-local static is built at first use,
// whatever the order of static initialisation.
std::optional<QString>& reaperOverride()
{
    static std::optional<QString> path;
    return path;
}

// A line as the log shows it: cut at a character boundary when long.
QByteArray shown(const QByteArray& line)
{
    if (line.size() <= kShownLineBytes)
        return line;
    qsizetype cut = kShownLineBytes;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character fills bytes
    // 255 and 256, line[256] is such a byte, cut moves back to 255 and the character is dropped
    // whole.
    while (cut > 0 && (uchar(line[cut]) & 0xC0) == 0x80)
        --cut;
    return line.left(cut) + "\xE2\x80\xA6 (" + QByteArray::number(line.size()) + " bytes)";
}

// The file a program name starts, as QProcess would find it: searched in PATH
// when it names no folder, else relative to the child's working folder.
std::optional<QString> resolveProgram(const QString& program, const std::optional<QString>& workingDirectory, QString* error)
{
    QString path = program;
    if (!program.contains(QLatin1Char('/'))) {
        // A failed search leaves no errno to rely on, so ENOENT is named by hand to give the text
        // a failed execve would.
        path = QStandardPaths::findExecutable(program);
        if (path.isEmpty()) {
            *error = QStringLiteral("execve: ") + QString::fromLocal8Bit(std::strerror(ENOENT));
            return std::nullopt;
        }
    } else if (QFileInfo(program).isRelative() && workingDirectory) {
        path = QDir(*workingDirectory).absoluteFilePath(program);
    }
    const QByteArray encoded = QFile::encodeName(path);
    if (::access(encoded.constData(), X_OK) != 0) {
        *error = QStringLiteral("execve: ") + QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    // A folder that may be searched passes the X_OK test above but cannot be executed.
    if (QFileInfo(path).isDir()) {
        *error = QStringLiteral("execve: ") + QString::fromLocal8Bit(std::strerror(EACCES));
        return std::nullopt;
    }
    return path;
}

// The host's standard error, unbuffered, whole chunks.
void writeStandardError(QByteArrayView bytes)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    // write() may take just part of the data, so the loop goes on with the rest. On an error other
    // than EINTR the rest is dropped: there is no better place to report it.
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        left -= n;
    }
}

// Any value turns the echo on, an empty one included.
bool debugEcho()
{
    return qEnvironmentVariableIsSet("QIVLET_PLUGIN_DEBUG");
}

// A write to a pipe whose reader is gone must fail with EPIPE, not end the host.
void ignoreBrokenPipes()
{
    struct sigaction current = {};
    // Replaced only while the default action stands, so a handler the application installed itself
    // is kept.
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, nullptr);
    }
}

std::chrono::milliseconds toMilliseconds(double seconds)
{
    // The cap keeps the conversion to qint64 in range, even for infinity. Rounding up keeps a
    // short wait from becoming none: 0.0004 s is 0.4 ms and gives 1 ms.
    constexpr double limit = 1e15;
    return std::chrono::milliseconds(qint64(std::ceil(std::min(seconds * 1000.0, limit))));
}

}  // namespace

PluginClient::PluginClient(QString executable, QStringList arguments, std::optional<Environment> environment,
                           std::optional<QString> workingDirectory, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_executable(std::move(executable))
    , m_arguments(std::move(arguments))
    , m_name(QFileInfo(m_executable).fileName())
    , m_environment(std::move(environment))
    , m_workingDirectory(std::move(workingDirectory))
    , m_scheduler(scheduler)
    , m_process(new QProcess(this))
    , m_replyChannel(std::make_shared<PluginRequestReply::Channel>())
{
    // Replies are built on this shared channel rather than on the client; shutDown() clears the
    // pointer under the mutex, so a reply that comes later finds no client.
    m_replyChannel->client = this;
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    connect(m_process, &QProcess::readyReadStandardError, this, &PluginClient::readStandardError);
    // Start failures also raise this signal but are left alone, since start() returns them itself.
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::WriteError)
            m_inputClosed = true;  // the plug-in closed its input (EPIPE)
    });
    connect(m_process, &QProcess::finished, this, &PluginClient::handleProcessFinished);
}

PluginClient::~PluginClient()
{
    shutDown();
}

// The process is ended at once, but the object lives on until the event loop deletes it, so code
// of the client further up the stack can still return.
void PluginClient::releaseLater(PluginClient* client)
{
    client->shutDown();
    client->deleteLater();
}

// Ends the run silently: pending completions and stop waiters are destroyed without being called.
void PluginClient::abandon()
{
    shutDown();
    // Destroyed at the end of this call, while the client still stands.
    const auto pending = std::exchange(m_pending, {});
    const auto waiters = std::exchange(m_stopWaiters, {});
    m_stopping = false;
}

// Takes effect once, whether reached from releaseLater(), abandon() or the destructor. Timers and
// signals are cut off before the process is killed, so that the wait below cannot run
// handleProcessFinished() and call back into a client that is going away.
void PluginClient::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    {
        std::lock_guard lock(m_replyChannel->mutex);
        m_replyChannel->client = nullptr;
    }
    for (auto& [id, pending] : m_pending)
        m_scheduler.cancel(pending.timer);
    m_scheduler.cancel(m_stopTimer);
    m_scheduler.cancel(m_outputEndTimer);
    // Zero stands for "no timer", and cancel() is called with it elsewhere too.
    m_stopTimer = 0;
    m_outputEndTimer = 0;
    closeOutput();
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        kill();
        // The process object is still needed to collect the exit of its child; the group is dealt
        // with afterwards.
        m_process->waitForFinished(int(kEscalationWait.count()));
    }
    endProcessGroup();
}

// A negative pid addresses a whole process group; the child made itself its leader, so its pid is
// the group's id. Without the guard, an id of 0 would send the signal to the host's own group.
void PluginClient::signalProcessGroup(int signal)
{
    if (m_processGroup > 0)
        ::kill(-pid_t(m_processGroup), signal);
}

// The order counts: endWhatTheRunLeft() needs the group id, which is then cleared so that a later
// signal cannot hit a group that has come to reuse the number.
void PluginClient::endProcessGroup()
{
    signalProcessGroup(SIGKILL);
    endWhatTheRunLeft();
    m_processGroup = 0;
}

// The reaper has ended what the plug-in started, unless it could not: killed, or
// there is none. What still belongs to the run is found in /proc and ended.
void PluginClient::endWhatTheRunLeft()
{
    if (m_processGroup <= 0 || m_runMark.empty())
        return;
    const PluginProcessTable::Run run{m_runMark, pid_t(m_processGroup), m_runStartTime};
    std::vector<pid_t> ended;
    std::string names;
    // What one of them started before it died is there in the next look.
    for (int round = 0; round < 100; ++round) {
        std::vector<pid_t> left = PluginProcessTable::processesOf(run, ::getpid());
        // A killed process can stay listed until it is reaped. Leaving out those already signalled
        // ends the loop once a look finds nothing new, and the 100 rounds bound it against
        // processes that keep starting others.
        std::erase_if(left, [&](pid_t pid) { return std::find(ended.begin(), ended.end(), pid) != ended.end(); });
        if (left.empty())
            break;
        // Described before the signal goes out, while the processes are still there to be looked
        // up.
        names += (names.empty() ? "" : ", ") + PluginProcessTable::describe(left);
        for (const pid_t pid : left)
            ::kill(pid, SIGKILL);
        ended.insert(ended.end(), left.begin(), left.end());
    }
    if (!ended.empty())
        writeStandardError("[PluginClient] " + m_name.toUtf8() + ": ending " + QByteArray::number(qsizetype(ended.size()))
                           + (ended.size() == 1 ? " process" : " processes") + " it left running: " + QByteArray::fromStdString(names)
                           + '\n');
}

// With a live reaper, the signal goes to its pid alone; otherwise the whole group gets SIGKILL.
// The state test keeps the signal from a pid whose process has already been collected.
void PluginClient::kill()
{
    // The reaper ends the plug-in and all it started; a SIGKILL would end the
    // reaper first and leave what detached to run on.
    if (m_underReaper && m_processGroup > 0 && m_process->state() != QProcess::NotRunning)
        ::kill(pid_t(m_processGroup), PluginReaperProtocol::endAllSignal);
    else
        signalProcessGroup(SIGKILL);
}

QString PluginClient::reaperProgram()
{
    // Taken as it stands, without the check for an executable file made below.
    if (reaperOverride())
        return *reaperOverride();
    // applicationDirPath() needs an application object.
    if (!QCoreApplication::instance())
        return {};
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(PluginReaperProtocol::program);
    if (QFileInfo(path).isExecutable())
        return path;
    // A static is initialised once, so the message appears once in the host's life however many
    // plug-ins start.
    static const bool told = [&] {
        writeStandardError("[PluginClient] " + QFile::encodeName(path)
                           + " is missing; plug-ins run without it, and what they detach may outlive them\n");
        return true;
    }();
    Q_UNUSED(told);
    return {};
}

// Looked up at each start(), so a change leaves runs already under way as they are.
void PluginClient::setReaperProgram(std::optional<QString> path)
{
    reaperOverride() = std::move(path);
}

// A process that is still starting counts as running too.
bool PluginClient::isProcessRunning() const
{
    return m_process->state() != QProcess::NotRunning;
}

// Under the reaper this is the reaper's id, because that is the program QProcess started. Without
// a process it is 0.
qint64 PluginClient::processId() const
{
    return m_process->processId();
}

// Blocks until the program has started or failed to. Called again during a run it succeeds without
// doing anything; after a run it fails, because m_launched stays set. A failed start leaves both
// flags clear, so it may be tried again.
bool PluginClient::start(QString* error)
{
    if (m_started)
        return true;
    if (m_launched) {
        if (error)
            *error = QStringLiteral("the plug-in process has already run; a new run takes a new client");
        return false;
    }
    ignoreBrokenPipes();
    const QString reaper = reaperProgram();
    if (reaper.isEmpty()) {
        m_process->setProgram(m_executable);
        m_process->setArguments(m_arguments);
    } else {
        // What cannot be run fails the start here, as it would without the reaper.
        QString unrunnable;
        const std::optional<QString> program = resolveProgram(m_executable, m_workingDirectory, &unrunnable);
        if (!program) {
            if (error)
                *error = unrunnable;
            return false;
        }
        m_process->setProgram(reaper);
        // What follows "--" is the plug-in's own command line, with the program as the path
        // resolved above.
        m_process->setArguments(QStringList{QStringLiteral("--host"), QString::number(::getpid()), QStringLiteral("--name"), m_name,
                                            QStringLiteral("--"), *program}
                                + m_arguments);
    }
    m_underReaper = !reaper.isEmpty();
    // A given environment replaces the host's entirely: PATH, for one, is missing unless the
    // caller supplied it.
    QProcessEnvironment environment = m_environment ? QProcessEnvironment() : QProcessEnvironment::systemEnvironment();
    if (m_environment) {
        for (auto it = m_environment->cbegin(); it != m_environment->cend(); ++it)
            environment.insert(it.key(), it.value());
    }
    // Inherited by everything the run starts, whatever session or group it goes to.
    const QString mark = QString::number(QRandomGenerator::system()->generate64(), 16)
                         + QString::number(QRandomGenerator::system()->generate64(), 16);
    // Inserted last, so a variable of the same name in the given environment cannot displace the
    // mark.
    environment.insert(QLatin1String(kRunMarkVariable), mark);
    m_process->setProcessEnvironment(environment);
    if (m_workingDirectory)
        m_process->setWorkingDirectory(*m_workingDirectory);
    // The plug-in's output comes through a pipe of our own, so that its end is
    // seen even while the process runs.
    int output[2];
    // Close-on-exec keeps both ends out of other programs the host starts, which could otherwise
    // hold the pipe open. The copy that dup2() makes in the child does not carry the flag and
    // survives the exec.
    if (::pipe2(output, O_CLOEXEC) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // QProcess gets nothing to read on its own; the child then puts the pipe in place of the null
    // device.
    m_process->setStandardOutputFile(QProcess::nullDevice());
    // Taken before the fork, for the child to compare with its parent's id.
    const pid_t host = ::getpid();
    const int outputWriter = output[1];
    // The new group is what signalProcessGroup() aims at. SIGPIPE goes back to its default because
    // an ignored signal stays ignored across exec, and ignoreBrokenPipes() may have made the host
    // ignore it.
    m_process->setChildProcessModifier([host, outputWriter] {
        // Runs in the child between fork and exec: only async-signal-safe calls.
        if (::setpgid(0, 0) != 0)
            ::_exit(127);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != host)
            ::_exit(127);  // the host died before the line above took effect
        if (::dup2(outputWriter, STDOUT_FILENO) < 0)
            ::_exit(127);
        ::signal(SIGPIPE, SIG_DFL);
    });
    m_process->start(QIODevice::ReadWrite);
    // Once the child has its copy, the host must close its own writing end: while that is open,
    // read() would not report the end of the output.
    const bool launched = m_process->waitForStarted(-1);
    ::close(output[1]);
    if (!launched) {
        ::close(output[0]);
        if (error)
            *error = m_process->errorString();
        return false;
    }
    m_processGroup = m_process->processId();
    m_runMark = std::string(kRunMarkVariable) + '=' + mark.toStdString();
    const std::optional<PluginProcessTable::Process> started = PluginProcessTable::read(pid_t(m_processGroup));
    // Zero when the process could not be read from the table.
    m_runStartTime = started ? started->startTime : 0;
    // The descriptor is made non-blocking because readStandardOutput() reads until nothing is
    // left; a blocking read would hold the thread there.
    m_outputFd = output[0];
    ::fcntl(m_outputFd, F_SETFL, ::fcntl(m_outputFd, F_GETFL) | O_NONBLOCK);
    m_outputNotifier = new QSocketNotifier(qintptr(m_outputFd), QSocketNotifier::Read, this);
    connect(m_outputNotifier, &QSocketNotifier::activated, this, &PluginClient::readStandardOutput);
    m_launched = true;
    m_started = true;
    // Fixed for the run: a handler set later does not affect a process already started.
    m_stderrAtStart = m_onStderr;
    return true;
}

// A request without escalation: no timer follows, and an exit is noticed in
// handleProcessFinished().
void PluginClient::terminate()
{
    if (m_started)
        signalProcessGroup(SIGTERM);
}

// A method has one handler; a later one replaces it, even while the earlier is running.
void PluginClient::setRequestHandler(const QString& method, RequestHandler handler)
{
    m_requestHandlers[method] = std::move(handler);
}

void PluginClient::setNotificationHandler(const QString& method, NotificationHandler handler)
{
    m_notificationHandlers[method] = std::move(handler);
}

// --- calls and notifications -------------------------------------------------

qint64 PluginClient::call(const QString& method, std::optional<JSONValue> params, std::optional<double> timeout,
                          CallCompletion completion)
{
    // A call that cannot be sent completes before this method returns, and gives 0 instead of an
    // id.
    if (!m_started || !isProcessRunning()) {
        completion(PluginCallError(PluginClientError::notRunning()));
        return 0;
    }
    const qint64 id = m_nextID++;
    // Registered before the write so that a failed write ends through failPending() like other
    // failures.
    m_pending.emplace(id, Pending{std::move(completion), 0});
    if (auto failure = sendFramed(JSONRPCRequest{method, std::move(params), JSONRPCID(id)})) {
        // The completion may destroy the client, so no member is touched after it.
        failPending(id, std::move(*failure));
        return 0;
    }
    // A time-out of zero or less arms no timer, and the call waits until it is answered, cancelled
    // or the run ends.
    armTimeout(id, timeout.value_or(m_defaultCallTimeout));
    return id;
}

void PluginClient::initialize(const HostAppInfo& host, const QStringList& hostMethods, double timeout,
                              InitializeCompletion done)
{
    const QJsonObject params = PluginInitializeParams{host, hostMethods}.toJson();
    call(QStringLiteral("plugin/initialize"), JSONValue::fromQJson(params), timeout, [done](PluginCallResult result) {
        if (!result.ok()) {
            done(std::nullopt, result.error().description());
            return;
        }
        QString error;
        std::optional<PluginInitializeResult> decoded;
        // Two steps can fail here, the way back to Qt JSON and the decoding; both put their reason
        // in the same error.
        if (const std::optional<QJsonValue> node = result.value().toQJson(&error))
            decoded = PluginInitializeResult::fromJson(*node, &error);
        // The caller gets either a decoded result with empty text, or no result with the reason.
        done(decoded, decoded ? QString() : QStringLiteral("Invalid initialize result: ") + error);
    });
}

void PluginClient::shutdown(double timeout, std::function<void()> done)
{
    // The exit notification follows whatever the outcome, a time-out included, and its own failure
    // is ignored. Ending the process is left to stop().
    call(QStringLiteral("plugin/shutdown"), std::nullopt, timeout, [this, done](PluginCallResult) {
        (void)notify(QStringLiteral("plugin/exit"));
        if (done)
            done();
    });
}

// Settled on the host's side alone: the plug-in is not told, and a late answer finds no pending
// call in dispatch(). An id that is unknown or already settled has no effect.
void PluginClient::cancel(qint64 id)
{
    failPending(id, PluginCallError::Cancelled{});
}

std::optional<PluginCallError> PluginClient::notify(const QString& method, std::optional<JSONValue> params)
{
    if (!m_started || !isProcessRunning())
        return PluginCallError(PluginClientError::notRunning());
    return sendFramed(JSONRPCRequest{method, std::move(params), std::nullopt});
}

std::optional<PluginCallError> PluginClient::sendFramed(const JSONRPCRequest& request)
{
    QString error;
    auto frame = request.serialize(&error);
    if (!frame)
        return PluginCallError(PluginCallError::WriteFailure{error});
    // The line feed ends the frame. Compact JSON holds none of its own, since those inside strings
    // are escaped.
    frame->append('\n');
    if (debugEcho()) {
        writeStandardError("[client\xE2\x86\x92plugin] ");
        writeStandardError(*frame);
    }
    if (auto failure = writeFrame(std::move(*frame)))
        return PluginCallError(PluginCallError::WriteFailure{*failure});
    return std::nullopt;
}

std::optional<QString> PluginClient::writeFrame(QByteArray frame)
{
    if (m_process->state() != QProcess::Running)
        return QStringLiteral("the plug-in process is not running");
    if (m_inputClosed)
        return QStringLiteral("the plug-in's input is closed");
    // What QProcess still holds because the pipe has not taken it: it grows when the plug-in stops
    // reading.
    const qint64 waiting = m_process->bytesToWrite();
    // A single frame above the limit still goes out when nothing waits. With a limit of 100 bytes,
    // a frame of 150 passes on an empty queue, while one of 50 is refused behind 60 waiting.
    if (waiting > 0 && waiting + frame.size() > m_maximumOutboundBytes) {
        if (!m_unresponsiveQueued) {
            m_unresponsiveQueued = true;
            // Queued because the stop fails all pending calls and may destroy the client, while
            // the sender up the stack still uses it. The flag keeps a burst of refused frames to
            // one such call.
            QMetaObject::invokeMethod(this, &PluginClient::handleUnresponsive, Qt::QueuedConnection);
        }
        return QStringLiteral("the plug-in is not reading its input");
    }
    if (m_process->write(frame) != frame.size())
        return m_process->errorString();
    return std::nullopt;
}

void PluginClient::sendReply(const JSONRPCID& id, PluginRequestReply::Outcome outcome)
{
    if (auto* result = std::get_if<JSONValue>(&outcome)) {
        QString error;
        std::optional<QString> failure;
        if (auto frame = OutboundResponse::success(id, std::move(*result)).serialize(&error))
            failure = writeFrame(frame->append('\n'));
        else
            failure = error;
        // A result that cannot be serialised or written is answered with an error instead, so that
        // the plug-in is not left waiting if its input still works.
        if (failure)
            sendError(id, JSONRPCError{JSONRPCError::internalError, *failure, std::nullopt});
        return;
    }
    sendError(id, std::get<JSONRPCError>(outcome));
}

bool PluginClient::sendError(const JSONRPCID& id, const JSONRPCError& error)
{
    auto frame = OutboundResponse::failure(id, error).serialize();
    if (!frame)  // data that cannot be written: the error without it
        frame = OutboundResponse::failure(id, JSONRPCError{error.code, error.message, std::nullopt}).serialize();
    // writeFrame() returns the reason of a failure, so an empty optional means success.
    return frame && !writeFrame(frame->append('\n'));
}

// --- reading -------------------------------------------------------------------

void PluginClient::readStandardOutput()
{
    QPointer<PluginClient> self(this);
    // Sixteen reads of 64 KiB make at most 1 MiB a turn; the notifier fires again for what is
    // left.
    for (int reads = 0; m_outputFd >= 0 && reads < kReadsPerTurn; ++reads) {
        char chunk[65536];
        const ssize_t n = ::read(m_outputFd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return;  // nothing more for now
        if (n == 0) {
            // Closed first, since a pipe at its end stays readable and would fire the notifier
            // without pause.
            closeOutput();
            // An exit that follows at once is reported with its status instead.
            if (m_started)
                m_outputEndTimer = m_scheduler.singleShot(kExitAfterOutputEnd, [this] { handleOutputEnd(); });
            return;
        }
        // After the run has been counted as ended, output is still drained but thrown away.
        if (m_started) {
            appendStdout(QByteArray(chunk, n));
            if (!self)
                return;
        }
    }
}

void PluginClient::closeOutput()
{
    if (m_outputFd < 0)
        return;
    // The notifier goes before the descriptor is closed, or it would watch a number that may soon
    // belong to another file.
    delete m_outputNotifier;
    m_outputNotifier = nullptr;
    ::close(m_outputFd);
    m_outputFd = -1;
}

void PluginClient::readStandardError()
{
    const QByteArray chunk = m_process->readAllStandardError();
    if (chunk.isEmpty())
        return;
    if (!m_stderrAtStart) {
        writePluginLog(chunk);
        return;
    }
    // Each chunk is judged on its own: a character split between two chunks makes both invalid,
    // and they go to the log as raw bytes instead of to the handler.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(chunk);
    if (decoder.hasError()) {
        writePluginLog(chunk);
        return;
    }
    // The copy keeps the function alive if a call to it destroys the client.
    const StderrHandler handler = m_stderrAtStart;
    // Lines are not joined across chunks, so one that arrives in two reads reaches the handler as
    // two pieces.
    for (const QString& piece : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        handler(piece);
}

// Draws on the same budget as the plug-in's standard error.
void PluginClient::writeLogLine(const QByteArray& line)
{
    writePluginLog(line);
}

void PluginClient::writePluginLog(QByteArrayView bytes)
{
    // One reading of the clock serves both the budget and the report.
    const std::chrono::milliseconds now = m_scheduler.clock().monotonic();
    if (m_logBudget.take(bytes.size(), now))
        writeStandardError(bytes);
    if (const qint64 dropped = m_logBudget.dueReport(now))
        writeStandardError("[PluginClient] " + m_name.toUtf8() + ": dropped " + QByteArray::number(dropped)
                           + " bytes of its standard error and log lines (the log takes 256 KiB at once, then 4 KiB a second,"
                             " 16 MiB a run)\n");
    // stopFor() clears m_started, so a flood stops the run once, though more output may follow.
    if (m_logBudget.isFlooding() && m_started)
        stopFor(PluginClientError::logFlood(), "dropped " + QByteArray::number(m_logBudget.dropped())
                                                   + " bytes of its standard error and log lines, more than any log takes");
}

// Returns true when this output made the host stop the run; the client may then be gone, so
// callers must return without touching it. An empty line means that the bytes are counted but
// there is nothing to show.
bool PluginClient::noteUnreadable(qsizetype bytes, const QByteArray& line)
{
    const PluginUnreadableOutput::Verdict verdict = m_unreadable.note(bytes, m_scheduler.clock().monotonic(), !line.isEmpty());
    if (verdict.log)
        writeStandardError(line);
    if (verdict.lastLogged)
        writeStandardError("[PluginClient] " + m_name.toUtf8() + ": more output the host cannot read is counted, not logged\n");
    if (!verdict.stop)
        return false;
    stopFor(PluginClientError::unreadableOutput(), "sent " + QByteArray::number(m_unreadable.lines()) + " lines ("
                                                       + QByteArray::number(m_unreadable.bytes()) + " bytes) the host cannot read in "
                                                       + QByteArray::number(m_unreadable.span()) + " ms");
    return true;
}

void PluginClient::stopFor(const PluginClientError& cause, const QByteArray& why)
{
    m_endCause = cause;
    writeStandardError("[PluginClient] " + m_name.toUtf8() + ": " + why + "; stopping\n");
    QPointer<PluginClient> self(this);
    // Done ahead of handleProcessTermination(), which would give the calls the general "not
    // running" error instead of this cause.
    failAllPending(PluginCallError(cause));
    if (!self)
        return;
    // Counted as ended now; what it still writes is not read as messages.
    handleProcessTermination(std::nullopt);
    // No grace period: the input is closed and SIGTERM follows as soon as the timer fires.
    if (self && isProcessRunning() && !m_stopping)
        beginStop(0);
}

void PluginClient::appendStdout(const QByteArray& chunk)
{
    const PluginFrameBuffer::Lines split = m_frames.append(chunk);
    QPointer<PluginClient> self(this);
    for (const QByteArray& line : split.lines) {
        // Counted without being logged, since the bytes are not text; the lines after it are still
        // handled.
        if (!QByteArrayView(line).isValidUtf8()) {
            if (noteUnreadable(line.size(), {}))
                return;
            continue;
        }
        handleIncoming(line);
        // A handler may have destroyed the client or ended the run; the remaining lines are then
        // dropped.
        if (!self || !m_started)
            return;
    }
    // Complete lines of the same chunk are handled before the oversized one is dealt with.
    if (split.oversized)
        rejectOversizedFrame();
}

void PluginClient::handleIncoming(const QByteArray& raw)
{
    // Also takes off the carriage return of a line ended with CR LF.
    const QByteArray line = raw.trimmed();
    if (line.isEmpty())
        return;
    if (debugEcho())
        writeStandardError("[client\xE2\x86\x90plugin] " + line + '\n');

    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (document.isObject()) {
        const QJsonObject object = document.object();
        // A string "method" marks a request or notification and is tested first; other objects are
        // tried as a response.
        if (object.value(QLatin1String("method")).isString()) {
            dispatchInbound(object);
            return;
        }
        if (auto response = JSONRPCResponse::fromQJson(object)) {
            dispatch(*response);
            return;
        }
    }
    noteUnreadable(line.size(), "[PluginClient] unrecognized frame: " + shown(line) + '\n');
}

void PluginClient::dispatch(const JSONRPCResponse& response)
{
    if (!response.id || !response.id->asInt())
        return;  // string and null ids are never ours
    const auto it = m_pending.find(*response.id->asInt());
    // The answer to a call that has timed out or been cancelled ends here, unnoticed.
    if (it == m_pending.end())
        return;
    Pending pending = std::move(it->second);
    // Removed before the completion runs, because that may make new calls, which change the map,
    // or destroy the client.
    m_pending.erase(it);
    m_scheduler.cancel(pending.timer);
    // An error wins if both are present; with neither, the call succeeds with null.
    if (response.error)
        pending.completion(PluginCallError(*response.error));
    else
        pending.completion(response.result.value_or(JSONValue::null()));
}

void PluginClient::dispatchInbound(const QJsonObject& object)
{
    const QString method = object.value(QLatin1String("method")).toString();
    std::optional<JSONValue> params;
    if (object.contains(QLatin1String("params"))) {
        params = JSONValue::fromQJson(object.value(QLatin1String("params")));
        // Handlers see "params": null the same way as no params.
        if (params && params->isNull())
            params.reset();
    }

    // The key's presence decides, not its value: "id": null is a request and gets an answer.
    if (!object.contains(QLatin1String("id"))) {
        const auto it = m_notificationHandlers.find(method);
        if (it != m_notificationHandlers.end()) {
            const NotificationHandler handler = it->second;
            handler(std::move(params));
        }
        return;
    }

    const auto id = JSONRPCID::fromQJson(object.value(QLatin1String("id")));
    // An id such as 1.5 cannot be read, and a reply could not be addressed to it, so the request
    // is dropped.
    if (!id)
        return;
    const auto it = m_requestHandlers.find(method);
    if (it == m_requestHandlers.end()) {
        sendError(*id, JSONRPCError{JSONRPCError::methodNotFound, QStringLiteral("Method not found: ") + method, std::nullopt});
        return;
    }
    const RequestHandler handler = it->second;  // the handler may replace itself
    const PluginRequestReply reply(m_replyChannel, *id);
    // Exceptions must not travel on into Qt's event loop, so they become error replies.
    // JSONRPCError is no std::exception and needs its own clause: its code and data are sent as
    // thrown, while others give just their text.
    try {
        handler(std::move(params), reply);
    } catch (const JSONRPCError& error) {
        reply.fail(error);
    } catch (const std::exception& error) {
        reply.fail(QString::fromUtf8(error.what()));
    }
}

// --- time-outs and the end of a run -------------------------------------------------

void PluginClient::armTimeout(qint64 id, double seconds)
{
    // Written as a negation so that NaN arms no timer either.
    if (!(seconds > 0))
        return;
    const auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    m_scheduler.cancel(it->second.timer);
    it->second.timer = m_scheduler.singleShot(toMilliseconds(seconds),
                                              [this, id] { failPending(id, PluginCallError(PluginClientError::timeout())); });
}

// Shared by time-out, cancellation and failed writes. Taking the entry out first means that
// whichever end comes first completes the call, and later ones find nothing.
void PluginClient::failPending(qint64 id, PluginCallError error)
{
    const auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    Pending pending = std::move(it->second);
    m_pending.erase(it);
    m_scheduler.cancel(pending.timer);
    pending.completion(std::move(error));
}

void PluginClient::failAllPending(const PluginCallError& error)
{
    // Emptied first, so calls made by the completions below are new entries and do not fail with
    // these.
    auto pending = std::exchange(m_pending, {});
    for (auto& [id, call] : pending)
        m_scheduler.cancel(call.timer);
    // In id order, the order the calls were made.
    std::vector<qint64> ids;
    ids.reserve(pending.size());
    for (const auto& [id, call] : pending)
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (qint64 id : ids)
        pending[id].completion(error);
}

// The first end of a run passes and clears m_started; later reports return at once, so the
// termination handler hears of a run once. The status is given for an exit and absent when the
// host counts a live process as ended.
void PluginClient::handleProcessTermination(std::optional<qint32> status)
{
    if (!m_started)
        return;
    m_started = false;
    // Copied so that the function outlives its own call if it replaces the handler or destroys the
    // client.
    const TerminationHandler onTermination = m_onTermination;
    QPointer<PluginClient> self(this);
    // Calls fail before the handler is told, so it finds none of the old ones pending.
    failAllPending(status ? PluginCallError(PluginClientError::processTerminated(status))
                          : PluginCallError(PluginClientError::notRunning()));
    if (self && onTermination)
        onTermination(status);
}

void PluginClient::handleProcessFinished()
{
    // What the plug-in started ends with it.
    endProcessGroup();
    // Output read before the exit is handled first.
    QPointer<PluginClient> self(this);
    readStandardOutput();
    if (!self)
        return;
    // The read above may have met the end of the output and just armed this timer; the exit is
    // reported here with its code instead.
    m_scheduler.cancel(m_outputEndTimer);
    m_outputEndTimer = 0;
    readStandardError();
    // Without effect if the run was already counted as ended, for instance by a stop after a
    // flood.
    handleProcessTermination(qint32(m_process->exitCode()));
    // Stop waiters come last, when calls and the termination handler have been dealt with.
    if (self && m_stopping)
        finishStop();
}

// Reached when no exit followed the end of the output in time.
void PluginClient::handleOutputEnd()
{
    m_outputEndTimer = 0;
    if (!m_started)
        return;
    QPointer<PluginClient> self(this);
    handleProcessTermination(std::nullopt);
    // A plug-in that closed its output counts as ended; it is stopped and reaped
    // rather than left running.
    if (self && isProcessRunning() && !m_stopping) {
        writeStandardError("[PluginClient] plugin closed its output; stopping\n");
        beginStop(kOrphanGracePeriod);
    }
}

void PluginClient::handleUnresponsive()
{
    m_unresponsiveQueued = false;
    // The process may have exited between the refused write and this queued call.
    if (!isProcessRunning())
        return;
    writeStandardError("[PluginClient] plugin is not reading its input; stopping\n");
    QPointer<PluginClient> self(this);
    handleProcessTermination(std::nullopt);
    if (self && !m_stopping)
        beginStop(0);
}

void PluginClient::rejectOversizedFrame()
{
    if (!m_started)
        return;
    // An earlier cause is kept, as it is the one that began the end.
    if (!m_endCause)
        m_endCause = PluginClientError::frameTooLarge();
    // The limit stands in for the size. When this stops the run, the calls have already been
    // failed and nothing is left to do here.
    if (noteUnreadable(m_frames.maximumFrameBytes(),
                       "[PluginClient] plugin frame exceeded " + QByteArray::number(qint64(m_frames.maximumFrameBytes()))
                           + " bytes; terminating\n"))
        return;
    QPointer<PluginClient> self(this);
    failAllPending(PluginCallError(PluginClientError::frameTooLarge()));
    if (!self)
        return;
    // m_started stays set, so the end is reported with the exit status once the process is gone.
    signalProcessGroup(SIGTERM);
    // One that ignores SIGTERM is not left streaming: SIGKILL follows as in a stop.
    if (!m_stopping && isProcessRunning()) {
        m_stopping = true;
        // SIGTERM has just been sent, so the escalation enters at stage 2, the kill.
        m_stopTimer = m_scheduler.singleShot(kEscalationWait, [this] { escalateStop(2); });
    }
}

// --- stop ------------------------------------------------------------------------

void PluginClient::stop(double gracePeriod, std::function<void()> done)
{
    if (!isProcessRunning()) {
        if (done)
            done();
        return;
    }
    if (done)
        m_stopWaiters.push_back(std::move(done));
    // A stop already under way keeps its own timing: the new caller joins its waiters, and the
    // grace period passed here is not used.
    if (!m_stopping)
        beginStop(gracePeriod);
}

void PluginClient::beginStop(double gracePeriod)
{
    m_stopping = true;
    // Makes writeFrame() refuse further frames; closing the channel is the plug-in's sign to
    // finish on its own.
    m_inputClosed = true;
    m_process->closeWriteChannel();
    m_stopTimer = m_scheduler.singleShot(toMilliseconds(std::max(gracePeriod, 0.0)), [this] { escalateStop(1); });
}

// With a grace period of 2 s, the input closes at 0 s, SIGTERM follows at 2 s, the kill at 3 s,
// and at 4 s the group gets SIGKILL if the process still runs. The waiters are then released even
// though the exit may not have been seen.
void PluginClient::escalateStop(int stage)
{
    m_stopTimer = 0;
    if (!isProcessRunning() || stage > 2) {
        if (isProcessRunning())
            signalProcessGroup(SIGKILL);  // a reaper that did not end in time
        finishStop();
        return;
    }
    if (stage == 1)
        signalProcessGroup(SIGTERM);
    else
        kill();
    m_stopTimer = m_scheduler.singleShot(kEscalationWait, [this, stage] { escalateStop(stage + 1); });
}

// Reached from the exit or from the last stage of the escalation, whichever comes first.
void PluginClient::finishStop()
{
    m_scheduler.cancel(m_stopTimer);
    m_stopTimer = 0;
    m_stopping = false;
    // Moved to a local list before any is called, since a waiter may begin another stop or destroy
    // the client.
    auto waiters = std::exchange(m_stopWaiters, {});
    for (auto& done : waiters)
        done();
}
