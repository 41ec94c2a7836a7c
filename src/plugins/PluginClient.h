#pragma once

#include "foundation/Scheduler.h"
#include "plugins/HostAppInfo.h"
#include "plugins/JSONRPCID.h"
#include "plugins/JSONValue.h"
#include "plugins/PluginCallError.h"
#include "plugins/PluginCallResult.h"
#include "plugins/PluginClientError.h"
#include "plugins/PluginFrameBuffer.h"
#include "plugins/PluginInitializeResult.h"
#include "plugins/PluginLogBudget.h"
#include "plugins/PluginRequestReply.h"
#include "plugins/PluginUnreadableOutput.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QJsonObject;
class QProcess;
class QSocketNotifier;
struct JSONRPCRequest;
struct JSONRPCResponse;

// The host's end of one running plug-in: its child process (an argument vector,
// never a shell), JSON-RPC 2.0 over the child's standard input and output, one
// compact JSON text per line.
//
// Everything happens on the thread the client lives on: completions, handlers
// and the termination callback are called there; time-outs and the stop
// sequence run on the given Scheduler. Writes never block: they queue in a
// bounded buffer, and a plug-in that lets it fill up is treated as dead and
// stopped. What the plug-in sends that is no message is counted, and a plug-in
// that keeps sending it is stopped; its standard error reaches the host's log
// within a budget, and one that floods it is stopped too.
//
// The plug-in runs under the reaper (PluginReaperProtocol.h), which holds it and
// everything it starts in a container that ends with the reaper, and ends all of
// it when the plug-in ends, also what detached into a session of its own. The
// reaper and the plug-in die with the host (when the thread that started them
// ends, however the host ended) and when the client is destroyed; signals only
// ever reach them while they have not been reaped. Where the system offers no
// container, every process of a run carries a mark of the run in its environment:
// once the reaper has ended (also when it was killed, or there is none), the client
// ends whatever still carries it, or descends from or is led by what does.
class PluginClient final : public QObject {
    Q_OBJECT
public:
    using CallCompletion = std::function<void(PluginCallResult)>;
    // Answer through the reply, now or later, from any thread. A JSONRPCError
    // thrown from the handler itself becomes the reply; any other std::exception
    // becomes -32603 with its text.
    using RequestHandler = std::function<void(std::optional<JSONValue> params, PluginRequestReply reply)>;
    using NotificationHandler = std::function<void(std::optional<JSONValue> params)>;
    using TerminationHandler = std::function<void(std::optional<qint32> status)>;
    using StderrHandler = std::function<void(const QString& line)>;
    using Environment = QMap<QString, QString>;

    PluginClient(QString executable, QStringList arguments, std::optional<Environment> environment = std::nullopt,
                 std::optional<QString> workingDirectory = std::nullopt, Scheduler& scheduler = Scheduler::standard(),
                 QObject* parent = nullptr);
    // Kills a process that still runs and reaps it. Waiting calls are dropped
    // without completion.
    ~PluginClient() override;
    // The deleter of an owner that may let go of the client from one of its own
    // callbacks: the process is stopped and the timers cancelled now, while the
    // scheduler surely lives, and the object goes at the next turn of the event
    // loop, hearing nothing of its process until then.
    static void releaseLater(PluginClient* client);

    const QString& executable() const { return m_executable; }
    const QStringList& arguments() const { return m_arguments; }
    // Names the plug-in in the log; the executable's file name unless set.
    const QString& name() const { return m_name; }
    void setName(QString name) { m_name = std::move(name); }

    // The program plug-ins run under: qivlet-plugin-reaper beside the running
    // program unless one was set; empty when there is none, and plug-ins then
    // run directly (what they detach may outlive them).
    static QString reaperProgram();
    static void setReaperProgram(std::optional<QString> path);

