/*
 * Runs the built qivletconfig-agent program as a hook process against a stub daemon and checks
 * what it leaves behind: its standard output and error, the config file, the snapshot beside it
 * and two diagnostic logs. Each test or case has its own temporary home, and runKimi hands the
 * socket to the child through its environment. The stub's fixed reply decides the path:
 * switchState 0 writes the automatic line, 2 writes the manual one, and a missing or null value
 * leaves the config as it was. Runs that share a home also share its files, so later checks depend
 * on the order of earlier runs.
 */
#include "CodexKimiTestFiles.h"
#include "HookStubDaemon.h"
#include "hook/KimiHookDebugLog.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const QString kKimiConfig = QStringLiteral(".kimi/config.toml");
const QString kSnapshot = QStringLiteral(".kimi/config.toml.qivlet.lever0.bak");
const char* const kKimiPermissionLog = ".local/state/QivletConfig/diagnostics/permission-request.log";
const QString kKimiDebugLog = QStringLiteral(".local/state/QivletConfig/diagnostics/kimi-hook-debug.log");
// Compared byte for byte with what the hook puts in the config, so a changed space or word breaks
// these tests. The length counts as well: the size logged after a write is checked against it.
const QByteArray kKimiAuto = "default_yolo = true  # Qivlet: dial auto; run /reload in Kimi after changing dial";
const QByteArray kKimiManual = "default_yolo = false  # Qivlet: dial manual; run /reload in Kimi after changing dial";
// These 70 bytes are the count that the start message reports, and the session s1 comes back in
// the request that the stub daemon records.
const QByteArray kKimiBody = R"({"hook_event_name":"PreToolUse","tool_name":"Shell","session_id":"s1"})";
const QByteArray kKimiDebugLine = "[qivlet-hook] DEBUG: received event: 'KimiPreToolUse'\n";

using CodexKimiTestFiles::fixture;
using CodexKimiTestFiles::jsonLines;
using CodexKimiTestFiles::modeOf;

// `hook KimiPreToolUse` started in `workingFolder`, against `socket`.
BuiltProgram::Run runKimi(const QString& socket, const QString& workingFolder, const QByteArray& input = kKimiBody)
{
    // The child inherits this process's working folder, so the change must be in force while run
    // executes; the object lives until the result has been produced.
    const CodexKimiTestFiles::ScopedWorkingFolder folder(workingFolder);
    return BuiltProgram::run(QStringLiteral("qivletconfig-agent"), {QStringLiteral("hook"), QStringLiteral("KimiPreToolUse")},
                             input, HookStubDaemon::environment(socket));
}

QStringList events(const QList<QJsonObject>& records)
{
    // A record without an event adds an empty string instead of being skipped, so positions here
    // match positions in the log and mid() can step over whole runs.
    QStringList out;
    for (const QJsonObject& r : records)
        out << r.value(QLatin1String("event")).toString();
    return out;
}

}  // namespace

