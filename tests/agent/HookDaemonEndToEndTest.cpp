// The built hook against the built daemon (no keyboard): the lever comes from the
// daemon's software override, the light state from the hook events.
#include "DaemonProcess.h"
#include "HookStubDaemon.h"

#include "foundation/UnixSocketClient.h"
#include "support/TempHome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kClaudeAllowReply = R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})" "\n";
// No decision: Claude Code shows its own dialog ("ask" fails its schema).
const QByteArray kAsk;

QJsonObject lastPermissionRecord(const TempHome& home)
{
    const QByteArrayList lines =
        home.read(QStringLiteral(".local/state/QivletConfig/diagnostics/permission-request.log")).trimmed().split('\n');
    return QJsonDocument::fromJson(lines.last()).object();
}

}  // namespace

TEST(HookDaemonEndToEnd, PermissionFollowsTheDaemonsLeverAndEventsReachIt)
{
    TempHome home;
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("agent.sock"));
    qputenv("QIVLET_KEYBOARD", QFile::encodeName(QStringLiteral("simulator:") + dir.filePath(QStringLiteral("no-keyboard.sock"))));
    DaemonProcess daemon(socket);
    ASSERT_TRUE(daemon.start());

    // No keyboard and no override: the daemon answers without a lever.
    BuiltProgram::Run run = HookStubDaemon::runHookAt(socket, QStringLiteral("PermissionRequest"), "{}");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, kAsk);
    EXPECT_EQ(lastPermissionRecord(home).value(QLatin1String("diagnostic")), QStringLiteral("no_switch_in_reply"));

    const struct {
        int lever;
        QByteArray answer;
        const char* diagnostic;
    } cases[] = {{0, kClaudeAllowReply, "allow"}, {1, kAsk, "ask"}};
    for (const auto& c : cases) {
        const QByteArray set = R"({"cmd":"set_switch_override","value":)" + QByteArray::number(c.lever) + "}\n";
        ASSERT_TRUE(UnixSocketClient::request(socket, set).ok());
        run = HookStubDaemon::runHookAt(socket, QStringLiteral("PermissionRequest"), R"({"tool_name":"Bash"})");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.standardOutput, c.answer) << c.lever;
        const QJsonObject record = lastPermissionRecord(home);
        EXPECT_EQ(record.value(QLatin1String("switchState")), c.lever);
        EXPECT_EQ(record.value(QLatin1String("diagnostic")), QString::fromLatin1(c.diagnostic));
    }

    run = HookStubDaemon::runHookAt(socket, QStringLiteral("Stop"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, QByteArray());
    EXPECT_TRUE(daemon.waitForOutput("LED 状态 5")) << daemon.output().toStdString();
    EXPECT_TRUE(daemon.output().contains("← permission 回包 switchState=Optional(1)")) << daemon.output().toStdString();
    qunsetenv("QIVLET_KEYBOARD");
}
