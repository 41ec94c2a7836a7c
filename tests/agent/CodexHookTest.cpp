#include "CodexKimiTestFiles.h"
#include "HookStubDaemon.h"
#include "support/TempHome.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const QString kCodexConfig = QStringLiteral(".codex/config.toml");
const char* const kCodexLog = ".local/state/QivletConfig/diagnostics/codex-hook.log";
const char* const kCodexPermissionLog = ".local/state/QivletConfig/diagnostics/permission-request.log";
const QByteArray kCodexAllow =
    R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})" "\n";
const QByteArray kPassThrough = R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest"}})" "\n";
const QByteArray kCodexBody =
    R"({"hook_event_name":"PermissionRequest","tool_name":"shell","cwd":"/w","transcript_path":"/w/rollout.jsonl"})";

using CodexKimiTestFiles::fixture;
using CodexKimiTestFiles::modeOf;

QList<QJsonObject> records(const TempHome& home, const char* log)
{
    return CodexKimiTestFiles::jsonLines(home.read(QString::fromLatin1(log)));
}

}  // namespace

TEST(CodexHook, PermissionRequestAnswersFromTheLeverAndLeavesThePolicyAsking)
{
    const QByteArray config = fixture("codex-multiline.toml");
    const QByteArray explanation1 = "[qivlet-hook] Codex PermissionRequest: 拨杆 switchState=1（非 0），不自动批准。\n";
    const QByteArray explanationNull =
        "[qivlet-hook] Codex PermissionRequest: 回包无有效 switchState（需 BLE 已连且能读到拨杆 0=自动批准），将按交回用户/终端处理。\n";
    // Codex asks (approval_policy = "on-request"), so the answer alone follows the
    // lever, in the session it was moved in; the file is left as it is.
    TempHome socketFolder;
    const QString absent = socketFolder.file(QStringLiteral("absent.sock"));
    const QByteArray explanationNone =
        "[qivlet-hook] Codex PermissionRequest: agent 无回包或 Unix socket 失败（" + absent.toUtf8() + " 连不上/超时，超时 5s）。"
        "请确认 systemd 用户单元 lab.morvu.qivletconfig.agent.service 里 qivletconfig-agent 在跑"
        "（systemctl --user status lab.morvu.qivletconfig.agent），且蓝牙已选「由 Agent 占用」并连上键盘。\n";
    const struct {
        const char* reply;  // nullptr: no daemon
        QByteArray stdoutText;
        QByteArray explanation;
        const char* decision;
        const char* diagnostic;
        QJsonValue switchState;
    } cases[] = {
        {R"({"switchState":0,"lightMode":1})", kCodexAllow, "", "allow", "allow", 0},
        {R"({"switchState":1})", kPassThrough, explanation1, "pass_through", "ask", 1},
        {R"({"switchState":null})", kPassThrough, explanationNull, "pass_through", "no_switch_in_reply", QJsonValue::Null},
        {nullptr, kPassThrough, explanationNone, "pass_through", "no_agent_reply", QJsonValue::Null},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply ? c.reply : "no daemon");
        TempHome home;
        home.write(kCodexConfig, config);
        QFile::setPermissions(home.file(kCodexConfig), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        BuiltProgram::Run run;
        if (c.reply) {
            HookStubDaemon daemon(home.path(), QStringLiteral("reply"), c.reply);
            ASSERT_TRUE(daemon.ready());
            run = daemon.runHook(QStringLiteral("CodexPermissionRequest"), kCodexBody);
            EXPECT_EQ(daemon.requests(), QByteArrayList{R"({"cmd":"permission","session":"","tool":"codex","transcript":"/w/rollout.jsonl","value":1})"});
        } else {
            run = HookStubDaemon::runHookAt(absent, QStringLiteral("CodexPermissionRequest"), kCodexBody);
        }
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.standardOutput, c.stdoutText);
        EXPECT_EQ(run.standardError, "[qivlet-hook] DEBUG: received event: 'CodexPermissionRequest'\n" + c.explanation);
        EXPECT_EQ(home.read(kCodexConfig), config);
        EXPECT_EQ(modeOf(home.file(kCodexConfig)), 0640u);

        const QList<QJsonObject> codex = records(home, kCodexLog);
        ASSERT_EQ(codex.size(), 1);
        EXPECT_EQ(codex[0].value(QLatin1String("agentEvent")), QStringLiteral("CodexPermissionRequest"));
        EXPECT_EQ(codex[0].value(QLatin1String("hookEvent")), QStringLiteral("PermissionRequest"));
        EXPECT_EQ(codex[0].value(QLatin1String("stateValue")), 1);
        EXPECT_EQ(codex[0].value(QLatin1String("agentReply")).toBool(), c.reply != nullptr);
        EXPECT_EQ(codex[0].value(QLatin1String("switchState")), c.switchState);
        EXPECT_EQ(codex[0].value(QLatin1String("decision")), QString::fromLatin1(c.decision));
        EXPECT_EQ(codex[0].value(QLatin1String("tool")).toObject().value(QLatin1String("parser")), QStringLiteral("Codex"));

        const QList<QJsonObject> permission = records(home, kCodexPermissionLog);
        ASSERT_EQ(permission.size(), 1);
        EXPECT_EQ(permission[0].value(QLatin1String("ide")), QStringLiteral("codex"));
        EXPECT_EQ(permission[0].value(QLatin1String("hookEvent")), QStringLiteral("PermissionRequest"));
        EXPECT_EQ(permission[0].value(QLatin1String("diagnostic")), QString::fromLatin1(c.diagnostic));
    }
}