// Three runs on one home: automatic, automatic again, then manual. Each starts from the files the
// one before it left, which is how the single snapshot and its removal can be observed.
TEST(KimiHook, LeverSetsDefaultYoloKeepsOneSnapshotAndNeverAnswers)
{
    TempHome home;
    // The canonical path is needed because the log's cwd is compared with it below; a temporary
    // folder reached through a symbolic link could otherwise be spelled in two ways.
    const QString work = QFileInfo(home.path()).canonicalFilePath() + QStringLiteral("/project");
    ASSERT_TRUE(QDir().mkpath(work));
    const QString debugLog = home.file(kKimiDebugLog);
    const QByteArray original = fixture("kimi-installed.toml");
    home.write(kKimiConfig, original);
    // An unusual mode, 0640, shows that rewriting the config keeps the user's permissions; a file
    // created afresh with default or private permissions would fail the later checks.
    QFile::setPermissions(home.file(kKimiConfig), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QByteArray start = "[qiv-kimi] PreToolUse hook start bytes=" + QByteArray::number(kKimiBody.size())
                             + "; full log=" + debugLog.toUtf8() + "\n";

    {
        // The block ends this daemon before another one with a different reply is started for the
        // same home.
        HookStubDaemon daemon(home.path(), QStringLiteral("reply"), R"({"switchState":0,"lightMode":1})");
        ASSERT_TRUE(daemon.ready());
        const BuiltProgram::Run run = runKimi(daemon.socketPath(), work);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        // Even on automatic the hook prints no decision; the lever takes effect through the config
        // file alone.
        EXPECT_EQ(run.standardOutput, QByteArray());
        // The whole of standard error is compared, so the order of the messages is fixed too:
        // reply, sync, reading the file back, decision.
        EXPECT_EQ(run.standardError,
                  kKimiDebugLine + start + "[qiv-kimi] agent socket reply: switchState=0 isAuto=true\n"
                      "[qiv-kimi] default_yolo synced on disk (true); if kimi is already running: enter /reload in that session — no quit needed.\n"
                      "[qiv-kimi] on-disk default_yolo now reads true; /reload picks it up.\n"
                      "[qiv-kimi] stdout chars=0 decision=auto_no_stdout_no_veto\n");
        // Exactly one request per run: a retry or a second question would make this list longer.
        EXPECT_EQ(daemon.requests(), QByteArrayList{R"({"cmd":"permission","session":"s1","tool":"kimi","value":1})"});
        // The string and the table that mention the key are not top-level settings.
        EXPECT_EQ(home.read(kKimiConfig), kKimiAuto + "\n\n" + original);
        EXPECT_EQ(home.read(kSnapshot), original);
        EXPECT_EQ(modeOf(home.file(kKimiConfig)), 0640u);

        const QList<QJsonObject> log = jsonLines(home.read(kKimiDebugLog));
        // The backup record comes before the one for the change, as the snapshot must hold the
        // file as it was. These seven records are also the offset used further down to skip this
        // run.
        EXPECT_EQ(events(log), (QStringList{"kimi_PreToolUse_start", "kimi_PreToolUse_agent_reply",
                                            "kimi_PreToolUse_probe_before_lever_sync", "kimi_lever_sync_backup_created",
                                            "kimi_lever_sync_enable_auto", "kimi_PreToolUse_after_default_yolo_disk_sync",
                                            "kimi_PreToolUse_stdout"}));
        EXPECT_EQ(modeOf(debugLog), 0600u);
        // Kimi CLI runs its hooks in the user's project: nothing lands there.
        EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        for (const QJsonObject& r : log) {
            EXPECT_EQ(r.value(QLatin1String("cwd")), work);
            EXPECT_TRUE(r.value(QLatin1String("ts")).toString().endsWith(QLatin1Char('Z')));
            EXPECT_GT(r.value(QLatin1String("pid")).toInt(), 0);
        }
        // The preview carries switchState as a string and leaves out lightMode, although the reply
        // had both.
        EXPECT_EQ(log[1].value(QLatin1String("replyPreview")).toObject(), (QJsonObject{{"switchState", "0"}}));
        // Taken before the sync, when the key stood only inside a string and a table. The
        // comparison is with JSON null, which differs from an absent key, so the field has to be
        // written even when there is no value.
        EXPECT_EQ(log[2].value(QLatin1String("kimiLeverDebug_preview")).toObject().value(QLatin1String("default_yolo_valueSnippet")),
                  QJsonValue(QJsonValue::Null));
        // The size of the complete new file: the inserted line, two line feeds, then the original.
        EXPECT_EQ(log[4].value(QLatin1String("bytes")), kKimiAuto.size() + 2 + original.size());
        EXPECT_EQ(log[5].value(QLatin1String("leverSnapshotBakExists")), true);

        const QList<QJsonObject> permission = jsonLines(home.read(QString::fromLatin1(kKimiPermissionLog)));
        ASSERT_EQ(permission.size(), 1);
        EXPECT_EQ(permission[0].value(QLatin1String("ide")), QStringLiteral("kimi"));
        EXPECT_EQ(permission[0].value(QLatin1String("hookEvent")), QStringLiteral("PreToolUse"));
        EXPECT_EQ(permission[0].value(QLatin1String("diagnostic")), QStringLiteral("allow"));
        EXPECT_EQ(permission[0].value(QLatin1String("kimiPreToolDecision")), QStringLiteral("auto_no_stdout_no_veto"));
        // Comparing the whole object also catches extra fields. It describes the config after the
        // sync, hence the value true here against null in the earlier probe.
        EXPECT_EQ(permission[0].value(QLatin1String("kimiLeverDebug")).toObject(),
                  (QJsonObject{{"kimiConfigPath", home.file(kKimiConfig)},
                               {"kimiConfigExists", true},
                               {"hookApprovalPolicy", "dial_writes_default_yolo_on_PreToolUse_kimi_reload_to_apply_upstream_deny_only"},
                               {"default_yolo_lineno_hint", "matched"},
                               {"default_yolo_valueSnippet", "true"},
                               {"leverSnapshotBakExists", true}}));

        // A second automatic run keeps the first snapshot.
        ASSERT_TRUE(runKimi(daemon.socketPath(), work).finished);
        // By now the config already holds the hook's own line. A fresh snapshot would overwrite
        // the user's text with that and lose the original.
        EXPECT_EQ(home.read(kSnapshot), original);
        EXPECT_EQ(home.read(kKimiConfig), kKimiAuto + "\n\n" + original);
        // mid(7) steps over the first run, whose records do include the backup.
        EXPECT_FALSE(events(jsonLines(home.read(kKimiDebugLog))).mid(7).contains("kimi_lever_sync_backup_created"));
    }

    // Same home, so this run finds the automatic line and the snapshot still in place. Any
    // switchState but 0 counts as manual; 2 stands for that here.
    HookStubDaemon daemon(home.path(), QStringLiteral("reply"), R"({"switchState":2})");
    ASSERT_TRUE(daemon.ready());
    const BuiltProgram::Run run = runKimi(daemon.socketPath(), work);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.standardOutput, QByteArray());
    EXPECT_EQ(run.standardError,
              kKimiDebugLine + start + "[qiv-kimi] agent socket reply: switchState=2 isAuto=false\n"
                  "[qivlet-hook] Kimi PreToolUse: 拨杆 switchState=2（非 0），不自动批准。\n"
                  "[qiv-kimi] removed config.toml.qivlet.lever0.bak (avoid restoring old default_yolo=true)\n"
                  "[qiv-kimi] default_yolo=false on dial manual; run /reload in Kimi.\n"
                  "[qiv-kimi] note: kimi ORs persisted session YOLO (e.g. after /yolo) with config — if reload still shows yolo, toggle /yolo off once or use a fresh session.\n"
                  "[qiv-kimi] default_yolo synced on disk (false); if kimi is already running: enter /reload in that session — no quit needed.\n"
                  "[qiv-kimi] on-disk default_yolo now reads false; /reload picks it up.\n"
                  "[qiv-kimi] stdout chars=0 decision=manual_lever_no_stdout\n");
    // The top line is replaced where it stands, not taken out by restoring the snapshot: the
    // original had no top-level setting, yet the manual line remains.
    EXPECT_EQ(home.read(kKimiConfig), kKimiManual + "\n\n" + original);
    // Left in place, the snapshot could later bring back an old automatic setting.
    EXPECT_FALSE(home.exists(kSnapshot));
    EXPECT_EQ(modeOf(home.file(kKimiConfig)), 0640u);
    // Seven records from the first run and six from the second, which made no backup, give 13; the
    // manual run starts there.
    const QStringList tail = events(jsonLines(home.read(kKimiDebugLog))).mid(13);
    EXPECT_EQ(tail, (QStringList{"kimi_PreToolUse_start", "kimi_PreToolUse_agent_reply",
                                 "kimi_PreToolUse_probe_before_lever_sync", "kimi_lever_snapshot_removed_for_manual_clear",
                                 "kimi_lever_sync_disable_manual", "kimi_PreToolUse_after_default_yolo_disk_sync",
                                 "kimi_PreToolUse_stdout"}));
}

