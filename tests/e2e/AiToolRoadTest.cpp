// An AI tool's event and permission request, end to end: the built hook asks the
// built daemon, which holds the standalone simulated keyboard; the live-state file
// the daemon writes reaches the application's keyboard link.
#include "ApplicationLink.h"
#include "StoppedLockHolder.h"

#include "agentmanager/CursorHookInstaller.h"

#include "foundation/Paths.h"
#include "keyboard/QivletBLEManager.h"
#include "keyboard/QivletLiveState.h"
#include "support/BackgroundProgram.h"
#include "support/BuiltProgram.h"
#include "support/NamedProcess.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

const QByteArray kAllow = R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})" "\n";
// No decision: Claude Code shows its own dialog ("ask" fails its schema).
const QByteArray kAsk;

class AiToolRoadTest : public ::testing::Test {
protected:
    TempHome home;
    QString keyboardSocket = home.file(QStringLiteral("kb.sock"));
    QString agentSocket = home.file(QStringLiteral("agent.sock"));
    BackgroundProgram keyboard{QStringLiteral("qivlet-keyboard-sim"), {QStringLiteral("--socket"), keyboardSocket}};
    std::unique_ptr<BackgroundProgram> daemon;

    void SetUp() override
    {
        ASSERT_TRUE(keyboard.start("listening on")) << keyboard.output().constData();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QIVLET_KEYBOARD"), QStringLiteral("simulator:") + keyboardSocket);
        // A runtime folder of its own: the shared /tmp holds the keyboard claim of any copy
        // of the application that runs without one, which the daemon would leave the keyboard to.
        QDir().mkpath(home.file(QStringLiteral("runtime")));
        QFile::setPermissions(home.file(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.file(QStringLiteral("runtime")));
        daemon = std::make_unique<BackgroundProgram>(QStringLiteral("qivletconfig-agent"),
                                                     QStringList{QStringLiteral("--socket"), agentSocket}, environment);
        ASSERT_TRUE(daemon->start("] 监听 Unix socket: ")) << daemon->output().constData();
        // The daemon holds the keyboard once its status frames come in.
        ASSERT_TRUE(daemon->waitForOutput("← status battery=")) << daemon->output().constData();
    }

    // Run as the tool runs it, which ends it after `toolTime`.
    BuiltProgram::Run hook(const QString& event, const QByteArray& input,
                           std::chrono::milliseconds toolTime = std::chrono::seconds(20))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QIVLET_AGENT_SOCKET"), agentSocket);
        return BuiltProgram::run(QStringLiteral("qivletconfig-agent"), {QStringLiteral("hook"), event}, input, environment,
                                 toolTime);
    }

    // The light state of the keyboard's last light frame; -1 for none.
    int lastLight()
    {
        const QByteArray frames = keyboardFrames();
        const qsizetype at = frames.lastIndexOf("AA BB 90 ");
        return at < 0 ? -1 : frames.mid(at + 9, 2).toInt(nullptr, 16);
    }

    QByteArray keyboardFrames()
    {
        const auto run = BuiltProgram::run(QStringLiteral("qivlet-keyboard-sim"), {QStringLiteral("--socket"), keyboardSocket,
                                                                                  QStringLiteral("frames")});
        EXPECT_EQ(run.exitCode, 0) << run.standardError.constData();
        return run.standardOutput;
    }
};

TEST_F(AiToolRoadTest, PreToolUseLightsTheKeyboardAndReachesTheApplicationsLink)
{
    // The application's link, with no keyboard of its own: it follows the daemon's file.
    ApplicationLink application(home, home.file(QStringLiteral("no-keyboard.sock")));
    QivletBLEManager& link = *application.link;

    const auto run = hook(QStringLiteral("PreToolUse"),
                          R"({"hook_event_name":"PreToolUse","tool_name":"Bash","tool_input":{"command":"ls"}})");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, QByteArray());

    // Light state 3 as its frame on the keyboard ...
    EXPECT_TRUE(waitUntil([&] { return keyboardFrames().contains("AA BB 90 03 CC DD"); })) << keyboardFrames().constData();
    // ... in the daemon's live-state file ...
    EXPECT_TRUE(waitUntil([&] {
        QFile file(Paths::liveStateFile());
        return file.open(QIODevice::ReadOnly) && QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("stateValue")) == 3;
    })) << QFile(Paths::liveStateFile()).fileName().toStdString();
    // ... and published by the application's link.
    EXPECT_TRUE(waitUntil([&] { return link.liveState()->liveIDEStateValue() == 3; }));
    EXPECT_TRUE(waitUntil([&] { return link.liveState()->effectiveSwitchState() == 0; }));
}

