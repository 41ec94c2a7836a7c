#include "HookStubDaemon.h"
#include "PermissionRequestLog.h"
#include "support/SourceTree.h"
#include "support/TempHome.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QByteArray kClaudeDebugLine = "[qivlet-hook] DEBUG: received event: 'PermissionRequest'\n";
const QByteArray kClaudeAllow = R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})" "\n";
// Claude Code takes "allow" or "deny" only: without a decision the hook says
// nothing at all, and Claude Code shows its own dialog.
const QByteArray kClaudeAsk;

// The explanation when the daemon did not answer on `socket`.
QByteArray noReply(const QString& socket)
{
    return "[qivlet-hook] Claude PermissionRequest: agent 无回包或 Unix socket 失败（" + socket.toUtf8()
           + " 连不上/超时，超时 5s）。请确认 systemd 用户单元 lab.morvu.qivletconfig.agent.service 里 qivletconfig-agent 在跑"
             "（systemctl --user status lab.morvu.qivletconfig.agent），且蓝牙已选「由 Agent 占用」并连上键盘。\n";
}

QList<QJsonObject> logRecords(const TempHome& home)
{
    QList<QJsonObject> records;
    const QByteArray bytes = home.read(QString::fromLatin1(kPermissionRequestLog));
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith('\n'));
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        records << document.object();
    }
    return records;
}

}  // namespace

TEST(ClaudeHook, AnswersFromTheLeverAndLogsEachRequest)
{
    const QByteArray body =
        R"({"session_id":"abc","transcript_path":"/w/abc.jsonl","tool_name":"Bash","hook_event_name":"PermissionRequest","cwd":"/w"})";
    const struct {
        const char* mode;
        QByteArray reply;
        QByteArray stdoutText;
        QByteArray explanation;  // after the debug line
        QJsonValue switchState;
        bool agentReply;
        const char* diagnostic;
    } cases[] = {
        {"reply", R"({"switchState":0,"lightMode":2})", kClaudeAllow, "", 0, true, "allow"},
        {"reply", R"({"switchState":"0"})", kClaudeAllow, "", 0, true, "allow"},
        {"reply", R"({"switchState":1,"lightMode":2})", kClaudeAsk,
         "[qivlet-hook] Claude PermissionRequest: 拨杆 switchState=1（非 0），不自动批准。\n", 1, true, "ask"},
        {"reply", R"({"switchState":7})", kClaudeAsk,
         "[qivlet-hook] Claude PermissionRequest: 拨杆 switchState=7（非 0），不自动批准。\n", 7, true, "ask"},
        {"reply", R"({"switchState":null,"lightMode":null})", kClaudeAsk,
         "[qivlet-hook] Claude PermissionRequest: 回包无有效 switchState（需 BLE 已连且能读到拨杆 0=自动批准），将按交回用户/终端处理。\n",
         QJsonValue::Null, true, "no_switch_in_reply"},
        {"reply", "{}", kClaudeAsk,
         "[qivlet-hook] Claude PermissionRequest: 回包无有效 switchState（需 BLE 已连且能读到拨杆 0=自动批准），将按交回用户/终端处理。\n",
         QJsonValue::Null, true, "no_switch_in_reply"},
        {"reply", "not json", kClaudeAsk, "", QJsonValue::Null, false, "no_agent_reply"},
        {"reply", "[0]", kClaudeAsk, "", QJsonValue::Null, false, "no_agent_reply"},
        {"close", {}, kClaudeAsk, "", QJsonValue::Null, false, "no_agent_reply"},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.reply.toStdString());
        TempHome home;
        HookStubDaemon daemon(home.path(), QString::fromLatin1(c.mode), c.reply);
        ASSERT_TRUE(daemon.ready());
        const BuiltProgram::Run run = daemon.runHook(QStringLiteral("PermissionRequest"), body);

        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.standardOutput, c.stdoutText);
        EXPECT_EQ(run.standardError, kClaudeDebugLine + (c.agentReply || !c.explanation.isEmpty() ? c.explanation : noReply(daemon.socketPath())));
        EXPECT_EQ(daemon.requests(),
                  QByteArrayList{R"({"cmd":"permission","session":"abc","tool":"claude","transcript":"/w/abc.jsonl","value":1})"});

        const QList<QJsonObject> records = logRecords(home);
        ASSERT_EQ(records.size(), 1);
        const QJsonObject& r = records.first();
        EXPECT_EQ(r.value(QLatin1String("ide")), QStringLiteral("claude"));
        EXPECT_EQ(r.value(QLatin1String("hookEvent")), QStringLiteral("PermissionRequest"));
        EXPECT_EQ(r.value(QLatin1String("switchState")), c.switchState);
        EXPECT_EQ(r.value(QLatin1String("isAuto")).toBool(), c.stdoutText == kClaudeAllow);
        EXPECT_EQ(r.value(QLatin1String("agentReply")).toBool(), c.agentReply);
        EXPECT_EQ(r.value(QLatin1String("diagnostic")), QString::fromLatin1(c.diagnostic));
        EXPECT_EQ(r.value(QLatin1String("claudeBehavior")), c.stdoutText == kClaudeAllow ? QStringLiteral("allow") : QStringLiteral("ask"));
        EXPECT_EQ(r.value(QLatin1String("tool")).toObject(),
                  (QJsonObject{{QStringLiteral("stdinBytes"), static_cast<qint64>(body.size())},
                               {QStringLiteral("parser"), QStringLiteral("Claude")},
                               {QStringLiteral("tool_name"), QStringLiteral("Bash")},
                               {QStringLiteral("hook_event_name"), QStringLiteral("PermissionRequest")},
                               {QStringLiteral("session_id_short"), QStringLiteral("abc")},
                               {QStringLiteral("cwdPreview"), QStringLiteral("/w")}}));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                        .match(r.value(QLatin1String("ts")).toString())
                        .hasMatch());
    }
}

