// The system runner's two forms against real short programs, and the fake's answers.
#include "foundation/FakeProcessRunner.h"
#include "foundation/ManualScheduler.h"
#include "foundation/SystemProcessRunner.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

// Wraps a script as a /bin/sh -c request, so that each case can state its output, exit status and
// input in one line.
ProcessRunner::Request shell(const QString& script, const QByteArray& input = {}, std::chrono::milliseconds timeout = 20s)
{
    ProcessRunner::Request request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = {QStringLiteral("-c"), script};
    request.standardInput = input;
    request.timeout = timeout;
    return request;
}

// Turns the asynchronous form into a plain call. The context and the answer live on this frame,
// which stays until the wait ends; if no result came by then, the return is empty and the caller
// has to check it.
std::optional<ProcessRunner::Result> startAndWait(ProcessRunner& runner, const ProcessRunner::Request& request)
{
    QObject context;
    std::optional<ProcessRunner::Result> answer;
    runner.start(request, &context, [&answer](const ProcessRunner::Result& result) { answer = result; });
    EXPECT_FALSE(answer.has_value()) << "start() answers later, never before it returns";
    waitUntil([&answer] { return answer.has_value(); });
    return answer;
}

TEST(SystemProcessRunner, BothFormsReportOutputsExitAndFailures)
{
    ProcessRunner::Request missing;
    missing.program = QStringLiteral("/nonexistent/tool");
    // Each row is the full expected result of one request, and both forms of the runner must
    // produce it. The exit code of -1 in the last row is not compared, since that program never
    // starts.
    const struct {
        const char* name;
        ProcessRunner::Request request;
        bool started;
        bool succeeded;
        int exitCode;
        QByteArray out;
        QByteArray err;
    } cases[] = {
        {"success", shell("printf out; printf err >&2"), true, true, 0, "out", "err"},
        {"exit status", shell("exit 3"), true, false, 3, "", ""},
        {"input", shell("cat", "piped"), true, true, 0, "piped", ""},
        {"not started", missing, false, false, -1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SystemProcessRunner runner;
        // The blocking form goes first and the asynchronous one repeats the same request, so each
        // script runs twice and must not depend on what an earlier run left.
        const ProcessRunner::Result blocking = runner.run(c.request);
        const std::optional<ProcessRunner::Result> later = startAndWait(runner, c.request);
        ASSERT_TRUE(later.has_value());
        for (const ProcessRunner::Result& result : {blocking, *later}) {
            EXPECT_EQ(result.started, c.started);
            EXPECT_EQ(result.succeeded(), c.succeeded);
            EXPECT_FALSE(result.timedOut);
            // A program that never started has no exit status to compare; what it owes the caller
            // instead is an error text.
            if (c.started)
                EXPECT_EQ(result.exitCode, c.exitCode);
            else
                EXPECT_FALSE(result.error.isEmpty());
            EXPECT_EQ(result.standardOutput, c.out);
            EXPECT_EQ(result.standardError, c.err);
        }
    }
}

TEST(SystemProcessRunner, StartTimesOutOnTheScheduler)
{
    // The time-out is the scheduler's: moving the manual clock ends the run.
    ManualScheduler scheduler;
    SystemProcessRunner runner(&scheduler);
    QObject context;
    std::optional<ProcessRunner::Result> answer;
    runner.start(shell("sleep 30", {}, 5s), &context, [&answer](const ProcessRunner::Result& r) { answer = r; });
    // The one pending entry is the run's time-out, which shows that start() has put it on the
    // scheduler passed in.
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    // One millisecond short of the 5 s limit nothing may have ended; the next step makes it
    // exactly 5000 ms.
    scheduler.advance(4999ms);
    EXPECT_FALSE(answer.has_value());
    scheduler.advance(1ms);
    // Reaching the limit on the manual clock ends the run, but the answer may still need the event
    // loop, hence a wait in real time.
    ASSERT_TRUE(waitUntil([&answer] { return answer.has_value(); }));
    EXPECT_TRUE(answer->timedOut);
    // A run ended by its time-out is reported as timed out and not also as a crash, so callers can
    // tell the two apart.
    EXPECT_FALSE(answer->crashed);
    EXPECT_FALSE(answer->succeeded());
    EXPECT_EQ(answer->error, QStringLiteral("timed out after 5000 ms"));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(SystemProcessRunner, NoAnswerReachesACallerThatHasGone)
{
    ManualScheduler scheduler;
    SystemProcessRunner runner(&scheduler);
    bool answered = false;
    bool other = false;
    {
        // The context is destroyed right after start() returns, before the event loop has had a
        // turn to deliver the result.
        QObject context;
        runner.start(shell("exit 0"), &context, [&answered](const ProcessRunner::Result&) { answered = true; });
    }
    QObject context;
    // A callback that must not come cannot be waited for, so a second run with a living context
    // gives the test something to wait on.
    runner.start(shell("exit 0"), &context, [&other](const ProcessRunner::Result&) { other = true; });
    // Both runs ended: each takes its time-out off the clock as it ends.
    ASSERT_TRUE(waitUntil([&] { return other && scheduler.pendingCount() == 0; }));
    EXPECT_FALSE(answered);
    // Objects left to deleteLater() are deleted here, while the runner and the scheduler still
    // exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SystemProcessRunner, StartDetachedLetsTheProgramGo)
{
    QTemporaryDir folder;
    const QString marker = folder.filePath(QStringLiteral("detached"));
    SystemProcessRunner runner;
    ProcessRunner::Request request = shell(QStringLiteral("echo x > \"$1\""));
    // With sh -c, the first argument after the script becomes $0 and the next one $1, so "sh" only
    // fills the first place and the marker path is what the script writes to.
    request.arguments << QStringLiteral("sh") << marker;
    ASSERT_TRUE(runner.startDetached(request));
    // A detached program reports nothing back, so the file it creates is the only sign that it
    // ran.
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(marker); }, 10s));
    request.program = folder.filePath(QStringLiteral("no such program"));
    EXPECT_FALSE(runner.startDetached(request));
}