    // Seconds; a call that names no time-out waits this long (30 by default).
    double defaultCallTimeout() const { return m_defaultCallTimeout; }
    void setDefaultCallTimeout(double seconds) { m_defaultCallTimeout = seconds; }
    // Longest accepted line from the plug-in, line feed not counted.
    qsizetype maximumFrameBytes() const { return m_frames.maximumFrameBytes(); }
    void setMaximumFrameBytes(qsizetype bytes) { m_frames.setMaximumFrameBytes(bytes); }
    // Bytes that may wait for the plug-in to read them before it counts as dead.
    // A single frame larger than this is still sent when nothing else waits.
    qsizetype maximumOutboundBytes() const { return m_maximumOutboundBytes; }
    void setMaximumOutboundBytes(qsizetype bytes) { m_maximumOutboundBytes = bytes; }
    // Receives the plug-in's standard-error lines instead of the host's standard
    // error; takes effect when set before start().
    const StderrHandler& onStderr() const { return m_onStderr; }
    void setOnStderr(StderrHandler handler) { m_onStderr = std::move(handler); }

    // Launches the process. Does nothing when already started; fails with the
    // platform's reason when the program cannot be run, and once the process
    // has run (a client runs its process at most once).
    bool start(QString* error = nullptr);

    // Closes the plug-in's input, waits `gracePeriod` seconds for it to exit, then
    // sends SIGTERM and waits 1 s, then SIGKILL and waits 1 s more. `done` is
    // called once the process is gone or the sequence has ended, at once when no
    // process runs. A stop while one is under way joins it.
    void stop(double gracePeriod, std::function<void()> done = {});
    // SIGTERM when started, to the plug-in and every process it started.
    void terminate();
    // SIGKILL at once to the plug-in and every process it started.
    void kill();

    void setRequestHandler(const QString& method, RequestHandler handler);
    void setNotificationHandler(const QString& method, NotificationHandler handler);
    // Told once per run, with the exit status (exit code or signal number), or
    // without one when the plug-in's output ended first.
    void setTerminationHandler(TerminationHandler handler) { m_onTermination = std::move(handler); }

    // Sends a request and calls `completion` once with the result or the error.
    // No time-out given: defaultCallTimeout(); 0 or less: none. Returns the
    // request's id, or 0 when the call failed at once (the completion has then
    // been called already).
    qint64 call(const QString& method, std::optional<JSONValue> params, std::optional<double> timeout,
                CallCompletion completion);
    // Fails a waiting call with PluginCallError::Cancelled; a late response is dropped.
    void cancel(qint64 id);
    // Sends a notification; nothing on success.
    std::optional<PluginCallError> notify(const QString& method, std::optional<JSONValue> params = std::nullopt);

    // The start-up and shut-down exchange.
    // "plugin/initialize": `done` gets the decoded result, or the description of
    // the call's failure or of a result that cannot be decoded.
    using InitializeCompletion = std::function<void(std::optional<PluginInitializeResult> result, QString error)>;
    void initialize(const HostAppInfo& host, const QStringList& hostMethods, double timeout, InitializeCompletion done);
    // "plugin/initialized".
    std::optional<PluginCallError> sendInitialized() { return notify(QStringLiteral("plugin/initialized")); }
    // "plugin/shutdown", its answer or failure ignored, then "plugin/exit" in
    // every case (a failure to send it ignored too); then `done`.
    void shutdown(double timeout, std::function<void()> done = {});
    // For an owner that goes while the client still runs or stops: ends the
    // process and the timers at once, as a client let go of does, and drops the
    // waiting calls and stops unanswered. What they held of the client goes with
    // them, so a client only they kept is deleted later.
    void abandon();

    // A line for the host's log on the plug-in's behalf ("host/log"), within the
    // same budget as its standard error.
    void writeLogLine(const QByteArray& line);

    // What made the client end the run itself, when it did: a frame over the
    // limit (frameTooLarge), output the host cannot read (unreadableOutput), or
    // a flood of standard error or log lines (logFlood).
    const std::optional<PluginClientError>& endCause() const { return m_endCause; }
    const PluginUnreadableOutput& unreadableOutput() const { return m_unreadable; }
    const PluginLogBudget& logBudget() const { return m_logBudget; }