TEST(ClaudeHook, NoDaemonOrBadInputStillAnswersAskAndAppendsToAPrivateLog)
{
    TempHome home;
    const QString noSocket = home.file(QStringLiteral("absent.sock"));
    const QByteArray inputs[] = {QByteArray(), QByteArray("notjson!")};
    for (const QByteArray& input : inputs) {
        const BuiltProgram::Run run = HookStubDaemon::runHookAt(noSocket, QStringLiteral("PermissionRequest"), input);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.standardOutput, kClaudeAsk);
        EXPECT_EQ(run.standardError, kClaudeDebugLine + noReply(noSocket));
    }
    const QList<QJsonObject> records = logRecords(home);
    ASSERT_EQ(records.size(), 2);  // the second line was appended after the first
    EXPECT_EQ(records[0].value(QLatin1String("tool")).toObject(),
              (QJsonObject{{QStringLiteral("stdinBytes"), 0}, {QStringLiteral("parser"), QStringLiteral("Claude")}}));
    EXPECT_EQ(records[1].value(QLatin1String("tool")).toObject(),
              (QJsonObject{{QStringLiteral("stdinBytes"), 8}, {QStringLiteral("parser"), QStringLiteral("Claude")}}));
    EXPECT_EQ(records[1].value(QLatin1String("diagnostic")), QStringLiteral("no_agent_reply"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(home.file(QString::fromLatin1(kPermissionRequestLog))).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(ClaudeHook, SecretsInTheCommandNeverReachTheLog)
{
    TempHome home;
    const QByteArray body =
        R"({"tool_name":"Bash","command":"ANTHROPIC_API_KEY=sk-ant-123 curl -H 'Authorization: Bearer tok-456' https://x"})";
    const BuiltProgram::Run run =
        HookStubDaemon::runHookAt(home.file(QStringLiteral("absent.sock")), QStringLiteral("PermissionRequest"), body);
    ASSERT_TRUE(run.finished);
    const QByteArray log = home.read(QString::fromLatin1(kPermissionRequestLog));
    EXPECT_FALSE(log.contains("sk-ant-123")) << log.toStdString();
    EXPECT_FALSE(log.contains("tok-456")) << log.toStdString();
    EXPECT_TRUE(log.contains(R"(ANTHROPIC_API_KEY=[REDACTED] curl -H 'Authorization: [REDACTED]')")) << log.toStdString();
}

TEST(ClaudeHook, ParallelHooksNeverLoseALogLine)
{
    TempHome home;
    const QString noSocket = home.file(QStringLiteral("absent.sock"));
    constexpr int kHooks = 12;
    std::vector<std::unique_ptr<QProcess>> hooks;
    for (int i = 0; i < kHooks; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(HookStubDaemon::environment(noSocket));
        process->start(BuiltProgram::path(QStringLiteral("qivletconfig-agent")), {QStringLiteral("hook"), QStringLiteral("PermissionRequest")});
        hooks.push_back(std::move(process));
    }
    const QByteArray body = R"({"tool_name":"Bash","command":")" + QByteArray(2000, 'x') + R"("})";
    for (auto& process : hooks) {
        process->write(body);
        process->closeWriteChannel();
    }
    for (auto& process : hooks) {
        ASSERT_TRUE(process->waitForFinished(30000));
        EXPECT_EQ(process->exitCode(), 0);
    }
    EXPECT_EQ(logRecords(home).size(), kHooks);
}

// The bodies the current Claude Code and Codex send: the answers and the log's
// digest of each, at both lever positions.
TEST(ClaudeHook, TheCurrentToolsRealBodiesAreAnsweredAndDigested)
{
    const struct {
        const char* fixture;
        const char* event;
        const char* parser;
        QByteArray allow;
        QByteArray manual;
    } cases[] = {
        {"claude-2.1-permission-request.json", "PermissionRequest", "Claude", kClaudeAllow, kClaudeAsk},
        {"codex-0.177-permission-request.json", "CodexPermissionRequest", "Codex", kClaudeAllow,
         R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest"}})" "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        QFile file(SourceTree::path(QStringLiteral("tests/agent/fixtures/") + QLatin1String(c.fixture)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray body = file.readAll();
        for (const int lever : {0, 1}) {
            TempHome home;
            HookStubDaemon daemon(home.path(), QStringLiteral("reply"), QByteArray(R"({"switchState":)") + QByteArray::number(lever) + "}");
            ASSERT_TRUE(daemon.ready());
            const BuiltProgram::Run run = daemon.runHook(QString::fromLatin1(c.event), body);
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.standardOutput, lever == 0 ? c.allow : c.manual) << lever;
            const QList<QJsonObject> records = logRecords(home);
            ASSERT_EQ(records.size(), 1);
            const QJsonObject tool = records[0].value(QLatin1String("tool")).toObject();
            EXPECT_EQ(tool.value(QLatin1String("parser")), QString::fromLatin1(c.parser));
            EXPECT_EQ(tool.value(QLatin1String("tool_name")), QStringLiteral("Bash"));
            EXPECT_EQ(tool.value(QLatin1String("hook_event_name")), QStringLiteral("PermissionRequest"));
            EXPECT_EQ(tool.value(QLatin1String("cwdPreview")), QStringLiteral("/home/u/work"));
            EXPECT_EQ(tool.value(QLatin1String("stdinBytes")).toInt(), body.size());
        }
    }
}
