// The AI tools' processes: found from a hook's process past the shells between, and
// watched until they end.
#include "DaemonTestAgent.h"

#include "agent/ProcessStat.h"
#include "agent/ToolProcess.h"
#include "agent/ToolProcesses.h"
#include "support/NamedProcess.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

using Session = ToolProcesses::Session;

// The process a script wrote the id of to `file`, once it has.
pid_t writtenPid(const QString& file)
{
    pid_t pid = 0;
    waitUntil([&] {
        QFile written(file);
        pid = written.open(QIODevice::ReadOnly) ? pid_t(written.readAll().trimmed().toInt()) : 0;
        return pid > 0;
    });
    return pid;
}

}  // namespace

TEST(ProcessStat, ReadsTheFieldsPastANameOfAnyBytes)
{
    // From the page faults on: eight counts, priority, nice, threads, an unused field, the start.
    const QByteArray tail = " 0 0 0 0 0 0 0 0 20 0 1 0 88123 4096 12 18446744073709551615 1\n";
    const struct {
        QByteArray text;
        bool valid;
        QByteArray name;
    } cases[] = {
        {"4242 (claude) S 4200 4242 4242 34816 4242 4194304" + tail, true, "claude"},
        // A name holding spaces and parentheses, as any process may give itself.
        {"4242 (a) b (c) S 4200 4242 4242 34816 4242 4194304" + tail, true, "a) b (c"},
        {"4242 () S 4200 4242 4242 34816 4242 4194304" + tail, true, ""},
        {"4242 (claude) S 4200 4242", false, {}},
        {"4242 claude S 4200 4242 4242 34816 4242 4194304" + tail, false, {}},
        {"x42 (claude) S 4200 4242 4242 34816 4242 4194304" + tail, false, {}},
        {"4242 (claude) S -- 4242 4242 34816 4242 4194304" + tail, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<ProcessStat> stat = ProcessStat::parse(c.text);
        ASSERT_EQ(stat.has_value(), c.valid);
        if (!stat)
            continue;
        EXPECT_EQ(stat->pid, 4242);
        EXPECT_EQ(stat->parent, 4200);
        EXPECT_EQ(stat->name, c.name);
        EXPECT_EQ(stat->startTime, 88123u);
    }

    const std::optional<ProcessStat> own = ProcessStat::read(::getpid());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->parent, ::getppid());
    EXPECT_GT(own->startTime, 0u);
    EXPECT_FALSE(ProcessStat::read(0));
}