    bool isStarted() const { return m_started; }
    bool isProcessRunning() const;
    qint64 processId() const;
    bool isStopping() const { return m_stopping; }

private:
    friend class PluginRequestReply;

    struct Pending {
        CallCompletion completion;
        Scheduler::TimerId timer = 0;
    };

    void signalProcessGroup(int signal);
    // Kills what is left of the group once, and whatever else of the run is left
    // (see start()); after this nothing is signalled again.
    void endProcessGroup();
    void endWhatTheRunLeft();
    std::optional<PluginCallError> sendFramed(const JSONRPCRequest& request);
    std::optional<QString> writeFrame(QByteArray frame);
    void sendReply(const JSONRPCID& id, PluginRequestReply::Outcome outcome);
    bool sendError(const JSONRPCID& id, const JSONRPCError& error);

    void readStandardOutput();
    void closeOutput();
    void readStandardError();
    void appendStdout(const QByteArray& chunk);
    // Writes the plug-in's own words to the host's standard error, within budget.
    void writePluginLog(QByteArrayView bytes);
    // Counts one unreadable line, logging `line` while few have come; true when
    // the plug-in was stopped for it.
    bool noteUnreadable(qsizetype bytes, const QByteArray& line);
    // Counts the run as ended for `cause`, with `why` in the log, and stops it.
    void stopFor(const PluginClientError& cause, const QByteArray& why);
    void handleIncoming(const QByteArray& line);
    void dispatch(const JSONRPCResponse& response);
    void dispatchInbound(const QJsonObject& object);

    void armTimeout(qint64 id, double seconds);
    void failPending(qint64 id, PluginCallError error);
    void failAllPending(const PluginCallError& error);
    void handleProcessTermination(std::optional<qint32> status);
    void handleOutputEnd();
    void handleProcessFinished();
    void handleUnresponsive();
    void rejectOversizedFrame();

    void shutDown();

    void beginStop(double gracePeriod);
    void escalateStop(int stage);
    void finishStop();

    QString m_executable;
    QStringList m_arguments;
    QString m_name;
    std::optional<Environment> m_environment;
    std::optional<QString> m_workingDirectory;
    Scheduler& m_scheduler;

    double m_defaultCallTimeout = 30.0;
    qsizetype m_maximumOutboundBytes = 8 * 1024 * 1024;
    StderrHandler m_onStderr;
    StderrHandler m_stderrAtStart;
    TerminationHandler m_onTermination;

    QProcess* m_process;
    int m_outputFd = -1;
    // The plug-in runs in a process group of its own, which holds what it starts;
    // 0 once the group has been ended.
    qint64 m_processGroup = 0;
    bool m_underReaper = false;
    // "NAME=value" in the environment of every process of the run, and when it began.
    std::string m_runMark;
    unsigned long long m_runStartTime = 0;
    QSocketNotifier* m_outputNotifier = nullptr;
    Scheduler::TimerId m_outputEndTimer = 0;
    bool m_started = false;
    bool m_launched = false;
    bool m_unresponsiveQueued = false;
    bool m_inputClosed = false;
    bool m_shutDown = false;
    qint64 m_nextID = 1;
    std::unordered_map<qint64, Pending> m_pending;
    std::unordered_map<QString, NotificationHandler> m_notificationHandlers;
    std::unordered_map<QString, RequestHandler> m_requestHandlers;
    PluginFrameBuffer m_frames;
    PluginUnreadableOutput m_unreadable;
    PluginLogBudget m_logBudget;
    std::optional<PluginClientError> m_endCause;
    std::shared_ptr<PluginRequestReply::Channel> m_replyChannel;

    bool m_stopping = false;
    Scheduler::TimerId m_stopTimer = 0;
    std::vector<std::function<void()>> m_stopWaiters;
};
