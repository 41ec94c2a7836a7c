/*
 * Runs PluginClient against real helper processes and follows a plug-in from its start to its last
 * descendant. Calls, replies and notifications cross its standard streams as lines of JSON, and
 * the fixture collects what the plug-in reports back and how it ended. Two clocks are in play:
 * timeouts and grace periods move only when a test advances the ManualScheduler, while processes
 * and pipes run in real time and are awaited through the event loop. The later tests look at the
 * process table, since a plug-in runs under a reaper that must take everything it started along.
 */
#include "plugins/PluginClient.h"

#include "PluginPackageFixture.h"
#include "ProcessTable.h"
#include "StderrCapture.h"
#include "foundation/ManualScheduler.h"
#include "support/BuiltProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QProcessEnvironment>
#include <QProcess>
#include <QRegularExpression>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <map>
#include <optional>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// The limit of 15 seconds is real time. Waiting here runs the event loop but does not move the
// ManualScheduler, so no timeout of the client can fire merely because a machine is slow.
bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 15000);
}

// Waits on events alone, without the pauses between rounds of waitFor: for a
// plug-in that writes faster than those pauses let its output be read.
bool waitOnEvents(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(15000);
    QTimer wake;  // to look at the deadline while nothing else happens
    wake.start(100);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Blocks until an event comes. Without the repeating 100 ms timer a silent plug-in would
        // leave this call waiting and the deadline would not be looked at again.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Gives an empty object for text that is malformed or not an object, so such text fails a
// comparison instead of stopping the test.
QJsonObject object(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Throws when the text is not valid JSON, which exposes a typing slip in a test's own literal at
// once.
JSONValue value(const char* text)
{
    return JSONValue::parse(QByteArray(text)).value();
}

// What one call ended with.
struct Outcome {
    std::optional<PluginCallResult> result;
    // Counted instead of a flag, so that a test can see a call completed twice, such as by its
    // timeout and again by a late reply.
    int completions = 0;

    // The callback holds a plain pointer to this Outcome, so it writes to the object on which
    // completion() was called and not to a copy.
    PluginClient::CallCompletion completion()
    {
        return [this](PluginCallResult r) {
            result = std::move(r);
            ++completions;
        };
    }
    bool done() const { return completions > 0; }
    // Empty while the call still waits, after a success, and for errors of another sort such as an
    // RPC error. A test can therefore compare it with a case directly and gets a failed
    // comparison, not a crash.
    std::optional<PluginClientError::Case> clientError() const
    {
        if (result && !result->ok() && result->error().clientError())
            return result->error().clientError()->kind();
        return std::nullopt;
    }
};

// While it lives, plug-ins run under the reaper made to try that kind of container
// first ("pid", "user", "scope", "none"), the kinds after it should that one fail.
class ReaperTrying {
public:
    // Writes a small shell script that puts --container and the kind in front of whatever
    // arguments the client passes. Because the script uses exec, the reaper takes over the
    // script's process, and the client's processId() is still that of the reaper. The file is
    // flushed and closed when the constructor returns, before a plug-in is started with it.
    explicit ReaperTrying(const char* kind)
    {
        QFile script(path());
        if (script.open(QIODevice::WriteOnly))
            script.write("#!/bin/sh\nexec '" + QFile::encodeName(BuiltProgram::path(QStringLiteral("qivlet-plugin-reaper"))) + "' --container "
                         + kind + " \"$@\"\n");
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // This setting belongs to the class, not to one client, so the object must be made before
        // start() and two of them must not overlap.
        PluginClient::setReaperProgram(path());
    }
    // Goes back to no override, so that tests that run later in the same process get the usual
    // reaper.
    ~ReaperTrying() { PluginClient::setReaperProgram(std::nullopt); }
    ReaperTrying(const ReaperTrying&) = delete;
    ReaperTrying& operator=(const ReaperTrying&) = delete;

    QString path() const { return m_folder.filePath(QStringLiteral("reaper")); }

private:
    QTemporaryDir m_folder;
};

// The plug-in the reaper `reaper` runs: its child of that name.
qint64 pluginUnder(qint64 reaper, const QByteArray& name)
{
    for (const qint64 child : ProcessTable::childrenOf(reaper))
        if (ProcessTable::nameOf(child) == name)
            return child;
    return 0;
}

}  // namespace

class PluginClientTest : public ::testing::Test {
protected:
    // Replaces, and so destroys, the client of an earlier launch; a test that loops must be done
    // with the old one. A failed start is recorded with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    PluginClient& launch(const char* name, QStringList arguments = {})
    {
        client = std::make_unique<PluginClient>(BuiltProgram::helper(name), arguments, std::nullopt, std::nullopt, scheduler);
        // The echo plug-in reports a message it got as a string holding the raw JSON, which is
        // parsed here so that tests compare objects. Params that are missing or no string are
        // stored as an empty object.
        client->setNotificationHandler(QStringLiteral("echo/received"), [this](std::optional<JSONValue> params) {
            received.push_back(object(params && params->as<QString>() ? *params->as<QString>() : QString()));
        });
        // An empty entry means that the client declared the plug-in ended without an exit status
        // to report. One entry for each report lets tests check that the end is told once.
        client->setTerminationHandler([this](std::optional<qint32> status) { terminations.push_back(status); });
        QString error;
        EXPECT_TRUE(client->start(&error)) << error.toStdString();
        return *client;
    }

    // A round trip to the echo plug-in: everything it was sent before has reached it.
    void sync()
    {
        // The timeout of 0.0 means none, so a test that advances the scheduler cannot make this
        // call fail. An answer proves that earlier lines were handled because both directions keep
        // their order.
        Outcome outcome;
        client->call(QStringLiteral("sync"), std::nullopt, 0.0, outcome.completion());
        ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    }

    // The client is declared last and so destroyed first, while the scheduler and the vectors that
    // its handlers write to still exist.
    ManualScheduler scheduler;
    std::vector<QJsonObject> received;
    std::vector<std::optional<qint32>> terminations;
    std::unique_ptr<PluginClient> client;
};

TEST_F(PluginClientTest, HandshakeWritesRequestsWithGrowingIdsAndNotificationsWithout)
{
    launch("plugin-echo");
    const JSONValue params = value(R"({"hostMethods":["host/log"],"app":{"version":"1.0"}})");
    Outcome initialize, first, second;
    EXPECT_EQ(client->call(QStringLiteral("plugin/initialize"), params, 5.0, initialize.completion()), 1);
    // notify() returns an error if there is one, so false here means that the message went out. It
    // takes no id: the calls around it get 1, 2 and 3 without a gap.
    EXPECT_FALSE(client->notify(QStringLiteral("plugin/initialized"), JSONValue::null()));
    EXPECT_EQ(client->call(QStringLiteral("echo/wire"), std::nullopt, std::nullopt, first.completion()), 2);
    EXPECT_EQ(client->call(QStringLiteral("echo/wire"), value(R"({"k":1})"), std::nullopt, second.completion()), 3);
    // The notification is reported through a message of its own, so waiting for the last call
    // alone would leave it open whether received has been filled.
    ASSERT_TRUE(waitFor([&] { return second.done() && received.size() == 1; }));

    ASSERT_TRUE(initialize.result->ok());
    EXPECT_EQ(initialize.result->value(), params);
    EXPECT_EQ(received[0], object(R"({"jsonrpc":"2.0","method":"plugin/initialized","params":null})"));
    // echo/wire answers with the line as the plug-in read it, which shows the absent params left
    // out on the wire rather than written as null.
    EXPECT_EQ(object(*first.result->value().as<QString>()), object(R"({"jsonrpc":"2.0","method":"echo/wire","id":2})"));
    EXPECT_EQ(object(*second.result->value().as<QString>()),
              object(R"({"jsonrpc":"2.0","method":"echo/wire","params":{"k":1},"id":3})"));
    EXPECT_EQ(scheduler.pendingCount(), 0u);  // answered calls leave no timer behind
}

TEST_F(PluginClientTest, CallsTimeOutAfterTheirOwnOrTheDefaultTimeOutAndZeroMeansNever)
{
    // This plug-in gives no answer, so the calls can end only through the scheduler.
    launch("plugin-silent");
    Outcome byDefault, never, own;
    client->call(QStringLiteral("a"), std::nullopt, std::nullopt, byDefault.completion());
    client->call(QStringLiteral("b"), std::nullopt, 0.0, never.completion());
    client->call(QStringLiteral("c"), std::nullopt, 1.5, own.completion());

    scheduler.advance(1499ms);
    EXPECT_FALSE(own.done());
    scheduler.advance(1ms);
    EXPECT_EQ(own.clientError(), PluginClientError::Case::Timeout);
    // The default timeout is 30 seconds: 1499 + 1 + 28499 ms have now passed, which is 29999 ms,
    // and the next millisecond ends the call.
    scheduler.advance(28499ms);
    EXPECT_FALSE(byDefault.done());
    scheduler.advance(1ms);
    EXPECT_EQ(byDefault.clientError(), PluginClientError::Case::Timeout);
    scheduler.advance(24h);
    EXPECT_FALSE(never.done());
}

TEST_F(PluginClientTest, ALateReplyAfterATimeOutOrCancellationIsDroppedQuietly)
{
    StderrCapture capture;
    launch("plugin-echo");
    Outcome timedOut, cancelled, later;
    client->call(QStringLiteral("x"), JSONValue(1), 5.0, timedOut.completion());
    const qint64 id = client->call(QStringLiteral("y"), JSONValue(2), 5.0, cancelled.completion());
    client->cancel(id);
    // No event loop has run since the calls were made, so the replies cannot have been read yet,
    // however fast the plug-in was. This makes the order of timeout and reply certain.
    scheduler.advance(5000ms);  // before either reply has been read
    EXPECT_EQ(timedOut.clientError(), PluginClientError::Case::Timeout);
    ASSERT_TRUE(cancelled.done());
    EXPECT_TRUE(cancelled.result->error().isCancelled());

    client->call(QStringLiteral("z"), JSONValue(3), 5.0, later.completion());
    // The third reply comes behind the two late ones in the same stream. Once it is here the
    // others have been read and dropped, and the counts below are final.
    ASSERT_TRUE(waitFor([&] { return later.done(); }));
    EXPECT_EQ(later.result->value(), JSONValue(3));
    EXPECT_EQ(timedOut.completions, 1);
    EXPECT_EQ(cancelled.completions, 1);
    // A reply to a call the client gave up itself is expected, so it must not be logged as an
    // unrecognized frame.
    EXPECT_EQ(capture.text(), QByteArray());
}

TEST_F(PluginClientTest, ResponsesCompleteOnlyTheWaitingCallWithTheirIntegerId)
{
    struct Case {
        // The text is sent to the plug-in as the params of echo/send, and the plug-in writes it
        // back as a line of its own. It can thus pose as the response to the very call that
        // carried it.
        const char* response;  // %1: the id of the call
        std::optional<JSONValue> result;
        std::optional<qint64> errorCode;
    };
    // A response with neither result nor error succeeds with null, and an error wins when both are
    // present. The last two cases match no waiting call and leave it waiting.
    const Case cases[] = {
        {R"({"jsonrpc":"2.0","id":%1,"result":[1,"a"]})", value(R"([1,"a"])"), {}},
        {R"({"jsonrpc":"2.0","id":%1})", JSONValue::null(), {}},
        {R"({"jsonrpc":"2.0","id":%1,"result":2,"error":{"code":-5,"message":"e"}})", {}, -5},
        {R"({"jsonrpc":"2.0","id":"%1","result":1})", {}, {}},  // a string id is never ours
        {R"({"jsonrpc":"2.0","id":999,"result":1})", {}, {}},
    };
    launch("plugin-echo");
    qint64 next = 1;
    for (const Case& c : cases) {
        Outcome outcome;
        // The id must be known before the call is made, since it goes into the params. Each round
        // uses two ids, one for the call and one for sync(), so the rounds get 1, 3, 5, 7 and 9.
        const JSONValue response = JSONValue::parse(QString::fromUtf8(c.response).replace(QStringLiteral("%1"), QString::number(next)).toUtf8()).value();
        ASSERT_EQ(client->call(QStringLiteral("echo/send"), response, 5.0, outcome.completion()), next++);
        // The answer to sync comes after the crafted response, so an outcome that is still open
        // after it has been passed over, not merely delayed.
        sync();
        ++next;
        if (!c.result && !c.errorCode) {
            EXPECT_FALSE(outcome.done()) << c.response;
            // Five seconds is the call's own timeout. That it ends this way shows the foreign
            // response did not remove it from the waiting calls.
            scheduler.advance(5s);
            EXPECT_EQ(outcome.clientError(), PluginClientError::Case::Timeout) << c.response;
            continue;
        }
        ASSERT_TRUE(outcome.done()) << c.response;
        if (c.result) {
            ASSERT_TRUE(outcome.result->ok()) << c.response;
            EXPECT_EQ(outcome.result->value(), *c.result) << c.response;
        } else {
            ASSERT_TRUE(outcome.result->error().rpcError()) << c.response;
            EXPECT_EQ(outcome.result->error().rpcError()->code, *c.errorCode) << c.response;
        }
    }
}

TEST_F(PluginClientTest, RequestsFromThePluginAreAnsweredByTheirHandlers)
{
    launch("plugin-echo");
    // Kept so that the test can join the workers before it ends; their reply objects are used on
    // another thread.
    QList<QFuture<void>> workers;
    std::vector<JSONValue> notes;
    auto handle = [this](const char* method, PluginClient::RequestHandler handler) {
        client->setRequestHandler(QString::fromLatin1(method), std::move(handler));
    };
    handle("host/echo", [](std::optional<JSONValue> params, PluginRequestReply reply) { reply.succeed(params.value_or(JSONValue::null())); });
    handle("host/fail", [](auto, PluginRequestReply reply) { reply.fail(JSONRPCError{-32602, "bad", value(R"({"k":1})")}); });
    // An ordinary exception becomes an internal error, -32603, with its what() as the message. A
    // JSONRPCError thrown by the next handler is passed on with its own code.
    handle("host/throw", [](auto, PluginRequestReply) { throw std::runtime_error("boom"); });
    handle("host/throwError", [](auto, PluginRequestReply) { throw JSONRPCError{-32000, "thrown", std::nullopt}; });
    handle("host/elsewhere", [&workers](auto, PluginRequestReply reply) {
        workers.append(QtConcurrent::run([reply] { reply.succeed(JSONValue("from a worker")); }));
    });
    // The handler succeeds, but its value cannot be written as JSON. The plug-in still gets an
    // answer, an error in place of the result, so that it does not wait for ever.
    handle("host/nan", [](auto, PluginRequestReply reply) { reply.succeed(JSONValue(std::nan(""))); });
    // Lets the reply object go unused. The last copy to disappear must send an error, since the
    // plug-in would otherwise be left with an open request.
    handle("host/drop", [](auto, PluginRequestReply) {});
    client->setNotificationHandler(QStringLiteral("host/note"), [&notes](std::optional<JSONValue> params) { notes.push_back(params.value()); });

    struct Case {
        const char* request;
        const char* reply;
    };
    const Case cases[] = {
        {R"({"jsonrpc":"2.0","method":"host/echo","params":{"a":1},"id":5})", R"({"jsonrpc":"2.0","id":5,"result":{"a":1}})"},
        {R"({"method":"host/echo","id":null})", R"({"jsonrpc":"2.0","id":null,"result":null})"},
        {R"({"method":"host/echo","params":null,"id":"s"})", R"({"jsonrpc":"2.0","id":"s","result":null})"},
        {R"({"jsonrpc":"2.0","method":"host/none","id":6})",
         R"({"jsonrpc":"2.0","id":6,"error":{"code":-32601,"message":"Method not found: host/none"}})"},
        {R"({"method":"host/fail","id":7})", R"({"jsonrpc":"2.0","id":7,"error":{"code":-32602,"message":"bad","data":{"k":1}}})"},
        {R"({"method":"host/throw","id":8})", R"({"jsonrpc":"2.0","id":8,"error":{"code":-32603,"message":"boom"}})"},
        {R"({"method":"host/throwError","id":9})", R"({"jsonrpc":"2.0","id":9,"error":{"code":-32000,"message":"thrown"}})"},
        {R"({"method":"host/elsewhere","id":10})", R"({"jsonrpc":"2.0","id":10,"result":"from a worker"})"},
        {R"({"method":"host/nan","id":11})",
         R"({"jsonrpc":"2.0","id":11,"error":{"code":-32603,"message":"a non-finite number cannot be written as JSON"}})"},
        {R"({"method":"host/drop","id":12})",
         R"({"jsonrpc":"2.0","id":12,"error":{"code":-32603,"message":"request handler ended without a reply"}})"},
    };
    // echo/send makes the plug-in write the given text as its own message. The client answers it,
    // and the plug-in reports that answer back as echo/received.
    for (const Case& c : cases)
        ASSERT_FALSE(client->notify(QStringLiteral("echo/send"), value(c.request)));
    ASSERT_FALSE(client->notify(QStringLiteral("echo/send"), value(R"({"method":"host/note","params":[1]})")));
    ASSERT_FALSE(client->notify(QStringLiteral("echo/send"), value(R"({"method":"host/unheard"})")));

    ASSERT_TRUE(waitFor([&] { return received.size() == std::size(cases); }));
    for (QFuture<void>& worker : workers)
        worker.waitForFinished();
    // One more round trip gives a surplus reply the time to arrive before the count is checked
    // again.
    sync();
    EXPECT_EQ(received.size(), std::size(cases));  // notifications get no reply
    std::map<QString, QJsonObject> replies;
    // Replies are looked up by id because the one from the worker thread can overtake or trail the
    // others. The id is wrapped in an object and written as JSON, so the number 5, null and the
    // string "s" each get a distinct key.
    for (const QJsonObject& reply : received)
        replies[QString::fromUtf8(QJsonDocument(QJsonObject{{"id", reply.value("id")}}).toJson())] = reply;
    for (const Case& c : cases) {
        const QJsonObject expected = object(QString::fromLatin1(c.reply));
        EXPECT_EQ(replies[QString::fromUtf8(QJsonDocument(QJsonObject{{"id", expected.value("id")}}).toJson())], expected)
            << c.request;
    }
    // The notification with a handler was delivered once, and the one for host/unheard was ignored
    // without a reply or an error.
    EXPECT_EQ(notes, std::vector<JSONValue>{value("[1]")});
}

TEST_F(PluginClientTest, StartUpAndShutDownHelpers)
{
    launch("plugin-echo");
    // The echo plug-in answers with the params: an object without name, version or methods.
    std::optional<PluginInitializeResult> initialized;
    // Set to something other than empty, so that the check below proves the callback passed an
    // empty error on success.
    QString error = "unset";
    client->initialize(HostAppInfo{"b", "1", "2", "linux"}, {"host/log"}, 5.0, [&](std::optional<PluginInitializeResult> r, QString e) {
        initialized = r;
        error = e;
    });
    ASSERT_TRUE(waitFor([&] { return initialized.has_value(); }));
    // Fields missing from the answer take their defaults and do not make the handshake fail.
    EXPECT_EQ(*initialized, PluginInitializeResult{});
    EXPECT_EQ(error, "");

    EXPECT_FALSE(client->sendInitialized());
    bool shutDown = false;
    client->shutdown(3.0, [&] { shutDown = true; });
    // shutDown tells that the request was answered or given up, and the second received message is
    // the exit notification that shutdown() sends as well.
    ASSERT_TRUE(waitFor([&] { return shutDown && received.size() == 2; }));
    EXPECT_EQ(received[0], object(R"({"jsonrpc":"2.0","method":"plugin/initialized"})"));
    EXPECT_EQ(received[1], object(R"({"jsonrpc":"2.0","method":"plugin/exit"})"));

    // A plug-in that has exited: both messages fail to go out, and shutdown still finishes.
    client->notify(QStringLiteral("echo/exit"), JSONValue(0));
    ASSERT_TRUE(waitFor([&] { return !terminations.empty(); }));
    shutDown = false;
    client->shutdown(3.0, [&] { shutDown = true; });
    // Checked without running the event loop: with no plug-in left, the callback has to run before
    // shutdown() returns.
    EXPECT_TRUE(shutDown);
}

TEST_F(PluginClientTest, AnExitFailsWaitingCallsWithItsStatusAndLaterCallsAtOnce)
{
    launch("plugin-echo");
    Outcome waiting;
    // echo/exit ends the plug-in with the status in its params, here 3, and without an answer.
    // With no timeout set, only the exit can complete the call.
    client->call(QStringLiteral("echo/exit"), JSONValue(3), 0.0, waiting.completion());
    ASSERT_TRUE(waitFor([&] { return !terminations.empty(); }));
    QCoreApplication::processEvents();  // the end of output that follows is no second end

    EXPECT_EQ(terminations, (std::vector<std::optional<qint32>>{3}));
    EXPECT_EQ(waiting.result->error().clientError()->status(), 3);
    EXPECT_EQ(waiting.clientError(), PluginClientError::Case::ProcessTerminated);
    Outcome after;
    // An id of 0 means that nothing was sent. Real ids start at 1, so a caller can tell the two
    // apart, and the completion has already run when call() returns.
    EXPECT_EQ(client->call(QStringLiteral("x"), std::nullopt, std::nullopt, after.completion()), 0);
    EXPECT_EQ(after.clientError(), PluginClientError::Case::NotRunning);
    EXPECT_EQ(client->notify(QStringLiteral("x"))->clientError()->kind(), PluginClientError::Case::NotRunning);
    QString error;
    // A client runs one process in its life; after the end it cannot be started again.
    EXPECT_FALSE(client->start(&error));
    bool stopped = false;
    client->stop(2.0, [&] { stopped = true; });
    // Stopping what has ended finishes inside the call, so nobody waits for a process that is
    // gone.
    EXPECT_TRUE(stopped);
}

TEST_F(PluginClientTest, APluginThatClosesItsOutputHasEndedAndIsStillStopped)
{
    StderrCapture capture;
    launch("plugin-echo");
    Outcome waiting;
    client->call(QStringLiteral("echo/closeStdout"), std::nullopt, 0.0, waiting.completion());
    // The waiting call has no timeout and so no timer. The one pending timer can only be the short
    // wait that begins when the output closes.
    ASSERT_TRUE(waitFor([&] { return scheduler.pendingCount() == 1; }));  // the end of output was seen
    EXPECT_TRUE(terminations.empty());  // an exit that follows at once would still be reported
    scheduler.advance(100ms);
    // After 100 ms without an exit the end is reported with no status, since the process still
    // runs and has none to give.
    EXPECT_EQ(terminations, (std::vector<std::optional<qint32>>{std::nullopt}));
    EXPECT_EQ(waiting.clientError(), PluginClientError::Case::NotRunning);
    EXPECT_TRUE(client->isProcessRunning());

    scheduler.advance(2s);  // the grace period, then SIGTERM
    ASSERT_TRUE(waitFor([&] { return !client->isProcessRunning(); }));
    // The real exit that follows SIGTERM must not be reported again; the handler has already been
    // told of the end.
    EXPECT_EQ(terminations.size(), 1u);
    EXPECT_FALSE(client->isStopping());
}

TEST_F(PluginClientTest, StopReturnsAsSoonAsThePluginExitsOnItsClosedInput)
{
    launch("plugin-echo");
    bool stopped = false;
    client->stop(2.0, [&] { stopped = true; });
    ASSERT_TRUE(waitFor([&] { return stopped; }));
    EXPECT_FALSE(client->isProcessRunning());
    // The plug-in left by itself when its input closed, so no scheduled time was needed. The grace
    // timer must be gone as well, or it could fire a signal later.
    EXPECT_EQ(scheduler.monotonic(), 0ms);
    EXPECT_EQ(terminations, (std::vector<std::optional<qint32>>{0}));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(PluginClientTest, StopEscalatesToSigtermAfterTheGracePeriodAndThenToSigkill)
{
    launch("plugin-stubborn");
    std::vector<QString> notes;
    // Each handler records its own method name, so the size of notes tells how far the plug-in has
    // got: 1 when ready, 2 when its input closed, 3 when SIGTERM reached it.
    for (const char* method : {"stubborn/ready", "stubborn/inputClosed", "stubborn/sigterm"})
        client->setNotificationHandler(QString::fromLatin1(method), [&notes, method](auto) { notes.push_back(QString::fromLatin1(method)); });
    // Stopping before the plug-in is ready could end it before it has set up its handling of
    // SIGTERM.
    ASSERT_TRUE(waitFor([&] { return notes.size() == 1; }));

    bool stopped = false;
    client->stop(2.0, [&] { stopped = true; });
    ASSERT_TRUE(waitFor([&] { return notes.size() == 2; }));
    // One millisecond short of the grace period of 2 seconds. The closed input has been noticed,
    // but no signal may have been sent.
    scheduler.advance(1999ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(notes.size(), 2u);
    scheduler.advance(1ms);
    ASSERT_TRUE(waitFor([&] { return notes.size() == 3; }));
    EXPECT_EQ(notes.back(), QStringLiteral("stubborn/sigterm"));
    EXPECT_FALSE(stopped);
    EXPECT_TRUE(client->isProcessRunning());

    // SIGKILL follows one second after SIGTERM, so the whole stop takes 3 seconds of scheduler
    // time.
    scheduler.advance(1s);
    ASSERT_TRUE(waitFor([&] { return stopped; }));
    EXPECT_FALSE(client->isProcessRunning());
    // A death by signal is reported as the number of that signal, so this is SIGKILL itself and
    // not an empty status.
    EXPECT_EQ(terminations, (std::vector<std::optional<qint32>>{SIGKILL}));
}

// A stop right after the start may reach the reaper before it has started the
// plug-in: the plug-in is ended by the SIGTERM all the same, never left for the
// SIGKILL that follows a second later (the scheduler here never gets there).
// Every other run stops once the reaper is under way: holding its signals on its
// way to start the plug-in, or past that.
TEST_F(PluginClientTest, AStopRightAfterTheStartEndsThePluginAtOnce)
{
    // The outcome depends on how far the new process has got, which differs from run to run, so
    // the test is repeated to meet more of the possible orders.
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE(run);
        terminations.clear();
        launch("plugin-silent", {QStringLiteral("--no-read")});
        if (run % 2) {
            const qint64 reaper = client->processId();
            // Looked at without pause, to catch it in the short span before it forks.
            const QDeadlineTimer deadline(15000);
            // Ends as soon as either sign shows: the reaper blocks SIGTERM, or it already has a
            // child. Waiting for the first alone could miss it if the fork came in between.
            while (!ProcessTable::blocks(reaper, SIGTERM) && !ProcessTable::hasChildren(reaper))
                ASSERT_FALSE(deadline.hasExpired());
        }
        bool stopped = false;
        client->stop(0, [&] { stopped = true; });
        // A grace period of 0 still goes through the scheduler. This runs the step that is due at
        // once and moves no time, so the later SIGKILL stays out of reach.
        scheduler.runDue();
        ASSERT_TRUE(waitOnEvents([&] { return stopped; }));
        EXPECT_EQ(terminations, (std::vector<std::optional<qint32>>{SIGTERM}));
        client.reset();
    }
}

TEST_F(PluginClientTest, ALineOverTheFrameLimitFailsEveryWaitingCallAndEndsThePlugin)
{
    struct Case {
        int bytes;
        const char* mode;
        bool accepted;
    };
    // The limit is 1048576 bytes and is itself allowed; one byte more is refused.
    const Case cases[] = {{1048576, "line", true}, {1048577, "line", false}, {1048577, "open", false}};
    for (const Case& c : cases) {
        StderrCapture capture;
        terminations.clear();
        launch("plugin-flood", {QString::number(c.bytes), QString::fromLatin1(c.mode)});
        Outcome flooded, other;
        client->call(QStringLiteral("go"), std::nullopt, 0.0, flooded.completion());
        client->call(QStringLiteral("other"), std::nullopt, 0.0, other.completion());
        ASSERT_TRUE(waitFor([&] { return flooded.done(); })) << c.bytes << c.mode;
        if (c.accepted) {
            ASSERT_TRUE(flooded.result->ok());
            // The frame {"jsonrpc":"2.0","id":1,"result":""} takes 36 bytes around the text, so
            // the longest accepted line carries 1048576 - 36 = 1048540 characters. The line break
            // is not counted.
            EXPECT_EQ(flooded.result->value().as<QString>()->size(), c.bytes - 36);
            EXPECT_FALSE(other.done());
            continue;
        }
        EXPECT_EQ(flooded.clientError(), PluginClientError::Case::FrameTooLarge) << c.bytes << c.mode;
        // The call that had nothing to do with the long line fails with the same cause, since no
        // later answer can be expected from this plug-in.
        EXPECT_EQ(other.clientError(), PluginClientError::Case::FrameTooLarge) << c.bytes << c.mode;
        ASSERT_TRUE(waitFor([&] { return !terminations.empty(); }));
        // The scheduler has not been moved: for a frame that is too large SIGTERM goes out without
        // a grace period.
        EXPECT_EQ(terminations, (std::vector<std::optional<qint32>>{SIGTERM}));
        EXPECT_EQ(capture.text(), QByteArray("[PluginClient] plugin frame exceeded 1048576 bytes; terminating\n"));
    }
}

TEST_F(PluginClientTest, FramesThatCannotBeUnderstoodGetNoReply)
{
    StderrCapture capture;
    launch("plugin-malformed");
    bool done = false;
    std::vector<QString> unexpected;
    client->setNotificationHandler(QStringLiteral("malformed/done"), [&](auto) { done = true; });
    for (const char* method : {"bad/utf8", "bad/batch", "bad/id"}) {
        const QString name = QString::fromLatin1(method);
        // The names are registered both as notifications and as requests, so a bad frame let
        // through in either role is noticed.
        client->setNotificationHandler(name, [&unexpected, name](auto) { unexpected.push_back(name); });
        client->setRequestHandler(name, [&unexpected, name](auto, PluginRequestReply reply) {
            unexpected.push_back(name);
            reply.succeed(JSONValue::null());
        });
    }
    ASSERT_TRUE(waitFor([&] { return done; }));
    Outcome count;
    // Asks the plug-in how much it had received before this call. A client that answered a bad
    // frame, even with an error, would make the count higher than 0.
    client->call(QStringLiteral("malformed/count"), std::nullopt, 5.0, count.completion());
    ASSERT_TRUE(waitFor([&] { return count.done(); }));

    EXPECT_EQ(count.result->value(), JSONValue(0));  // nothing was written back before
    EXPECT_TRUE(unexpected.empty());
    // A batch is refused as a whole and its message is not run. The responses here fail the rules
    // of JSONRPCResponse: no version, an id that is no integer, an error code that is no number.
    EXPECT_EQ(capture.text(), QByteArray("[PluginClient] unrecognized frame: [{\"jsonrpc\":\"2.0\",\"method\":\"bad/batch\"}]\n"
                                         "[PluginClient] unrecognized frame: not json\n"
                                         "[PluginClient] unrecognized frame: {\"id\":1,\"result\":true}\n"
                                         "[PluginClient] unrecognized frame: {\"jsonrpc\":\"2.0\",\"id\":7.5,\"result\":1}\n"
                                         "[PluginClient] unrecognized frame: {\"jsonrpc\":\"2.0\",\"id\":1,\"error\":{\"code\":\"x\"}}\n"));
}

TEST_F(PluginClientTest, DebugEchoShowsFramesBothWaysButNotRepliesAndStandardErrorIsCopiedUnchanged)
{
    StderrCapture capture;
    // An empty value is enough to turn the echo on: what matters is that the variable is set.
    qputenv("QIVLET_PLUGIN_DEBUG", "");
    launch("plugin-echo");
    client->setRequestHandler(QStringLiteral("host/ping"), [](auto, PluginRequestReply reply) { reply.succeed(JSONValue("pong")); });
    ASSERT_FALSE(client->notify(QStringLiteral("echo/send"), value(R"({"jsonrpc":"2.0","method":"host/ping","id":1})")));
    ASSERT_TRUE(waitFor([&] { return received.size() == 1; }));
    ASSERT_FALSE(client->notify(QStringLiteral("echo/stderr"), JSONValue("plug-in says\n")));
    sync();
    ASSERT_TRUE(waitFor([&] { return capture.text().contains("plug-in says\n"); }));
    qunsetenv("QIVLET_PLUGIN_DEBUG");

    const QList<QByteArray> lines = capture.text().split('\n');
    QList<QByteArray> toPlugin, fromPlugin;
    for (const QByteArray& line : lines) {
        // The prefix is 18 bytes long, since the arrow takes three in UTF-8: 7 for "[client", 3
        // for the arrow, 7 for "plugin]" and 1 for the blank. What is left after mid(18) is the
        // frame.
        if (line.startsWith("[client\xE2\x86\x92plugin] "))
            toPlugin.append(line.mid(18));
        else if (line.startsWith("[client\xE2\x86\x90plugin] "))
            fromPlugin.append(line.mid(18));
    }
    ASSERT_EQ(toPlugin.size(), 3);  // echo/send, echo/stderr, sync; not the reply "pong"
    EXPECT_EQ(object(QString::fromUtf8(toPlugin[0])).value("method"), QStringLiteral("echo/send"));
    EXPECT_FALSE(capture.text().contains("\"result\":\"pong\"}\n[client"));
    ASSERT_EQ(fromPlugin.size(), 3);  // the request, the report of the reply, the answer to sync
    EXPECT_EQ(object(QString::fromUtf8(fromPlugin[0])).value("method"), QStringLiteral("host/ping"));
    // What the plug-in writes to its standard error appears as a line by itself, without a prefix
    // from the client.
    EXPECT_TRUE(lines.contains("plug-in says"));
}

TEST_F(PluginClientTest, StandardErrorGoesToTheLineHandlerWhenOneIsSet)
{
    // Built by hand instead of through launch(), because the handler has to be in place before the
    // plug-in starts.
    client = std::make_unique<PluginClient>(BuiltProgram::helper("plugin-echo"), QStringList{}, std::nullopt, std::nullopt, scheduler);
    std::vector<QString> lines;
    client->setOnStderr([&lines](const QString& line) { lines.push_back(line); });
    ASSERT_TRUE(client->start());
    ASSERT_FALSE(client->notify(QStringLiteral("echo/stderr"), JSONValue("first\nsecond\n")));
    ASSERT_TRUE(waitFor([&] { return lines.size() == 2; }));
    // Lines come without their line break, and the break at the end of the text does not produce a
    // third, empty line.
    EXPECT_EQ(lines, (std::vector<QString>{"first", "second"}));
}

TEST_F(PluginClientTest, APluginThatStopsReadingIsTreatedAsDeadWithoutBlockingTheHost)
{
    StderrCapture capture;
    launch("plugin-silent", {QStringLiteral("--no-read")});
    // Lowered to 256 KiB so that the queue of unsent bytes fills quickly. Each message below
    // carries 16 KiB, so about 16 of them reach the limit once the pipe takes no more.
    client->setMaximumOutboundBytes(256 * 1024);
    Outcome waiting;
    client->call(QStringLiteral("x"), std::nullopt, 0.0, waiting.completion());
    const JSONValue payload(QString(16 * 1024, QLatin1Char('p')));
    std::optional<PluginCallError> failure;
    // The bound keeps a client that accepts everything from looping without end; 1000 messages are
    // about 16 MB, far beyond the limit set above.
    for (int i = 0; i < 1000 && !failure; ++i) {
        failure = client->notify(QStringLiteral("fill"), payload);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(failure && failure->writeFailure());

    ASSERT_TRUE(waitFor([&] { return !terminations.empty(); }));
    // No status: the plug-in is declared ended while its process is still alive, and only then is
    // the process stopped.
    EXPECT_EQ(terminations, (std::vector<std::optional<qint32>>{std::nullopt}));
    EXPECT_EQ(waiting.clientError(), PluginClientError::Case::NotRunning);
    scheduler.runDue();  // SIGTERM at once: closing its input cannot reach a plug-in that does not read
    ASSERT_TRUE(waitFor([&] { return !client->isProcessRunning(); }));
    EXPECT_TRUE(capture.text().contains("[PluginClient] plugin is not reading its input; stopping\n"));
}

TEST_F(PluginClientTest, WritingToAPluginThatClosedItsInputFailsWithoutSigpipe)
{
    struct sigaction previous = {};
    struct sigaction defaultAction = {};
    // With the default action a write to a closed pipe would kill the whole test program. The test
    // runner may have set another action, which is why the old one is kept and put back at the
    // end.
    defaultAction.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &defaultAction, &previous);
    launch("plugin-echo");
    ASSERT_FALSE(client->notify(QStringLiteral("echo/closeStdin")));

    // The child keeps the default disposition of SIGPIPE.
    QFile status(QStringLiteral("/proc/%1/status").arg(client->processId()));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    const auto match = QRegularExpression(QStringLiteral("SigIgn:\\s*([0-9a-f]+)")).match(QString::fromLatin1(status.readAll()));
    ASSERT_TRUE(match.hasMatch());
    // SigIgn is a hexadecimal mask in which signal n has bit n - 1. SIGPIPE is 13, so bit 12
    // (0x1000) must be clear.
    EXPECT_FALSE(match.captured(1).toULongLong(nullptr, 16) & (1ULL << (SIGPIPE - 1)));

    std::optional<PluginCallError> failure;
    // The plug-in closes its input in its own time, so the first writes may still succeed. Writing
    // is repeated until one fails.
    ASSERT_TRUE(waitFor([&] {
        failure = client->notify(QStringLiteral("n"), JSONValue(QString(4096, QLatin1Char('n'))));
        return failure.has_value();
    }));
    EXPECT_TRUE(failure->writeFailure());
    ::sigaction(SIGPIPE, &previous, nullptr);
}

TEST_F(PluginClientTest, DestroyingTheClientKillsAndReapsItsProcess)
{
    launch("plugin-silent", {QStringLiteral("--no-read")});
    const qint64 pid = client->processId();
    ASSERT_GT(pid, 0);
    client.reset();
    // Signal 0 only asks whether the process exists. One that was killed but not waited for would
    // still be found, so ESRCH proves that it was reaped too.
    EXPECT_EQ(::kill(pid_t(pid), 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

// A plug-in that started a process of its own (here a shell that leaves a `sleep`
// behind) takes it along however it ends: a stop it obeys, or the client's end.
TEST_F(PluginClientTest, WhatAPluginStartedEndsWithIt)
{
    const auto gone = ProcessTable::hasEnded;
    struct Case {
        const char* name;
        // Takes the owning pointer by reference because one of the cases destroys the client.
        std::function<void(std::unique_ptr<PluginClient>&)> end;
    };
    const Case cases[] = {
        {"stopped",
         [](std::unique_ptr<PluginClient>& client) {
             bool stopped = false;
             client->stop(2.0, [&] { stopped = true; });
             ASSERT_TRUE(waitFor([&] { return stopped; }));
         }},
        {"client destroyed", [](std::unique_ptr<PluginClient>& client) { client.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString pidFile = folder.filePath(QStringLiteral("child.pid"));
        // The argument after the script becomes $0, which carries the path of the pid file to the
        // inner shell. That shell turns into the sleep by exec, so the pid it wrote down stays
        // valid. Its streams lead to /dev/null so that it does not hold the plug-in's pipes open,
        // and the read loop ends when the input closes.
        client = std::make_unique<PluginClient>(
            QStringLiteral("/bin/sh"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral(R"(sh -c '%1; exec sleep 300' "$0" </dev/null >/dev/null 2>&1 & while read line; do :; done)")
                            .arg(QLatin1String(ProcessTable::kRecordPid)),
                        pidFile},
            std::nullopt, std::nullopt, scheduler);
        QString error;
        ASSERT_TRUE(client->start(&error)) << error.toStdString();
        qint64 child = 0;
        // The file can exist before the number is in it. Empty text converts to 0, so the wait
        // goes on until a real pid is read.
        ASSERT_TRUE(waitFor([&] {
            QFile file(pidFile);
            return file.open(QIODevice::ReadOnly) && (child = file.readAll().trimmed().toLongLong()) > 0;
        }));
        // Makes sure that the sleep runs before the plug-in ends; otherwise the check below would
        // pass without proving anything.
        ASSERT_FALSE(gone(child));
        c.end(client);
        EXPECT_TRUE(waitFor([&] { return gone(child); })) << "sleep " << child << " still runs";
    }
}

TEST_F(PluginClientTest, PluginsDieWithAHostThatEndsWithoutCleaningUp)
{
    QProcess host;
    // The host is a separate process, so that it can end without running the client's destructor
    // in this one. It prints the pid to watch.
    host.start(BuiltProgram::helper("plugin-host"), {BuiltProgram::helper("plugin-silent"), QStringLiteral("--no-read")});
    ASSERT_TRUE(host.waitForFinished(15000));
    bool ok = false;
    const qint64 pid = host.readAllStandardOutput().trimmed().toLongLong(&ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(waitFor([pid] { return ProcessTable::hasEnded(pid); }));
}

// A plug-in that leaves a helper behind which detaches as a daemon does (a session
// of its own after a double fork, out of reach of the plug-in's process group)
// takes it along however it ends, ends with its own status, and the log names
// what was ended.
TEST_F(PluginClientTest, WhatAPluginDetachesEndsWithItHoweverItEnds)
{
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<PluginClient>&)> end;
        // The three known ends give 0 when the loop over the input finishes, 3 for the exit the
        // script takes by itself, and SIGKILL for kill().
        std::optional<qint32> status;  // none: not told (the client is gone)
    };
    const Case cases[] = {
        {"its input closes",
         [](std::unique_ptr<PluginClient>& client) {
             bool stopped = false;
             client->stop(2.0, [&] { stopped = true; });
             ASSERT_TRUE(waitFor([&] { return stopped; }));
         },
         0},
        {"it exits by itself", [](std::unique_ptr<PluginClient>& client) { ASSERT_FALSE(client->notify(QStringLiteral("exit"))); }, 3},
        {"it is killed", [](std::unique_ptr<PluginClient>& client) { client->kill(); }, SIGKILL},
        {"its client goes", [](std::unique_ptr<PluginClient>& client) { client.reset(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StderrCapture capture;
        terminations.clear();
        QTemporaryDir folder;
        const QString pidFile = folder.filePath(QStringLiteral("helper.pid"));
        client = std::make_unique<PluginClient>(QStringLiteral("/bin/sh"), PluginPackageFixture::detachingShell(pidFile),
                                                std::nullopt, std::nullopt, scheduler);
        client->setName(QStringLiteral("detacher"));
        client->setTerminationHandler([this](std::optional<qint32> status) { terminations.push_back(status); });
        QString error;
        ASSERT_TRUE(client->start(&error)) << error.toStdString();
        QList<qint64> helpers;
        ASSERT_TRUE(waitFor([&] { return !(helpers = ProcessTable::pidsIn(pidFile)).isEmpty(); }));
        // The premise of the test: a helper still in the plug-in's session would be no detached
        // one, and its end would show little.
        ASSERT_NE(ProcessTable::sessionOf(helpers[0]), ProcessTable::sessionOf(client->processId())) << "the helper did not detach";

        // The pid is already held in helpers, so the check that follows needs nothing from the
        // client, which may be gone.
        c.end(client);
        EXPECT_TRUE(waitFor([&] { return ProcessTable::hasEnded(helpers[0]); })) << "helper " << helpers[0] << " still runs";
        // Without a client there is no one to call the termination handler, so waiting for a
        // report would run into the time limit.
        if (!c.status)
            continue;
        ASSERT_TRUE(waitFor([&] { return !terminations.empty(); }));
        EXPECT_EQ(terminations, (std::vector<std::optional<qint32>>{c.status}));
        const QByteArray log = capture.text();
        // The line begins with the name given by setName() and lists a process by pid and program
        // name, which lets a reader of the log tell which plug-in left it.
        EXPECT_TRUE(log.contains("[PluginReaper] detacher: ending ") && log.contains(QByteArray::number(helpers[0]) + " (sleep)\n"))
            << log.toStdString();
    }
}

// Where no container holds a plug-in and its reaper is killed (kill -9, the OOM
// killer), what left for a session of its own is handed to the system, out of the
// reaper's reach: the client ends it, with or without the mark of the run in its
// environment, and says what it ended.
TEST_F(PluginClientTest, WhatAPluginDetachesEndsWhenItsReaperIsKilledWithoutAContainer)
{
    // Asks for no container. With one, the kernel or the service manager could end the helpers,
    // and the client's own search would not be put to the test.
    const ReaperTrying reaper("none");
    const struct {
        const char* name;
        const char* helper;
    } cases[] = {
        {"a session with two sleeps", R"(setsid sh -c '@RECORD@; sleep 301 & sleep 311' "$0")"},
        {"one that drops its environment", R"(setsid sh -c '@RECORD@; env -i sleep 301 & env -i sleep 311 & wait' "$0")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StderrCapture capture;
        terminations.clear();
        QTemporaryDir folder;
        const QString pidFile = folder.filePath(QStringLiteral("helper.pid"));
        // Declared after the folder and so destroyed before it, while the pid file can still be
        // read.
        const ProcessTable::SessionsSweep sweep(pidFile);
        client = std::make_unique<PluginClient>(
            QStringLiteral("/bin/sh"),
            QStringList{QStringLiteral("-c"),
                        QString::fromLatin1(c.helper).replace(QStringLiteral("@RECORD@"), QLatin1String(ProcessTable::kRecordPid))
                            + QStringLiteral(" </dev/null >/dev/null 2>&1 & while read line; do :; done"),
                        pidFile},
            std::nullopt, std::nullopt, scheduler);
        client->setName(QStringLiteral("detacher"));
        client->setTerminationHandler([this](std::optional<qint32> status) { terminations.push_back(status); });
        ASSERT_TRUE(client->start());
        QList<qint64> leaders;
        ASSERT_TRUE(waitFor([&] { return !(leaders = ProcessTable::pidsIn(pidFile)).isEmpty(); }));
        // setsid makes the shell the leader of a new session, and a session bears the pid of its
        // leader. The pid that the shell recorded is therefore also the session to search.
        const qint64 session = leaders[0];
        QList<qint64> helpers;
        // Three are the shell that leads the session and its two sleeps. Killing the reaper sooner
        // could miss a sleep that has not started.
        ASSERT_TRUE(waitFor([&] { return (helpers = ProcessTable::inSession(session)).size() == 3; }));

        // processId() is the reaper's pid, not the plug-in's, so this takes away the process that
        // would otherwise have cleaned up.
        ASSERT_EQ(::kill(pid_t(client->processId()), SIGKILL), 0);
        ASSERT_TRUE(waitFor([&] { return !terminations.empty(); }));
        EXPECT_TRUE(waitFor([&] { return ProcessTable::inSession(session).isEmpty(); }))
            << ProcessTable::inSession(session).size() << " left in the helper's session";
        const QByteArray log = capture.text();
        EXPECT_TRUE(log.contains("[PluginClient] detacher: ending ")) << log.toStdString();
        // The shell is logged as "(sh)" and a sleep as "(sleep)", so " (s" after the pid fits
        // both.
        for (const qint64 helper : helpers)
            EXPECT_TRUE(log.contains(QByteArray::number(helper) + " (s")) << helper << " is not named: " << log.toStdString();
    }
}

// Also when its host is killed and nothing of the host's own runs any more.
TEST_F(PluginClientTest, WhatAPluginDetachesEndsWhenItsHostIsKilled)
{
    QTemporaryDir folder;
    const QString pidFile = folder.filePath(QStringLiteral("helper.pid"));
    QProcess host;
    // The host runs a reaper given by path and stays alive, so that the test chooses the moment of
    // its death. Its first line of output is the pid of the reaper.
    host.start(BuiltProgram::helper("plugin-host"),
               QStringList{QStringLiteral("--reaper"), BuiltProgram::path(QStringLiteral("qivlet-plugin-reaper")), QStringLiteral("--stay"),
                           QStringLiteral("/bin/sh")}
                   + PluginPackageFixture::detachingShell(pidFile));
    ASSERT_TRUE(host.waitForStarted());
    QList<qint64> helpers;
    ASSERT_TRUE(waitFor([&] { return !(helpers = ProcessTable::pidsIn(pidFile)).isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return host.canReadLine(); }));
    const qint64 reaper = host.readLine().trimmed().toLongLong();
    ASSERT_GT(reaper, 0);

    host.kill();
    ASSERT_TRUE(host.waitForFinished());
    // Both are checked: a reaper that ended first without clearing up would leave the helper
    // running.
    EXPECT_TRUE(waitFor([&] { return ProcessTable::hasEnded(helpers[0]) && ProcessTable::hasEnded(reaper); }));
}

// A helper that sheds all it inherited (an empty environment, a session of its own
// after a double fork, so that neither the mark of the run nor its group nor its
// tree leads to it) still ends with the plug-in's container when its reaper is
// killed; after its host is killed too, nothing of the run is left. So for a host of
// a user without privileges (nobody, when the test runs as root), whose reaper takes
// the best there is as it does for every user.
TEST_F(PluginClientTest, AHelperThatShedsAllItInheritedEndsWithItsKilledReaper)
{
    const struct {
        const char* kind;  // none: the reaper as it is
        bool unprivileged;
    } cases[] = {{"pid", false}, {"user", false}, {nullptr, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind ? c.kind : "a user without privileges");
        // The wrapper exists only for the named kinds, and it must live as long as the host may
        // run the script in its folder.
        const std::optional<ReaperTrying> trying = c.kind ? std::make_optional<ReaperTrying>(c.kind) : std::nullopt;
        const QString reaper = trying ? trying->path() : BuiltProgram::path(QStringLiteral("qivlet-plugin-reaper"));
        QTemporaryDir folder;
        // A temporary folder is open to its owner alone. The host may run as another user here,
        // and its helper has to write the pid file into it.
        QFile(folder.path()).setPermissions(QFile::Permissions(0x7777));
        const QString pidFile = folder.filePath(QStringLiteral("helper.pid"));
        const ProcessTable::SessionsSweep sweep(pidFile);
        QStringList command{BuiltProgram::helper("plugin-host"), QStringLiteral("--reaper"), reaper, QStringLiteral("--stay"),
                            QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                            QStringLiteral(R"(env -i setsid sh -c '%1; exec sleep 302' "$0" </dev/null >/dev/null 2>&1 & )"
                                           R"(while read line; do :; done)")
                                .arg(QLatin1String(ProcessTable::kRecordPid)),
                            pidFile};
        // Only root can and must give up its rights. Any other user is without privileges already
        // and runs the host directly.
        if (c.unprivileged && ::geteuid() == 0)
            command = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")} + command;
        QProcess host;
        // The arguments are passed by reference, so once takeFirst() has removed the program from
        // the list, only its arguments are left in it. With setpriv the whole command stays in the
        // list and is run by setpriv.
        host.start(c.unprivileged && ::geteuid() == 0 ? QStringLiteral("setpriv") : command.takeFirst(), command);
        ASSERT_TRUE(host.waitForStarted());
        ASSERT_TRUE(waitFor([&] { return host.canReadLine(); }));
        const qint64 reaperProcess = host.readLine().trimmed().toLongLong();
        QList<qint64> helpers;
        ASSERT_TRUE(waitFor([&] {
            helpers = ProcessTable::pidsIn(pidFile);
            // The pid is written by the shell before it becomes the sleep. Waiting for the name
            // makes sure that the environment and the session read below are the final ones.
            return !helpers.isEmpty() && ProcessTable::nameOf(helpers[0]) == "sleep";
        }));
        const qint64 helper = helpers[0];
        ASSERT_FALSE(ProcessTable::environmentOf(helper).contains("QIVLET_PLUGIN_RUN=")) << "the helper kept the run's mark";
        ASSERT_NE(ProcessTable::sessionOf(helper), ProcessTable::sessionOf(reaperProcess));
        // A process has one pid for each nested PID namespace it is in, so two mean the outer one
        // and one of its own.
        EXPECT_EQ(ProcessTable::namespacePids(helper).size(), 2) << "the helper is in no PID namespace of its own";

        ASSERT_EQ(::kill(pid_t(reaperProcess), SIGKILL), 0);
        // The host is still alive at this point, so the end of the helper comes from the death of
        // the reaper and not from that of the host.
        EXPECT_TRUE(waitFor([&] { return ProcessTable::hasEnded(helper); })) << "helper " << helper << " still runs";
        host.kill();
        ASSERT_TRUE(host.waitForFinished());
        EXPECT_TRUE(ProcessTable::hasEnded(helper));
        EXPECT_TRUE(waitFor([&] { return ProcessTable::hasEnded(reaperProcess); }));
    }
}

// In each container a plug-in works as it would without one: a child of its own
// reads the user's file, and a server on the loopback answers it. In a namespace it
// is its first process but one (the second), with its user mapped to itself in a
// user namespace; the log says nothing of a fallback.
TEST_F(PluginClientTest, APluginWorksAsBeforeInEachContainer)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            // TCP may deliver the four bytes in pieces, so they are gathered in a property of the
            // socket until "ping" is complete.
            socket->setProperty("heard", socket->property("heard").toByteArray() + socket->readAll());
            if (socket->property("heard").toByteArray() == "ping") {
                socket->write("pong");
                socket->disconnectFromHost();
            }
        });
    });
    QTemporaryDir folder;
    const QString note = folder.filePath(QStringLiteral("note.txt"));
    QFile file(note);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("the user's own words") > 0);
    file.close();
    // A line of the user map holds the first id inside, the first id outside and the length. For
    // user 1000 it is "1000 1000 1": one user, mapped to itself.
    const QByteArray ownMap = QByteArray::number(::getuid()) + ' ' + QByteArray::number(::getuid()) + " 1";
    const struct {
        const char* kind;
        bool pidNamespace;
        QByteArray userMap;  // of the plug-in
    } cases[] = {
        {"pid", true, ProcessTable::userMap(::getpid())},
        {"user", true, ownMap},
        {"none", false, ProcessTable::userMap(::getpid())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const ReaperTrying reaper(c.kind);
        StderrCapture capture;
        terminations.clear();
        launch("plugin-echo");
        Outcome probe;
        // One call has the plug-in read the file, speak to the server and tell its own pid, so a
        // single answer covers files, network and process numbers.
        client->call(QStringLiteral("echo/probe"),
                     JSONValue::fromQJson(QJsonObject{{"file", note}, {"port", int(server.serverPort())}}), 10.0, probe.completion());
        ASSERT_TRUE(waitFor([&] { return probe.done(); }));
        ASSERT_TRUE(probe.result->ok()) << probe.result->error().description().toStdString();
        const QJsonObject seen = probe.result->value().toQJson()->toObject();
        EXPECT_EQ(seen.value("read").toString(), "the user's own words");
        EXPECT_EQ(seen.value("answer").toString(), "pong");

        const qint64 plugin = pluginUnder(client->processId(), "plugin-echo");
        ASSERT_GT(plugin, 0);
        EXPECT_EQ(ProcessTable::namespacePids(plugin), (c.pidNamespace ? QList<qint64>{plugin, 2} : QList<qint64>{plugin}));
        // In a namespace the plug-in sees itself as 2, while the process table outside shows its
        // ordinary pid. Without one both numbers are the same.
        EXPECT_EQ(seen.value("pid").toInteger(), c.pidNamespace ? 2 : plugin);
        EXPECT_EQ(ProcessTable::userMap(plugin), c.userMap);

        bool stopped = false;
        client->stop(2.0, [&] { stopped = true; });
        ASSERT_TRUE(waitFor([&] { return stopped; }));
        // Status 0 shows that the plug-in's own exit status comes through whichever container
        // holds it.
        EXPECT_EQ(terminations, (std::vector<std::optional<qint32>>{0}));
        EXPECT_FALSE(capture.text().contains("[PluginReaper]")) << capture.text().toStdString();
    }
}

// Where the system offers no namespace, scopes of the user's service manager hold
// the plug-in: its own, bound to that of a holder that dies with the reaper. Here a
// stand-in for systemd-run runs what it is given at once, as it would once the
// scope is made; one that makes none leaves the plug-in as without a container.
TEST_F(PluginClientTest, WithoutANamespaceTheServiceManagersScopesHoldThePlugin)
{
    const struct {
        const char* name;
        const char* systemdRun;
        bool held;
    } cases[] = {
        {"the manager makes both scopes", R"(while [ "$1" != "--" ]; do shift; done; shift; exec "$@")", true},
        {"the manager makes none", "exit 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("systemd")) && QDir(folder.path()).mkpath(QStringLiteral("bin")));
        QLocalServer manager;
        // A user's systemd manager keeps a socket at this place under XDG_RUNTIME_DIR. Listening
        // here plays the part of a running manager, so the result does not depend on the machine.
        ASSERT_TRUE(manager.listen(folder.filePath(QStringLiteral("systemd/private"))));
        const QString calls = folder.filePath(QStringLiteral("calls"));
        QFile script(folder.filePath(QStringLiteral("bin/systemd-run")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each run appends its arguments as one line to the file, which lets the test count the
        // runs and check the options given.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + QFile::encodeName(calls) + "'\n" + c.systemdRun + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        PluginClient::Environment environment;
        const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
        // Starts from a full copy of the system's environment, so that only the two variables set
        // below differ for the plug-in.
        for (const QString& name : system.keys())
            environment.insert(name, system.value(name));
        environment.insert(QStringLiteral("PATH"), folder.filePath(QStringLiteral("bin")) + QLatin1Char(':') + system.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());

        const ReaperTrying reaper("scope");
        StderrCapture capture;
        terminations.clear();
        client = std::make_unique<PluginClient>(BuiltProgram::helper("plugin-echo"), QStringList{}, environment, std::nullopt, scheduler);
        client->setTerminationHandler([this](std::optional<qint32> status) { terminations.push_back(status); });
        ASSERT_TRUE(client->start());
        // An answer proves that the plug-in is running. As it is started through the second call,
        // both lines must be in the file by then.
        sync();
        // The holder is a second process of the reaper's program. Its name of 20 characters
        // appears cut to 15, "qivlet-plugin-r".
        const qint64 holder = pluginUnder(client->processId(), "qivlet-plugin-r");
        QFile made(calls);
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = made.readAll().trimmed().split('\n');
        // The unit's name carries the reaper's pid, which keeps two runs of the same plug-in
        // apart.
        const QByteArray unit = "qivlet-plugin-plugin-echo-" + QByteArray::number(client->processId());
        if (c.held) {
            ASSERT_EQ(lines.size(), 2);
            EXPECT_TRUE(lines[0].startsWith("--user --scope --quiet --collect --unit=" + unit + "-holder.scope -- "
                                            + QFile::encodeName(BuiltProgram::path(QStringLiteral("qivlet-plugin-reaper"))) + " --hold "))
                << lines[0].constData();
            EXPECT_EQ(lines[1], "--user --scope --quiet --collect --unit=" + unit + ".scope -p BindsTo=" + unit + "-holder.scope -p After="
                                    + unit + "-holder.scope -p TimeoutStopSec=500ms -- " + QFile::encodeName(BuiltProgram::helper("plugin-echo")));
            EXPECT_GT(holder, 0) << "no holder runs";
            EXPECT_FALSE(capture.text().contains("[PluginReaper]")) << capture.text().toStdString();
        } else {
            // The first call was for the holder's scope. When it fails the second is not tried,
            // since the plug-in's scope would have nothing to be bound to.
            EXPECT_EQ(lines.size(), 1);
            EXPECT_EQ(holder, 0);
            EXPECT_TRUE(capture.text().contains("[PluginReaper] plugin-echo: no container holds its processes (user service manager's scope: "))
                << capture.text().toStdString();
        }

        bool stopped = false;
        client->stop(2.0, [&] { stopped = true; });
        ASSERT_TRUE(waitFor([&] { return stopped; }));
        EXPECT_EQ(terminations, (std::vector<std::optional<qint32>>{0}));
        if (holder > 0) {
            // Checked without a wait: when stop() reports the end, the holder must be gone
            // already.
            EXPECT_TRUE(ProcessTable::hasEnded(holder)) << "the holder outlived the reaper";
        }
    }
}

// Output that is no message is counted: a few lines are logged, and a plug-in that
// keeps sending it is stopped at once with its cause, whether it obeys SIGTERM or
// not. A line without end is refused as too large and the plug-in ended even when
// it ignores SIGTERM.
TEST_F(PluginClientTest, APluginThatKeepsSendingWhatTheHostCannotReadIsStoppedWithAFewLinesLogged)
{
    using Case = PluginClientError::Case;
    const QByteArray tooLarge = "[PluginClient] plugin frame exceeded 1048576 bytes; terminating\n";
    const struct {
        const char* name;
        QStringList command;
        Case failure;  // of the call that waited
        // The cause can differ from the failure above. In the second case the first long line
        // fails the waiting call as too large, while the plug-in is stopped later for sending too
        // many such lines.
        Case cause;
        // Empty where the client declares the end before the process has exited. The third
        // plug-in's end is reported only with its exit, so the first wait below must not ask for a
        // termination there.
        std::optional<qint32> status;
        bool ignoresSigterm;
        QByteArray logged;
        int loggedTimes;
    } cases[] = {
        {"lines without pause", {"/usr/bin/yes", "unframed bytes"}, Case::UnreadableOutput, Case::UnreadableOutput, std::nullopt,
         false, "[PluginClient] unrecognized frame: unframed bytes\n", 5},
        {"lines too long, SIGTERM ignored",
         {"/bin/sh", "-c", "trap '' TERM; while :; do head -c 1100000 /dev/zero; echo; done"}, Case::FrameTooLarge,
         Case::UnreadableOutput, std::nullopt, true, tooLarge, 5},
        {"one line without end, SIGTERM ignored", {"/bin/sh", "-c", "trap '' TERM; exec cat /dev/zero"}, Case::FrameTooLarge,
         Case::FrameTooLarge, SIGKILL, true, tooLarge, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StderrCapture capture;
        terminations.clear();
        client = std::make_unique<PluginClient>(c.command[0], c.command.mid(1), std::nullopt, std::nullopt, scheduler);
        client->setName(QStringLiteral("flood"));
        client->setTerminationHandler([this](std::optional<qint32> status) { terminations.push_back(status); });
        ASSERT_TRUE(client->start());
        Outcome waiting;
        client->call(QStringLiteral("x"), std::nullopt, 0.0, waiting.completion());
        // With the clock standing still, as a flood faster than any allowance.
        ASSERT_TRUE(waitFor([&] { return waiting.done() && (c.status || !terminations.empty()); }));
        EXPECT_EQ(waiting.clientError(), c.failure);
        // SIGTERM now, SIGKILL a second later.
        scheduler.runDue();
        // In the shell scripts trap '' makes SIGTERM ignored, and that lasts across exec and in
        // child processes. Only the SIGKILL a second later ends them.
        if (c.ignoresSigterm)
            scheduler.advance(1000ms);
        ASSERT_TRUE(waitFor([&] { return !client->isProcessRunning() && !terminations.empty(); }));
        EXPECT_EQ(terminations, (std::vector<std::optional<qint32>>{c.status}));
        ASSERT_TRUE(client->endCause());
        EXPECT_EQ(client->endCause()->kind(), c.cause);

        const QByteArray log = capture.text();
        // Of the repeated lines five are logged in full; the rest show up only in the summary.
        EXPECT_EQ(log.count(c.logged), c.loggedTimes) << log.toStdString();
        if (c.cause == Case::UnreadableOutput) {
            // The clock stood still: the burst, and the first line past it.
            EXPECT_EQ(client->unreadableOutput().lines(), PluginUnreadableOutput::burstLines + 1);
            EXPECT_EQ(log.count("[PluginClient] flood: more output the host cannot read is counted, not logged\n"), 1);
            // 21 is burstLines + 1, the same number as above: the first line beyond the burst is
            // the one that triggers the stop.
            EXPECT_EQ(log.count("[PluginClient] flood: sent 21 lines ("), 1);
        }
        // Holds for the log as a whole, so a line that is expected nowhere above cannot make it
        // grow with the flood either.
        EXPECT_LT(log.size(), 4096);
    }
}

// What a plug-in writes to its standard error reaches the host's log only within
// its budget: over a minute of 64 KiB a second the log holds the burst, the steady
// rate and the reports of what was dropped, and the plug-in runs on; one that
// writes far more than any log takes is stopped.
TEST_F(PluginClientTest, StandardErrorReachesTheLogWithinItsBudgetAndAFloodIsStopped)
{
    {
        StderrCapture capture;
        launch("plugin-echo");
        client->setName(QStringLiteral("noisy"));
        const PluginLogBudget& budget = client->logBudget();
        // The line break is part of the size, so each chunk is one line of exactly 64 KiB.
        const JSONValue chunk(QString(64 * 1024 - 1, QLatin1Char('n')) + QLatin1Char('\n'));
        for (int second = 0; second < 60; ++second) {
            const qint64 seen = budget.passed() + budget.dropped();
            ASSERT_FALSE(client->notify(QStringLiteral("echo/stderr"), chunk));
            // Waits until the whole chunk has been counted, as passed or as dropped. Moving the
            // clock sooner would let the rest of it draw on the next second's allowance.
            ASSERT_TRUE(waitOnEvents([&] { return budget.passed() + budget.dropped() >= seen + 64 * 1024; })) << "second " << second;
            scheduler.advance(1000ms);
        }
        const QByteArray log = capture.text();
        const int reports = int(log.count("[PluginClient] noisy: dropped "));
        EXPECT_EQ(reports, 1) << "at the first drop; the next a minute later";
        // The log may hold the burst, 60 seconds at the steady rate and up to 200 bytes for each
        // report. Anything more means that the budget was passed by.
        EXPECT_LE(log.size(), PluginLogBudget::burstBytes + 60 * PluginLogBudget::bytesPerSecond + reports * 200);
        // The plug-in wrote 60 x 65536 = 3932160 bytes. What is not in the log must have been
        // counted as dropped, not lost unnoticed.
        EXPECT_GE(budget.dropped(), 60 * 64 * 1024 - log.size());
        EXPECT_TRUE(client->isProcessRunning());
        // Being noisy at this rate costs a plug-in its log lines but not its life; only the flood
        // below counts as a cause to stop it.
        EXPECT_FALSE(client->endCause());
    }
    StderrCapture capture;
    terminations.clear();
    client = std::make_unique<PluginClient>(QStringLiteral("/bin/sh"),
                                            QStringList{QStringLiteral("-c"), QStringLiteral("yes 'noise from the plug-in' >&2")},
                                            std::nullopt, std::nullopt, scheduler);
    client->setName(QStringLiteral("flood"));
    client->setTerminationHandler([this](std::optional<qint32> status) { terminations.push_back(status); });
    ASSERT_TRUE(client->start());
    // The scheduler stands still here, so the budget gets no new allowance and the flood is judged
    // by its amount alone. The wait without pauses keeps the reading fast enough to get there
    // soon.
    ASSERT_TRUE(waitOnEvents([&] { return !terminations.empty(); }));
    ASSERT_TRUE(client->endCause());
    EXPECT_EQ(client->endCause()->kind(), PluginClientError::Case::LogFlood);
    scheduler.runDue();
    ASSERT_TRUE(waitFor([&] { return !client->isProcessRunning(); }));
    // The 1024 bytes leave room for the client's own messages on top of the burst.
    EXPECT_LE(capture.text().size(), PluginLogBudget::burstBytes + 1024);
    EXPECT_TRUE(capture.text().contains("more than any log takes; stopping\n"));
}

TEST_F(PluginClientTest, AProgramThatCannotBeRunLeavesTheClientNotStarted)
{
    PluginClient missing(QStringLiteral("/nonexistent/plugin"), {}, std::nullopt, std::nullopt, scheduler);
    QString error;
    // The failure has to come from start() itself. Reported later as the exit of a process, it
    // would look like a plug-in that ran and ended.
    EXPECT_FALSE(missing.start(&error));
    EXPECT_FALSE(error.isEmpty());
    // A failed start leaves the client in the state before it, so calls are turned down at once
    // with id 0, as they are after an exit.
    EXPECT_FALSE(missing.isStarted());
    Outcome outcome;
    EXPECT_EQ(missing.call(QStringLiteral("x"), std::nullopt, std::nullopt, outcome.completion()), 0);
    EXPECT_EQ(outcome.clientError(), PluginClientError::Case::NotRunning);
}