TEST(CodexHook, StateEventsPrintBracesAndOnlySessionStartMendsThePolicy)
{
    // Session start leaves Codex asking for the next session whatever the lever
    // (and whether a daemon answers): no lever is asked for.
    const QByteArray config = fixture("codex-crlf.toml");
    const QByteArray synced = "model = \"o3\"\r\napproval_policy = \"on-request\"\r\n\r\n[features]\r\nhooks = true\r\n";
    const struct {
        const char* event;
        QByteArrayList requests;
        QByteArray configAfter;
        int stateValue;
    } cases[] = {
        {"CodexSessionStart", {R"({"activity":"keep","cmd":"state","session":"s-1","tool":"codex","value":4})"}, synced, 4},
        {"CodexStop", {R"({"activity":"rest","cmd":"state","session":"s-1","tool":"codex","value":5})"}, config, 5},
        {"CodexInterrupt", {R"({"activity":"rest","cmd":"state","session":"s-1","tool":"codex","value":5})"}, config, 5},
        {"CodexSessionEnd", {R"({"activity":"rest","cmd":"state","session":"s-1","tool":"codex","value":8})"}, config, 8},
        {"CodexPreToolUse", {R"({"activity":"work","cmd":"state","session":"s-1","tool":"codex","value":3})"}, config, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        TempHome home;
        home.write(kCodexConfig, config);
        HookStubDaemon daemon(home.path(), QStringLiteral("reply"), R"({"ok":true,"switchState":0})");
        ASSERT_TRUE(daemon.ready());
        const BuiltProgram::Run run = daemon.runHook(QString::fromLatin1(c.event), R"({"hook_event_name":"Stop","session_id":"s-1"})");
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.standardOutput, "{}\n");
        EXPECT_EQ(daemon.requests(), c.requests);
        EXPECT_EQ(home.read(kCodexConfig), c.configAfter);

        const QList<QJsonObject> codex = records(home, kCodexLog);
        ASSERT_EQ(codex.size(), 1);
        EXPECT_EQ(codex[0].value(QLatin1String("agentEvent")), QString::fromLatin1(c.event));
        EXPECT_EQ(codex[0].value(QLatin1String("hookEvent")), QStringLiteral("Stop"));
        EXPECT_EQ(codex[0].value(QLatin1String("stateValue")), c.stateValue);
        EXPECT_EQ(codex[0].value(QLatin1String("agentReply")), true);
        EXPECT_EQ(codex[0].value(QLatin1String("switchState")), 0);
    }

    // No daemon: {} all the same, a record without a reply, and the policy mended.
    TempHome home;
    home.write(kCodexConfig, config);
    const BuiltProgram::Run run = HookStubDaemon::runHookAt(home.file(QStringLiteral("absent.sock")),
                                                            QStringLiteral("CodexSessionStart"));
    EXPECT_EQ(run.standardOutput, "{}\n");
    EXPECT_EQ(home.read(kCodexConfig), synced);
    const QList<QJsonObject> codex = records(home, kCodexLog);
    ASSERT_EQ(codex.size(), 1);
    EXPECT_EQ(codex[0].value(QLatin1String("hookEvent")), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(codex[0].value(QLatin1String("agentReply")), false);
    EXPECT_EQ(codex[0].value(QLatin1String("switchState")), QJsonValue(QJsonValue::Null));
}

TEST(CodexHook, AMissingOrUnreadableConfigurationIsLeftAlone)
{
    TempHome home;
    HookStubDaemon daemon(home.path(), QStringLiteral("reply"), R"({"switchState":0})");
    ASSERT_TRUE(daemon.ready());

    EXPECT_EQ(daemon.runHook(QStringLiteral("CodexPermissionRequest")).standardOutput, kCodexAllow);
    EXPECT_FALSE(home.exists(kCodexConfig));
    EXPECT_FALSE(home.exists(QStringLiteral(".codex")));

    const QByteArray notUtf8 = "model = \"\xC3\x28\"\n";
    home.write(kCodexConfig, notUtf8);
    EXPECT_EQ(daemon.runHook(QStringLiteral("CodexPermissionRequest")).standardOutput, kCodexAllow);
    EXPECT_EQ(home.read(kCodexConfig), notUtf8);

    // No TOML that Codex reads: left byte for byte, the log says where it stopped.
    const QByteArray twice = "approval_policy = \"never\"\n[t]\na = 1\n[t]\n";
    home.write(kCodexConfig, twice);
    EXPECT_EQ(daemon.runHook(QStringLiteral("CodexSessionStart")).standardOutput, "{}\n");
    EXPECT_EQ(home.read(kCodexConfig), twice);
    const QList<QJsonObject> logged = records(home, kCodexLog);
    ASSERT_FALSE(logged.isEmpty());
    EXPECT_EQ(logged.last().value(QLatin1String("configLeftAsItIs")).toObject(),
              (QJsonObject{{QStringLiteral("reason"), QStringLiteral("not_valid_toml")}, {QStringLiteral("line"), 4}}));

    QFile::remove(home.file(kCodexConfig));
    ASSERT_TRUE(QDir().mkpath(home.file(kCodexConfig)));  // exists, cannot be read as a file
    EXPECT_EQ(daemon.runHook(QStringLiteral("CodexSessionStart")).standardOutput, "{}\n");
    EXPECT_TRUE(QFileInfo(home.file(kCodexConfig)).isDir());

    if (::geteuid() != 0) {
        QDir(home.file(kCodexConfig)).removeRecursively();
        home.write(kCodexConfig, "model = \"o3\"\n");
        QFile::setPermissions(home.file(kCodexConfig), QFile::WriteOwner);
        EXPECT_EQ(daemon.runHook(QStringLiteral("CodexPermissionRequest")).standardOutput, kCodexAllow);
        QFile::setPermissions(home.file(kCodexConfig), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(home.read(kCodexConfig), "model = \"o3\"\n");
    }
}