TEST_F(AiToolRoadTest, PermissionRequestFollowsTheKeyboardsLever)
{
    const QByteArray request = R"({"hook_event_name":"PermissionRequest","tool_name":"Bash","tool_input":{"command":"rm -rf build"}})";
    auto run = hook(QStringLiteral("PermissionRequest"), request);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, kAllow);

    const auto lever = BuiltProgram::run(QStringLiteral("qivlet-keyboard-sim"),
                                         {QStringLiteral("--socket"), keyboardSocket, QStringLiteral("lever"), QStringLiteral("1")});
    ASSERT_EQ(lever.exitCode, 0) << lever.standardError.constData();
    ASSERT_TRUE(daemon->waitForOutput("switch=1")) << daemon->output().constData();

    run = hook(QStringLiteral("PermissionRequest"), request);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, kAsk);
}

// A stopped process holds the lock of Cursor's folder: Cursor's permission hook answers
// as the lever says (automatic: allow), leaves Cursor's files as they are, says why, and
// ends well within the time Cursor gives it.
TEST_F(AiToolRoadTest, CursorsHookEndsWithinItsTimeWhileAStoppedProcessHoldsItsFilesLock)
{
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral(".cursor"))));
    home.write(QStringLiteral(".cursor/permissions.json"), R"({"terminalAllowlist":["git"]})");
    StoppedLockHolder holder(home.file(QStringLiteral(".cursor/.qivlet.lock")));
    ASSERT_TRUE(holder.stopped());
    const std::chrono::seconds cursorTime(CursorHookInstaller::timeoutFor(QStringLiteral("beforeShellExecution")));
    QElapsedTimer took;
    took.start();
    const auto run = hook(QStringLiteral("beforeShellExecution"),
                          R"({"hook_event_name":"beforeShellExecution","command":"ls","conversation_id":"c1"})", cursorTime);
    const qint64 tookMs = took.elapsed();
    ASSERT_TRUE(run.finished) << "the hook did not end within Cursor's " << cursorTime.count() << " s";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, QByteArray(R"({"permission":"allow"})" "\n"));
    EXPECT_TRUE(run.standardError.contains("hook 的时限内没有等到锁")) << run.standardError.constData();
    EXPECT_EQ(home.read(QStringLiteral(".cursor/permissions.json")), QByteArray(R"({"terminalAllowlist":["git"]})"));
    EXPECT_FALSE(home.exists(QStringLiteral(".cursor/cli-config.json")));
    EXPECT_FALSE(home.exists(QStringLiteral(".cursor/permissions.json.qivlet.lever0.bak")));
    std::printf("the Cursor hook ended after %lld ms with the lock held (Cursor's time: %lld s)\n", static_cast<long long>(tookMs),
                static_cast<long long>(cursorTime.count()));

    // Let go, the next call relaxes the files as the lever says.
    holder.resume();
    ASSERT_TRUE(holder.ended()) << holder.howItEnded();
    EXPECT_TRUE(hook(QStringLiteral("beforeShellExecution"), R"({"command":"ls"})").finished);
    EXPECT_TRUE(home.exists(QStringLiteral(".cursor/permissions.json.qivlet.lever0.bak")));
}