// The process that ran a hook, past the shells and launchers that Claude Code (sh -c),
// Codex (zsh -lc, which runs the hook in its place) or a user's set-up put between;
// a process of another kind between is taken for what ran the hook, and is no tool.
TEST(ToolProcess, TheHooksRunnerIsFoundPastTheShellsBetween)
{
    QTemporaryDir folder;
    const QString pidFile = folder.filePath(QStringLiteral("hook.pid"));
    // Not left behind for long should the test fail.
    const QString hook = QStringLiteral("sleep 60 & echo $! > %1; wait").arg(pidFile);
    NamedProcess wrapper(folder.path(), QStringLiteral("hook-wrapper"), QStringLiteral(":"));
    const struct {
        const char* name;
        QString tool;
        QString script;  // what the tool runs: a hook (the sleep) among shells
        const char* runner;
    } cases[] = {
        {"Claude Code: sh -c", QStringLiteral("claude"), QStringLiteral("sh -c '%1'; :").arg(hook), "claude"},
        {"Codex: in its place", QStringLiteral("codex"), hook, "codex"},
        {"env, bash, zsh", QStringLiteral("claude"), QStringLiteral("env bash -c 'zsh -c \"$0\"; :' '%1'; :").arg(hook), "claude"},
        {"a wrapper", QStringLiteral("claude"), QStringLiteral("%1 -c '%2'; :").arg(wrapper.program(), hook), "hook-wrapper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pidFile);
        NamedProcess tool(folder.path(), c.tool, c.script);
        ASSERT_TRUE(tool.started());
        const pid_t leaf = writtenPid(pidFile);
        ASSERT_GT(leaf, 0);
        const std::optional<ProcessStat> runner = ToolProcess::behind(leaf);
        ::kill(leaf, SIGKILL);
        ASSERT_TRUE(runner);
        EXPECT_EQ(runner->name, QByteArray(c.runner));
        const bool isTool = runner->name == c.tool.toLatin1();
        EXPECT_EQ(ToolProcess::runs(*runner, c.tool), isTool);
        if (isTool) {
            EXPECT_EQ(runner->pid, tool.pid());
            EXPECT_FALSE(ToolProcess::runs(*runner, c.tool == QLatin1String("claude") ? QStringLiteral("codex")
                                                                                        : QStringLiteral("claude")));
        }
    }

    // Run by this test itself: what ran it is no tool of any name.
    const std::optional<ProcessStat> test = ToolProcess::behind(::getpid());
    ASSERT_TRUE(test);
    for (const char* tool : {"claude", "codex", "cursor", "kimi", "test"})
        EXPECT_FALSE(ToolProcess::runs(*test, QLatin1String(tool))) << tool;
}

// A tool that exits, or is killed, ends the sessions it ran at once; a process that has
// another's id, or has ended before its watch, is never watched for it.
TEST(ToolProcesses, TellsOfAToolsEndAtOnceAndNeverOfAnotherWithItsId)
{
    QTemporaryDir folder;
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "exits");
        NamedProcess claude(folder.path(), QStringLiteral("claude"));
        ASSERT_TRUE(claude.started());
        const std::optional<ProcessStat> process = ProcessStat::read(pid_t(claude.pid()));
        ASSERT_TRUE(process);
        ToolProcesses watch;
        QSignalSpy exited(&watch, &ToolProcesses::exited);
        const Session a{QStringLiteral("claude"), QStringLiteral("a")}, b{QStringLiteral("claude"), QStringLiteral("b")};
        EXPECT_EQ(watch.watch(a, *process), ToolProcesses::Outcome::watched);
        EXPECT_EQ(watch.watch(b, *process), ToolProcesses::Outcome::watched);
        EXPECT_EQ(watch.watch(a, *process), ToolProcesses::Outcome::watched);
        EXPECT_EQ(watch.size(), 1);
        killed ? claude.kill() : claude.end();
        ASSERT_TRUE(exited.wait(20000));
        EXPECT_EQ(exited.first().at(0).toLongLong(), claude.pid());
        EXPECT_EQ(exited.first().at(1).value<QList<Session>>(), (QList<Session>{a, b}));
        EXPECT_FALSE(watch.isWatched(a));
        EXPECT_EQ(watch.size(), 0);

        // Ended before its watch.
        ASSERT_TRUE(claude.waitForExit());
        EXPECT_EQ(watch.watch(a, *process), ToolProcesses::Outcome::gone);
        EXPECT_FALSE(watch.isWatched(a));
    }

    // Another process with the id of the one meant: it started at another time.
    NamedProcess other(folder.path(), QStringLiteral("claude"));
    std::optional<ProcessStat> meant = ProcessStat::read(pid_t(other.pid()));
    ASSERT_TRUE(meant);
    meant->startTime -= 1;
    ToolProcesses watch;
    QSignalSpy exited(&watch, &ToolProcesses::exited);
    EXPECT_EQ(watch.watch({QStringLiteral("claude"), QStringLiteral("a")}, *meant), ToolProcesses::Outcome::gone);
    EXPECT_EQ(watch.size(), 0);
    other.kill();
    ASSERT_TRUE(other.waitForExit());
    QCoreApplication::processEvents();
    EXPECT_TRUE(exited.isEmpty());
}

