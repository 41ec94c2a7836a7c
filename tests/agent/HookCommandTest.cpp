#include "HookStubDaemon.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

QByteArray debugLine(const char* event) { return QByteArray("[qivlet-hook] DEBUG: received event: '") + event + "'\n"; }

}  // namespace

TEST(HookCommand, SharedStateEventsOnlySetTheLightState)
{
    TempHome home;
    HookStubDaemon daemon(home.path(), QStringLiteral("reply"), R"({"ok":true})");
    ASSERT_TRUE(daemon.ready());
    const struct {
        const char* event;
        int state;
    } cases[] = {{"Stop", 5}, {"stop", 5}, {"SubagentStop", 5}, {"PreCompact", 0}, {"PreToolUse", 3}, {"KimiSessionEnd", 8}};
    QByteArrayList expected;
    for (const auto& c : cases) {
        const BuiltProgram::Run run = daemon.runHook(QString::fromLatin1(c.event), "{\"ignored\":true}");
        ASSERT_TRUE(run.finished) << c.event;
        EXPECT_EQ(run.exitCode, 0) << c.event;
        EXPECT_EQ(run.standardOutput, QByteArray()) << c.event;
        EXPECT_EQ(run.standardError, debugLine(c.event)) << c.event;
        expected << QByteArray(R"({"cmd":"state","value":)") + QByteArray::number(c.state) + '}';
    }
    EXPECT_EQ(daemon.requests(), expected);
    // Nothing is logged, and nothing of the daemon (live state, user defaults) is started.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("agent.sock"), QStringLiteral("requests.txt")}));
}

TEST(HookCommand, UnknownEventsAskNothingAndSayNothingElse)
{
    TempHome home;
    HookStubDaemon daemon(home.path(), QStringLiteral("reply"), R"({"ok":true})");
    ASSERT_TRUE(daemon.ready());
    for (const char* event : {"STOP", "Stop ", ""}) {
        const BuiltProgram::Run run = daemon.runHook(QString::fromLatin1(event));
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.standardOutput, QByteArray());
        EXPECT_EQ(run.standardError, debugLine(event) + "[qivlet-hook] unknown event: " + event + "\n");
    }
    EXPECT_TRUE(daemon.requests().isEmpty());
}

TEST(HookCommand, NoDaemonDeadSocketOrSilentDaemonEndQuicklyWithStatusZero)
{
    TempHome home;
    // A socket file nobody listens on.
    {
        HookStubDaemon dead(home.path(), QStringLiteral("close"));
        ASSERT_TRUE(dead.ready());
    }
    for (const QString& socket : {home.file(QStringLiteral("absent.sock")), home.file(QStringLiteral("agent.sock"))}) {
        const BuiltProgram::Run run = HookStubDaemon::runHookAt(socket, QStringLiteral("Stop"));
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.standardOutput, QByteArray());
        EXPECT_EQ(run.standardError, debugLine("Stop"));
    }

    // A daemon that never answers: the 2-second receive time-out ends the call.
    HookStubDaemon silent(home.path(), QStringLiteral("silent"));
    ASSERT_TRUE(silent.ready());
    QElapsedTimer timer;
    timer.start();
    const BuiltProgram::Run run = silent.runHook(QStringLiteral("Stop"));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, QByteArray());
    EXPECT_LT(timer.elapsed(), 15000);
}

TEST(HookCommand, AToolThatNeverClosesStandardInputDoesNotHangThePermissionHook)
{
    TempHome home;
    QProcess hook;
    hook.setProcessEnvironment(HookStubDaemon::environment(home.file(QStringLiteral("absent.sock"))));
    hook.start(BuiltProgram::path(QStringLiteral("qivletconfig-agent")), {QStringLiteral("hook"), QStringLiteral("PermissionRequest")});
    ASSERT_TRUE(hook.waitForStarted());
    hook.write(R"({"tool_name":"Bash"})");  // the write end stays open
    ASSERT_TRUE(hook.waitForFinished(15000));
    EXPECT_EQ(hook.exitCode(), 0);
    EXPECT_TRUE(hook.readAllStandardOutput().contains("\"ask\""));
    EXPECT_TRUE(home.read(QStringLiteral(".local/state/QivletConfig/diagnostics/permission-request.log"))
                    .contains(R"("tool_name":"Bash")"));
}