TEST(FakeProcessRunner, StartAnswersAtOnceOrAfterItsDuration)
{
    FakeProcessRunner runner;
    runner.setResult(QStringLiteral("tool"), FakeProcessRunner::failure(2, "no"));
    ProcessRunner::Request request;
    request.program = QStringLiteral("tool");
    std::optional<ProcessRunner::Result> answer;
    // With no duration set, the fake answers inside start() itself, unlike the system runner, and
    // takes a null context.
    runner.start(request, nullptr, [&answer](const ProcessRunner::Result& r) { answer = r; });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->exitCode, 2);

    ManualScheduler scheduler;
    // From here on an answer is due 3 s after its start on the manual clock: absent at 2999 ms,
    // there at 3000.
    runner.setDuration(&scheduler, 3s);
    answer.reset();
    // The context is on the heap so that it can be destroyed in the middle of a run further down.
    auto context = std::make_unique<QObject>();
    runner.start(request, context.get(), [&answer](const ProcessRunner::Result& r) { answer = r; });
    scheduler.advance(2999ms);
    EXPECT_FALSE(answer.has_value());
    scheduler.advance(1ms);
    EXPECT_TRUE(answer.has_value());

    answer.reset();
    runner.start(request, context.get(), [&answer](const ProcessRunner::Result& r) { answer = r; });
    // The caller goes while its answer is still pending, so moving the clock to the due time must
    // not call back.
    context.reset();
    scheduler.advance(3s);
    EXPECT_FALSE(answer.has_value()) << "its caller has gone";
    // All three starts are recorded, including the one whose answer was dropped.
    EXPECT_EQ(runner.commandLines(), (QStringList{"tool", "tool", "tool"}));
}

}  // namespace