// A session belongs to the process named last for it; a process that runs no session
// kept is let go, and its end tells nothing.
TEST(ToolProcesses, ASessionMovesToItsNewProcessAndOneLetGoTellsNothing)
{
    QTemporaryDir folder;
    NamedProcess first(folder.path(), QStringLiteral("claude")), second(folder.path(), QStringLiteral("claude"));
    const std::optional<ProcessStat> one = ProcessStat::read(pid_t(first.pid())), two = ProcessStat::read(pid_t(second.pid()));
    ASSERT_TRUE(one && two);
    ToolProcesses watch;
    QSignalSpy exited(&watch, &ToolProcesses::exited);
    const Session a{QStringLiteral("claude"), QStringLiteral("a")}, b{QStringLiteral("claude"), QStringLiteral("b")};
    ASSERT_EQ(watch.watch(a, *one), ToolProcesses::Outcome::watched);
    ASSERT_EQ(watch.watch(a, *two), ToolProcesses::Outcome::watched);
    ASSERT_EQ(watch.watch(b, *two), ToolProcesses::Outcome::watched);
    EXPECT_EQ(watch.size(), 1) << "the first runs nothing kept";
    watch.forgetAllBut([&](const Session& session) { return session == a; });
    EXPECT_TRUE(watch.isWatched(a));
    EXPECT_FALSE(watch.isWatched(b));

    first.kill();
    ASSERT_TRUE(first.waitForExit());
    watch.forgetAllBut([](const Session&) { return false; });
    EXPECT_EQ(watch.size(), 0);
    second.kill();
    ASSERT_TRUE(second.waitForExit());
    QCoreApplication::processEvents();
    EXPECT_TRUE(exited.isEmpty());
}

namespace {

// A daemon on a manual clock and a connected keyboard, its hooks' events sent as the
// socket hands them over: with the process that ran the hook.
struct ProcessDaemon : DaemonTestAgent {
    ProcessDaemon() { link->setConnected(true); }

    void event(const char* cmd, const char* tool, const char* session, int value, const std::optional<ProcessStat>& runner,
               const QString& transcript = {})
    {
        QJsonObject request{{QStringLiteral("cmd"), QLatin1String(cmd)},
                            {QStringLiteral("tool"), QLatin1String(tool)},
                            {QStringLiteral("session"), QLatin1String(session)},
                            {QStringLiteral("value"), value}};
        if (!transcript.isEmpty())
            request.insert(QStringLiteral("transcript"), transcript);
        send(QJsonDocument(request).toJson(QJsonDocument::Compact), runner);
    }
    // A transcript that is there.
    QString transcript(const char* name)
    {
        const QString path = home.file(QLatin1String(name));
        home.write(QLatin1String(name), R"({"type":"user","message":{"content":"run it"}})" "\n");
        return path;
    }
    quint8 lastLight() const { return link->writtenStates().empty() ? 0 : link->writtenStates().back(); }
    QStringList tools() const
    {
        QStringList list;
        for (const ToolSessions::Entry& entry : agent->sessions().entries())
            list << entry.tool;
        return list;
    }
};

std::optional<ProcessStat> statOf(const NamedProcess& process) { return ProcessStat::read(pid_t(process.pid())); }

}  // namespace

// Claude Code killed in the middle of a command: no hook tells, its transcript stops
// growing as during any long command. Its sessions end at once all the same, followed
// or not, while another tool's goes on; that one's Stop then brings the done light.
TEST(ToolProcessesDaemon, AKilledToolsSessionsEndAtOnceAndTheOtherToolsStopIsTheLast)
{
    ProcessDaemon daemon;
    NamedProcess claude(daemon.home.path(), QStringLiteral("claude"));
    NamedProcess codex(daemon.home.path(), QStringLiteral("codex"));
    daemon.event("state", "claude", "a", 3, statOf(claude), daemon.transcript("a.jsonl"));
    daemon.event("permission", "claude", "b", 1, statOf(claude));
    daemon.event("state", "codex", "c", 7, statOf(codex));
    ASSERT_EQ(daemon.tools(), (QStringList{"claude", "claude", "codex"}));
    ASSERT_TRUE(daemon.agent->transcripts().isFollowed(QStringLiteral("claude"), QStringLiteral("a")));

    claude.kill();
    ASSERT_TRUE(waitForEvents([&] { return daemon.agent->sessions().size() == 1; }));
    EXPECT_EQ(daemon.tools(), QStringList{"codex"});
    EXPECT_EQ(daemon.lastLight(), 7) << "Codex works on";
    EXPECT_EQ(daemon.log.filter(QStringLiteral("工具进程（pid %1）已结束").arg(claude.pid())).size(), 2)
        << daemon.log.join('\n').toStdString();
    EXPECT_FALSE(daemon.agent->transcripts().isFollowing(QStringLiteral("claude"), QStringLiteral("a")));
    const QJsonArray listed = daemon.liveState().value(QLatin1String("sessions")).toArray();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().toObject().value(QLatin1String("tool")), QStringLiteral("codex"));

    daemon.event("state", "codex", "c", 5, statOf(codex));
    EXPECT_TRUE(daemon.agent->sessions().isEmpty());
    EXPECT_EQ(daemon.lastLight(), LightStateWatchdog::kStopState);
    EXPECT_EQ(daemon.agent->toolProcesses().size(), 0);

    // Codex exits as the last: the light of a session's end.
    daemon.event("state", "codex", "c", 7, statOf(codex));
    codex.end();
    ASSERT_TRUE(waitForEvents([&] { return daemon.agent->sessions().isEmpty(); }));
    EXPECT_EQ(daemon.lastLight(), QivletAgent::kSessionEndState);
    EXPECT_FALSE(daemon.liveState().value(QLatin1String("working")).toBool());
}