// With no lever position the hook must not guess: it reports a manual decision but does not write
// that to the config, unlike a real manual lever.
TEST(KimiHook, WithoutALeverNothingChanges)
{
    // Starts as true so that a mistaken manual sync, which would write false, is noticed.
    const QByteArray original = "default_yolo = true\n";
    // The socket path differs per case, so the word in angle brackets is replaced just before the
    // comparison.
    const QByteArray noReply =
        "[qivlet-hook] Kimi PreToolUse: agent 无回包或 Unix socket 失败（<socket> 连不上/超时，超时 5s）。"
        "请确认 systemd 用户单元 lab.morvu.qivletconfig.agent.service 里 qivletconfig-agent 在跑"
        "（systemctl --user status lab.morvu.qivletconfig.agent），且蓝牙已选「由 Agent 占用」并连上键盘。\n";
    const QByteArray noSwitch =
        "[qivlet-hook] Kimi PreToolUse: 回包无有效 switchState（需 BLE 已连且能读到拨杆 0=自动批准），将按交回用户/终端处理。\n";
    // A reply without switchState and one where it is null share an explanation and a diagnostic;
    // they differ only in the preview, where null becomes the string "null" while ok stays a
    // boolean. No reply at all is previewed as nil.
    const struct {
        const char* reply;  // nullptr: no daemon
        QByteArray explanation;
        const char* diagnostic;
        QJsonObject preview;
    } cases[] = {{nullptr, noReply, "no_agent_reply", {{"nil", true}}},
                 {"{}", noSwitch, "no_switch_in_reply", {}},
                 {R"({"switchState":null,"ok":true})", noSwitch, "no_switch_in_reply", {{"switchState", "null"}, {"ok", true}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply ? c.reply : "no daemon");
        TempHome home;
        home.write(kKimiConfig, original);
        std::unique_ptr<HookStubDaemon> daemon;
        QString socket = home.file(QStringLiteral("absent.sock"));
        if (c.reply) {
            daemon = std::make_unique<HookStubDaemon>(home.path(), QStringLiteral("reply"), c.reply);
            ASSERT_TRUE(daemon->ready());
            socket = daemon->socketPath();
        }
        // Empty input is accepted as well: the start message says bytes=0 and the run goes on to
        // ask the agent.
        const BuiltProgram::Run run = runKimi(socket, home.path(), {});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.standardOutput, QByteArray());
        const QByteArray log = home.file(kKimiDebugLog).toUtf8();
        EXPECT_EQ(run.standardError,
                  kKimiDebugLine + "[qiv-kimi] PreToolUse hook start bytes=0; full log=" + log + "\n"
                      "[qiv-kimi] agent socket reply: switchState=nil isAuto=false\n"
                      + QByteArray(c.explanation).replace("<socket>", socket.toUtf8())
                      + "[qiv-kimi] no switchState from agent → skipped default_yolo sync; kimiPreTool=manual_lever_no_stdout; check BLE/agent\n"
                        "[qiv-kimi] stdout chars=0 decision=manual_lever_no_stdout\n");
        EXPECT_EQ(home.read(kKimiConfig), original);
        EXPECT_FALSE(home.exists(kSnapshot));
        const QList<QJsonObject> permission = jsonLines(home.read(QString::fromLatin1(kKimiPermissionLog)));
        ASSERT_EQ(permission.size(), 1);
        EXPECT_EQ(permission[0].value(QLatin1String("diagnostic")), QString::fromLatin1(c.diagnostic));
        EXPECT_EQ(permission[0].value(QLatin1String("kimiPreToolDecision")), QStringLiteral("manual_lever_no_stdout"));
        const QList<QJsonObject> debug = jsonLines(home.read(kKimiDebugLog));
        // Four records instead of the seven of a first automatic run, since the sync and its
        // backup are skipped. The reply record is still second, even when no daemon answered.
        ASSERT_EQ(debug.size(), 4);
        EXPECT_EQ(debug[1].value(QLatin1String("replyPreview")).toObject(), c.preview);
    }
}

