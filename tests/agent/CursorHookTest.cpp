#include "CursorTestFiles.h"
#include "HookStubDaemon.h"
#include "PermissionRequestLog.h"
#include "support/TempHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QByteArray kCursorAllow = "{\"permission\":\"allow\"}\n";
const QByteArray kCursorDeny = "{\"permission\":\"deny\"}\n";
// Compact JSON, so a restore that parsed and rewrote the file with another layout would not match
// these bytes.
const QByteArray kUserCli = R"j({"approvalMode":"ask","permissions":{"allow":["Shell(git)"]}})j";

// The log holds one JSON object per line. Trimming comes first because the final newline would
// otherwise make the last piece of the split empty.
QJsonObject lastRecord(const TempHome& home)
{
    const QByteArrayList lines = home.read(QString::fromLatin1(kPermissionRequestLog)).trimmed().split('\n');
    return QJsonDocument::fromJson(lines.last()).object();
}

QByteArray cursorDebugLine(const char* event) { return QByteArray("[qivlet-hook] DEBUG: received event: '") + event + "'\n"; }

// Looks at both files: the mode in the CLI configuration and the marker for permissions.json. The
// marker stands for a file that did not exist before, so this only suits homes that started
// without a permissions.json.
bool relaxed(const TempHome& home)
{
    return QJsonDocument::fromJson(home.read(CursorTestFiles::cli)).object().value(QLatin1String("approvalMode")) == QStringLiteral("auto")
           && home.exists(CursorTestFiles::permissionsMarker);
}

// One hook call against a stand-in daemon answering `reply` ("" : no daemon at all).
BuiltProgram::Run hook(const TempHome& home, const char* event, const QByteArray& reply, const QByteArray& body = {})
{
    // Nothing listens at this path, so the hook meets a failed connection instead of a daemon that
    // stays silent.
    if (reply.isEmpty())
        return HookStubDaemon::runHookAt(home.file(QStringLiteral("absent.sock")), QString::fromLatin1(event), body);
    HookStubDaemon daemon(home.path(), QStringLiteral("reply"), reply);
    EXPECT_TRUE(daemon.ready());
    // Held in a variable so that the daemon's last request can be checked before the daemon goes
    // out of scope.
    BuiltProgram::Run run = daemon.runHook(QString::fromLatin1(event), body);
    // The record file is shared; Cursor names its session "conversation_id".
    EXPECT_EQ(daemon.requests().value(daemon.requests().size() - 1),
              body.contains("conversation_id") ? R"({"cmd":"permission","session":"c-1","tool":"cursor","value":1})"
                                               : R"({"cmd":"permission","session":"","tool":"cursor","value":1})");
    return run;
}

}  // namespace

// Each step starts from the files the previous one left. The lever goes 0, 1, "0", no daemon,
// null, 255, so the two unknown levers arrive while the files are relaxed and must keep them so,
// even though the answer is deny. The "0" step shows that a lever sent as text is accepted too.
TEST(CursorHook, LeverSequenceRelaxesRestoresAndLeavesFilesWhenTheLeverIsUnknown)
{
    TempHome home;
    // Only the CLI configuration exists beforehand. One home thus covers both ways back: this file
    // returns from its snapshot, and permissions.json is removed again.
    home.write(CursorTestFiles::cli, kUserCli);
    const QByteArray body = R"({"command":"cd /w && make","cwd":"/w","tool_name":"Shell","conversation_id":"c-1"})";

    const struct {
        const char* event;
        QByteArray reply;
        QByteArray stdoutText;
        QByteArray explanation;
        const char* diagnostic;
        bool relaxedAfter;
    } steps[] = {
        {"preToolUse", R"({"switchState":0})", kCursorAllow, "", "allow", true},
        {"beforeShellExecution", R"({"switchState":1})", kCursorDeny,
         "[qivlet-hook] Cursor beforeShellExecution: 拨杆 switchState=1（非 0），不自动批准。\n", "ask", false},
        {"beforeMCPExecution", R"({"switchState":"0"})", kCursorAllow, "", "allow", true},
        {"preToolUse", "", kCursorDeny,
         "[qivlet-hook] Cursor preToolUse: agent 无回包或 Unix socket 失败（<socket> 连不上/超时，超时 5s）。"
         "请确认 systemd 用户单元 lab.morvu.qivletconfig.agent.service 里 qivletconfig-agent 在跑"
         "（systemctl --user status lab.morvu.qivletconfig.agent），且蓝牙已选「由 Agent 占用」并连上键盘。\n",
         "no_agent_reply", true},
        {"preToolUse", R"({"switchState":null})", kCursorDeny,
         "[qivlet-hook] Cursor preToolUse: 回包无有效 switchState（需 BLE 已连且能读到拨杆 0=自动批准），将按交回用户/终端处理。\n",
         "no_switch_in_reply", true},
        {"preToolUse", R"({"switchState":255})", kCursorDeny,
         "[qivlet-hook] Cursor preToolUse: 拨杆 switchState=255（非 0），不自动批准。\n", "ask", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.event) + " " + step.reply.toStdString());
        const BuiltProgram::Run run = hook(home, step.event, step.reply, body);
        ASSERT_TRUE(run.finished);
        // A denial is carried by the printed JSON; the exit code stays 0 for it as well.
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.standardOutput, step.stdoutText);
        // The explanation names the socket the hook tried.
        EXPECT_EQ(run.standardError, cursorDebugLine(step.event)
                                         + QByteArray(step.explanation).replace("<socket>", home.file(QStringLiteral("absent.sock")).toUtf8()));
        EXPECT_EQ(relaxed(home), step.relaxedAfter);
        // Restored means the user's exact bytes are back, the snapshot is used up and the
        // permissions.json that the relax created is gone.
        if (!step.relaxedAfter) {
            EXPECT_EQ(home.read(CursorTestFiles::cli), kUserCli);
            EXPECT_FALSE(home.exists(CursorTestFiles::cliSnapshot));
            EXPECT_FALSE(home.exists(CursorTestFiles::permissions));
        }

        const QJsonObject r = lastRecord(home);
        EXPECT_EQ(r.value(QLatin1String("ide")), QStringLiteral("cursor"));
        EXPECT_EQ(r.value(QLatin1String("hookEvent")), QString::fromLatin1(step.event));
        EXPECT_EQ(r.value(QLatin1String("diagnostic")), QString::fromLatin1(step.diagnostic));
        // Expected from the printed answer, so the log and standard output cannot disagree
        // unnoticed.
        EXPECT_EQ(r.value(QLatin1String("cursorPermission")), step.stdoutText == kCursorAllow ? QStringLiteral("allow") : QStringLiteral("deny"));
        EXPECT_EQ(r.value(QLatin1String("tool")).toObject().value(QLatin1String("parser")), QStringLiteral("Cursor"));
        const QJsonObject debug = r.value(QLatin1String("cursorDebug")).toObject();
        EXPECT_EQ(debug.value(QLatin1String("userCliConfig")).toObject().value(QLatin1String("lever0SnapshotBakExists")).toBool(),
                  step.relaxedAfter);  // taken after the sync
        EXPECT_EQ(debug.value(QLatin1String("userPermissionsJson")).toObject().value(QLatin1String("hadNoPriorMarkerExists")).toBool(),
                  step.relaxedAfter);
        EXPECT_EQ(debug.value(QLatin1String("inferredCdPath")), QStringLiteral("/w"));
        EXPECT_EQ(debug.value(QLatin1String("stdinFields")).toObject(),
              (QJsonObject{{QStringLiteral("conversation_id"), QStringLiteral("c-1")}, {QStringLiteral("cwd"), QStringLiteral("/w")}}));
    }
}