// A hook's event from a tool that is gone by the time it is taken in (the process with
// its id is another, or none) ends its session at once: nothing is left to end it.
TEST(ToolProcessesDaemon, AnEventFromAToolAlreadyGoneEndsItsSessionAtOnce)
{
    ProcessDaemon daemon;
    for (const bool reaped : {true, false}) {
        SCOPED_TRACE(reaped ? "ended" : "another with its id");
        NamedProcess claude(daemon.home.path(), QStringLiteral("claude"));
        std::optional<ProcessStat> runner = statOf(claude);
        ASSERT_TRUE(runner);
        if (reaped) {
            claude.kill();
            ASSERT_TRUE(claude.waitForExit());
        } else {
            runner->startTime -= 1;
        }
        daemon.event("state", "claude", "a", 7, runner, daemon.transcript("a.jsonl"));
        EXPECT_TRUE(daemon.agent->sessions().isEmpty());
        EXPECT_EQ(daemon.lastLight(), QivletAgent::kSessionEndState);
        EXPECT_FALSE(daemon.agent->transcripts().isFollowing(QStringLiteral("claude"), QStringLiteral("a")));
    }
}

// The transcript tells a turn's end only while its tool is there to write it: without
// the limit of silence a followed session needs its tool's process watched. One whose
// hook was run by anything else (a script of the user's, no process found) keeps the
// limits, its transcript followed or not.
TEST(ToolProcessesDaemon, ASessionWhoseToolIsNotKnownKeepsTheLimits)
{
    ProcessDaemon daemon;
    NamedProcess claude(daemon.home.path(), QStringLiteral("claude"));
    NamedProcess wrapper(daemon.home.path(), QStringLiteral("hook-wrapper"));
    const struct {
        const char* session;
        std::optional<ProcessStat> runner;
        bool followed;
        bool lapses;
    } cases[] = {
        {"tool, followed", statOf(claude), true, false},
        {"tool, not followed", statOf(claude), false, true},
        {"wrapper, followed", statOf(wrapper), true, true},
        {"none, followed", std::nullopt, true, true},
    };
    for (const auto& c : cases) {
        const QString transcript = c.followed ? daemon.transcript(c.session) : QString();
        daemon.event("permission", "claude", c.session, 1, c.runner, transcript);
        EXPECT_EQ(daemon.agent->transcripts().isFollowed(QStringLiteral("claude"), QLatin1String(c.session)), c.followed)
            << c.session;
    }
    daemon.scheduler.advance(ToolSessions::kWaitLimit + ToolSessions::kIdleLimit + std::chrono::seconds(1));
    for (const auto& c : cases)
        EXPECT_EQ(daemon.agent->sessions().has(QStringLiteral("claude"), QLatin1String(c.session)), !c.lapses) << c.session;
    EXPECT_TRUE(daemon.agent->sessions().isWaiting(QStringLiteral("claude"), QStringLiteral("tool, followed")))
        << "its transcript records the dialog's answer";
}