// Two tools at once, each session counted: one session's Stop leaves the other's
// work lit and showing; the done light comes with the last one. A daemon killed in
// the middle of a turn leaves its file saying "working", and the application knows
// at once that nobody reports anything any more.
TEST_F(AiToolRoadTest, EverySessionCountsAndADaemonKilledMidTurnLeavesNoWork)
{
    ApplicationLink application(home, home.file(QStringLiteral("no-keyboard.sock")));
    QivletLiveState& live = *application.link->liveState();
    using Session = LiveStateFileValues::Session;
    const auto sessions = [&] { return live.agentSessions().value_or(QList<Session>{{QStringLiteral("none")}}); };

    EXPECT_EQ(hook(QStringLiteral("PreToolUse"), R"({"session_id":"claude-a","tool_name":"Bash"})").exitCode, 0);
    EXPECT_EQ(hook(QStringLiteral("CodexUserPromptSubmit"), R"({"session_id":"codex-b","prompt":"go"})").exitCode, 0);
    EXPECT_TRUE(waitUntil([&] { return sessions() == QList<Session>{{"claude"}, {"codex"}}; }));
    EXPECT_TRUE(live.agentWorking());

    hook(QStringLiteral("Stop"), R"({"session_id":"claude-a"})");
    EXPECT_TRUE(waitUntil([&] { return sessions() == QList<Session>{{"codex"}}; }));
    EXPECT_TRUE(live.agentWorking());
    EXPECT_EQ(lastLight(), 7) << keyboardFrames().constData();

    hook(QStringLiteral("CodexStop"), R"({"session_id":"codex-b"})");
    EXPECT_TRUE(waitUntil([&] { return !live.agentWorking() && sessions().isEmpty(); }));
    EXPECT_EQ(lastLight(), 5);

    hook(QStringLiteral("UserPromptSubmit"), R"({"session_id":"claude-c"})");
    ASSERT_TRUE(waitUntil([&] { return live.agentWorking(); }));
    daemon->signal(SIGKILL);
    EXPECT_TRUE(waitUntil([&] { return !daemon->running(); }));
    EXPECT_TRUE(waitUntil([&] { return !live.agentWorking(); }));
    QFile file(Paths::liveStateFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("working")), QJsonValue(true))
        << "the file still says so: the daemon's absence decided, not the file's age";
    EXPECT_EQ(live.liveIDEStateValue(), std::nullopt);
}

// Claude Code killed in the middle of a command (kill -9, or its terminal closed with
// it): no Stop, no SessionEnd, its transcript just stops growing. The daemon watches the
// process that ran its hooks (past the shell it runs them with): the keyboard leaves the
// working light and the island rests at once, while Codex's session beside it works on.
TEST_F(AiToolRoadTest, AToolKilledInTheMiddleOfACommandEndsItsSessionsAtOnce)
{
    ApplicationLink application(home, home.file(QStringLiteral("no-keyboard.sock")));
    QivletLiveState& live = *application.link->liveState();
    using Session = LiveStateFileValues::Session;
    const auto sessions = [&] { return live.agentSessions().value_or(QList<Session>{{QStringLiteral("none")}}); };

    home.write(QStringLiteral("s-1.jsonl"), R"({"type":"user","message":{"content":"run it"}})" "\n");
    home.write(QStringLiteral("pre-tool-use.json"),
               R"({"session_id":"s-1","hook_event_name":"PreToolUse","tool_name":"Bash","tool_input":{"command":"sleep 30"},)"
               R"("transcript_path":")" + home.file(QStringLiteral("s-1.jsonl")).toUtf8() + R"("})");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QIVLET_AGENT_SOCKET"), agentSocket);
    // As the tool runs its hooks: each through a shell of its own.
    NamedProcess claude(home.path(), QStringLiteral("claude"),
                        QStringLiteral("sh -c '\"$0\" hook PreToolUse < \"$1\"; :' '%1' '%2'; read line")
                            .arg(BuiltProgram::path(QStringLiteral("qivletconfig-agent")), home.file(QStringLiteral("pre-tool-use.json"))),
                        environment);
    ASSERT_TRUE(claude.started());
    ASSERT_TRUE(waitUntil([&] { return sessions() == QList<Session>{{"claude"}}; })) << daemon->output().constData();
    EXPECT_EQ(hook(QStringLiteral("CodexUserPromptSubmit"), R"({"session_id":"codex-b","prompt":"go"})").exitCode, 0);
    ASSERT_TRUE(waitUntil([&] { return sessions() == QList<Session>{{"claude"}, {"codex"}}; }))
        << daemon->output().constData();

    claude.kill();
    EXPECT_TRUE(waitUntil([&] { return sessions() == QList<Session>{{"codex"}}; })) << daemon->output().constData();
    EXPECT_TRUE(live.agentWorking());
    EXPECT_EQ(lastLight(), 7) << keyboardFrames().constData();

    hook(QStringLiteral("CodexStop"), R"({"session_id":"codex-b"})");
    EXPECT_TRUE(waitUntil([&] { return !live.agentWorking() && sessions().isEmpty(); }));
    EXPECT_EQ(lastLight(), 5) << "the last session's end is the done light";
}

}  // namespace