// With no body there is no session or command, yet the lever still decides. The record marks the
// input as unparsed and carries no inferred folder.
TEST(CursorHook, EmptyInputStillAnswersSyncsAndLogs)
{
    TempHome home;
    const BuiltProgram::Run run = hook(home, "preToolUse", R"({"switchState":0})");
    EXPECT_EQ(run.standardOutput, kCursorAllow);
    EXPECT_TRUE(relaxed(home));
    const QJsonObject debug = lastRecord(home).value(QLatin1String("cursorDebug")).toObject();
    EXPECT_EQ(debug.value(QLatin1String("stdinFields")).toObject(),
              (QJsonObject{{QStringLiteral("parse"), QStringLiteral("empty_or_invalid_json")}}));
    EXPECT_FALSE(debug.contains(QLatin1String("inferredCdPath")));
}

// Several hooks may relax the same files at once. If one of them took its snapshot after another
// had already written, the relaxed text would replace the user's original and a restore could no
// longer bring it back.
TEST(CursorHook, ParallelFirstRelaxesKeepTheUsersOriginal)
{
    TempHome home;
    home.write(CursorTestFiles::cli, kUserCli);
    // Both files exist here, so both go through a snapshot and neither through a marker.
    home.write(CursorTestFiles::permissions, R"({"terminalAllowlist":["git"]})");
    HookStubDaemon daemon(home.path(), QStringLiteral("reply"), R"({"switchState":0})");
    ASSERT_TRUE(daemon.ready());

    constexpr int kHooks = 8;
    // QProcess can be neither copied nor moved, hence the pointers.
    std::vector<std::unique_ptr<QProcess>> hooks;
    for (int i = 0; i < kHooks; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(HookStubDaemon::environment(daemon.socketPath()));
        process->start(BuiltProgram::path(QStringLiteral("qivletconfig-agent")), {QStringLiteral("hook"), QStringLiteral("preToolUse")});
        hooks.push_back(std::move(process));
    }
    // Ends the standard input of the hooks only once all eight have been started, so that their
    // work overlaps as far as possible.
    for (auto& process : hooks)
        process->closeWriteChannel();
    for (auto& process : hooks) {
        ASSERT_TRUE(process->waitForFinished(30000));
        EXPECT_EQ(process->exitCode(), 0);
        EXPECT_EQ(process->readAllStandardOutput(), kCursorAllow);
    }
    EXPECT_EQ(home.read(CursorTestFiles::cliSnapshot), kUserCli);
    EXPECT_EQ(home.read(CursorTestFiles::permissions + QStringLiteral(".qivlet.lever0.bak")), R"({"terminalAllowlist":["git"]})");

    // A single lever 1 undoes all eight relaxes, because they share one snapshot per file.
    const BuiltProgram::Run restore = hook(home, "preToolUse", R"({"switchState":1})");
    EXPECT_EQ(restore.standardOutput, kCursorDeny);
    EXPECT_EQ(home.read(CursorTestFiles::cli), kUserCli);
    EXPECT_EQ(home.read(CursorTestFiles::permissions), R"({"terminalAllowlist":["git"]})");
}