// The daemon answers 0 throughout, so each run would write the automatic line if the config
// allowed it. The unchanged files therefore come from the hook's own checks.
TEST(KimiHook, MissingOrUnreadableConfigurationAndALinkedLogAreLeftAlone)
{
    TempHome home;
    HookStubDaemon daemon(home.path(), QStringLiteral("reply"), R"({"switchState":0})");
    ASSERT_TRUE(daemon.ready());

    BuiltProgram::Run run = runKimi(daemon.socketPath(), home.path());
    EXPECT_TRUE(run.standardError.contains("KimiConfigLeverSync: 未找到 " + home.file(kKimiConfig).toUtf8() + "，跳过。\n"));
    // The hook does not create the folder for a program that has no config here.
    EXPECT_FALSE(home.exists(QStringLiteral(".kimi")));

    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte, so the text
    // cannot be decoded.
    const QByteArray notUtf8 = "default_yolo = \"\xC3\x28\"\n";
    home.write(kKimiConfig, notUtf8);
    run = runKimi(daemon.socketPath(), home.path());
    EXPECT_TRUE(run.standardError.contains("KimiConfigLeverSync: 无法读取 " + home.file(kKimiConfig).toUtf8() + "\n"));
    EXPECT_EQ(home.read(kKimiConfig), notUtf8);
    EXPECT_EQ(run.standardOutput, QByteArray());

    // The string opened on the first line is not closed before the line feed. The second line
    // looks like a setting that could be replaced, but the file is refused whole.
    const QByteArray unclosed = "model = \"k\ndefault_yolo = true\n";
    home.write(kKimiConfig, unclosed);
    run = runKimi(daemon.socketPath(), home.path());
    EXPECT_TRUE(run.standardError.contains("KimiConfigLeverSync: " + home.file(kKimiConfig).toUtf8() +
                                           " 第 1 行不是有效的 TOML，未改动。\n"));
    EXPECT_EQ(home.read(kKimiConfig), unclosed);

    // A debug log that is a symbolic link is never written through.
    const QString work = home.file(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    home.write(QStringLiteral("victim"), "keep\n");
    // The earlier runs have created the log, and a link cannot be made over an existing name.
    QFile::remove(home.file(kKimiDebugLog));
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("victim")), home.file(kKimiDebugLog)));
    run = runKimi(daemon.socketPath(), work);
    ASSERT_TRUE(run.finished);
    // A log that cannot be used must not disturb the hook: the exit code stays 0 and no append
    // error is printed.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(home.read(QStringLiteral("victim")), "keep\n");
    EXPECT_FALSE(run.standardError.contains("append log failed"));
}

// The log stays bounded: once full it becomes the one before, and a new one begins.
TEST(KimiHook, AFullDebugLogMakesRoom)
{
    TempHome home;
    HookStubDaemon daemon(home.path(), QStringLiteral("reply"), R"({"switchState":0})");
    ASSERT_TRUE(daemon.ready());
    // Exactly at the limit, so a log that has just reached kMaxBytes already has to make room
    // before the next record.
    const QByteArray full(KimiHookDebugLog::kMaxBytes, 'x');
    home.write(kKimiDebugLog, full);
    // An earlier rotated log is replaced, not kept, which is what bounds the total size.
    home.write(kKimiDebugLog + ".1", "older\n");
    ASSERT_TRUE(runKimi(daemon.socketPath(), home.path()).finished);
    EXPECT_EQ(home.read(kKimiDebugLog + ".1"), full);
    const QByteArray fresh = home.read(kKimiDebugLog);
    EXPECT_LT(fresh.size(), 64 * 1024);
    // value(0) yields an empty string for an empty list, so a log without records fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(events(jsonLines(fresh)).value(0), "kimi_PreToolUse_start");
}
