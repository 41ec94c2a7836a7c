/*
 * Runs the built qivletconfig-agent as a child process, as `hook <event>` with the event's body on
 * standard input, and checks what a calling tool would see: exit code, standard output, standard
 * error and the time taken. A HookStubDaemon on a socket in a temporary home plays the daemon; its
 * mode decides whether it replies or stays silent, and it records the requests it gets. Tests wait
 * for ready() before they start a hook. The permission and Codex runs also read the diagnostics
 * log that the hook leaves in that home.
 */
#include "HookStubDaemon.h"
#include "PermissionRequestLog.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Compared byte for byte with standard error. The hook writes it for unknown names too, ahead of
// its own complaint, and the quotes keep `Stop ` apart from `Stop`.
QByteArray debugLine(const char* event) { return QByteArray("[qivlet-hook] DEBUG: received event: '") + event + "'\n"; }

// The "tool" record of the last line of a hook log.
QJsonObject lastTool(const TempHome& home, const char* log)
{
    // Trimming drops the final newline, which would otherwise make the last piece of the split
    // empty. An empty log still splits into one empty piece, so last() has something to return and
    // the result is an empty object.
    const QByteArrayList lines = home.read(QString::fromLatin1(log)).trimmed().split('\n');
    return QJsonDocument::fromJson(lines.last()).object().value(QLatin1String("tool")).toObject();
}

}  // namespace

TEST(HookCommand, SharedStateEventsOnlySetTheLightStateOfTheirSession)
{
    TempHome home;
    HookStubDaemon daemon(home.path(), QStringLiteral("reply"), R"({"ok":true})");
    ASSERT_TRUE(daemon.ready());
    // The tool from the event's name, the session from the body (none, or one that
    // is no usable text, names none), and what the event says of the session's work:
    // a subagent's end and a compaction are no end of the turn, an idle prompt is.
    const QByteArray tooLong = "\"" + QByteArray(129, 'x') + "\"";
    const struct {
        const char* event;
        // The body can change what the name's route says: Notification is mapped to remind, which
        // permission_prompt leaves alone and idle_prompt turns into rest. An unusable id, such as
        // the one of 129 characters, does not stop the request; it goes out with an empty session.
        QByteArray body;
        // Written with the keys in alphabetical order, the order in which QJsonObject keeps them,
        // because the requests are compared as bytes. A missing session is sent as "", whereas a
        // transcript path that is relative or holds a control character leaves its key out.
        const char* request;
    } cases[] = {
        {"Stop", R"({"session_id":"a-1"})", R"({"activity":"rest","cmd":"state","session":"a-1","tool":"claude","value":5})"},
        {"stop", R"({"conversation_id":"c-1"})", R"({"activity":"rest","cmd":"state","session":"c-1","tool":"cursor","value":5})"},
        {"SubagentStop", R"({"session_id":"a-1"})", R"({"activity":"keep","cmd":"state","session":"a-1","tool":"claude","value":5})"},
        {"PreCompact", R"({"session_id":"a-1"})", R"({"activity":"remind","cmd":"state","session":"a-1","tool":"claude","value":0})"},
        {"Notification", R"({"session_id":"a-1","notification_type":"permission_prompt"})",
         R"({"activity":"remind","cmd":"state","session":"a-1","tool":"claude","value":0})"},
        {"Notification", R"({"session_id":"a-1","notification_type":"idle_prompt"})",
         R"({"activity":"rest","cmd":"state","session":"a-1","tool":"claude","value":0})"},
        {"PreToolUse", "{\"ignored\":true}", R"({"activity":"work","cmd":"state","session":"","tool":"claude","value":3})"},
        {"KimiSessionEnd", R"({"session_id":"k-1"})", R"({"activity":"rest","cmd":"state","session":"k-1","tool":"kimi","value":8})"},
        {"UserPromptSubmit", R"({"session_id":42})", R"({"activity":"work","cmd":"state","session":"","tool":"claude","value":7})"},
        {"UserPromptSubmit", "{\"session_id\":" + tooLong + "}", R"({"activity":"work","cmd":"state","session":"","tool":"claude","value":7})"},
        {"UserPromptSubmit", R"({"session_id":"a\u0001b"})", R"({"activity":"work","cmd":"state","session":"","tool":"claude","value":7})"},
        {"PostToolUse", "not json", R"({"activity":"work","cmd":"state","session":"","tool":"claude","value":2})"},
        // The transcript the daemon follows: an absolute path of printable characters.
        {"UserPromptSubmit", R"({"session_id":"a-1","transcript_path":"/h/.claude/projects/p/a-1.jsonl"})",
         R"({"activity":"work","cmd":"state","session":"a-1","tool":"claude","transcript":"/h/.claude/projects/p/a-1.jsonl","value":7})"},
        {"PreToolUse", R"({"session_id":"a-1","transcript_path":"a-1.jsonl"})",
         R"({"activity":"work","cmd":"state","session":"a-1","tool":"claude","value":3})"},
        {"PreToolUse", R"({"session_id":"a-1","transcript_path":"/h/a\u0001b.jsonl"})",
         R"({"activity":"work","cmd":"state","session":"a-1","tool":"claude","value":3})"},
    };
    // One stub serves the whole table and collects the requests. A hook has finished before the
    // next one starts, so the list must match the table in order and length, which also catches an
    // event that sends two requests or none.
    QByteArrayList expected;
    for (const auto& c : cases) {
        const BuiltProgram::Run run = daemon.runHook(QString::fromLatin1(c.event), c.body);
        ASSERT_TRUE(run.finished) << c.event;
        EXPECT_EQ(run.exitCode, 0) << c.event;
        // Standard output is where a hook answers its tool. These state events leave it empty,
        // unlike CodexSessionStart further down, which prints an empty JSON object.
        EXPECT_EQ(run.standardOutput, QByteArray()) << c.event;
        EXPECT_EQ(run.standardError, debugLine(c.event)) << c.event;
        expected << QByteArray(c.request);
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
        // The name is repeated as it came, without trimming: for an empty argument the second line
        // ends in `unknown event: ` and the newline.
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
    // Connecting fails in two different ways here: absent.sock has no file at all, while
    // agent.sock is a file whose listener went away with the block above. Both must look the same
    // to the tool, with no word about the daemon on standard error.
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
    // Far above the 2 seconds, to leave room for a slow machine to start the process; it tells a
    // hang from a time-out and does not measure the time-out itself.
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
    // QProcess buffers what is written; with no event loop running, this wait is also what passes
    // the body on to the hook.
    ASSERT_TRUE(hook.waitForFinished(15000));
    EXPECT_EQ(hook.exitCode(), 0);
    EXPECT_EQ(hook.readAllStandardOutput(), QByteArray());  // no decision: Claude Code asks
    EXPECT_TRUE(home.read(QStringLiteral(".local/state/QivletConfig/diagnostics/permission-request.log"))
                    .contains(R"("tool_name":"Bash")"));
}

TEST(HookCommand, AStandardInputThatTricklesWithoutEndIsCutOffAtTheCallsDeadline)
{
    // One byte each 100 ms of a body that never ends: the call answers as for a
    // daemon that did not reply, by its deadline (reading, then the daemon's time).
    const struct {
        const char* event;
        const char* daemon;  // stub mode, or nullptr for none
        QByteArray answer;
        const char* log;
        const char* parser;
    } cases[] = {
        {"PermissionRequest", nullptr, QByteArray(), kPermissionRequestLog, "Claude"},
        {"CodexSessionStart", "silent", "{}\n", ".local/state/QivletConfig/diagnostics/codex-hook.log", "Codex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        TempHome home;
        // Filled only for a case that names a stub mode. The hook is pointed at agent.sock either
        // way, so without a stub it finds no socket there.
        std::optional<HookStubDaemon> daemon;
        if (c.daemon) {
            daemon.emplace(home.path(), QString::fromLatin1(c.daemon));
            ASSERT_TRUE(daemon->ready());
        }
        QProcess hook;
        hook.setProcessEnvironment(HookStubDaemon::environment(home.file(QStringLiteral("agent.sock"))));
        hook.start(BuiltProgram::path(QStringLiteral("qivletconfig-agent")), {QStringLiteral("hook"), QString::fromLatin1(c.event)});
        ASSERT_TRUE(hook.waitForStarted());
        // The string after "pad" is never closed. These 27 bytes take about 2.7 s, and each x
        // after them only lengthens the string, so the JSON stays incomplete although the whole
        // tool_name member came early.
        const QByteArray body = R"({"tool_name":"Bash","pad":")";
        qsizetype written = 0;
        QTimer trickle;
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            hook.write(written < body.size() ? body.mid(written, 1) : QByteArray("x"));
            ++written;
        });
        trickle.start(100);
        // The trickle timer fires only while events are processed; a blocking waitForFinished()
        // here would stop the bytes and test a silent input instead.
        EXPECT_TRUE(waitForEvents([&] { return hook.state() == QProcess::NotRunning; }, std::chrono::seconds(15)))
            << "still reading after " << written << " bytes";
        trickle.stop();
        // The failure is already noted above; the child is ended here so that the next case still
        // runs and no live process is left to the QProcess destructor.
        if (hook.state() != QProcess::NotRunning) {
            hook.kill();
            hook.waitForFinished();
            continue;
        }
        EXPECT_EQ(hook.exitCode(), 0);
        EXPECT_EQ(hook.readAllStandardOutput(), c.answer);
        // What came before the deadline was counted; the unfinished body gave no digest.
        const QJsonObject tool = lastTool(home, c.log);
        EXPECT_EQ(tool.value(QLatin1String("parser")).toString(), QLatin1String(c.parser));
        // How many bytes arrive before the deadline depends on timing, so no exact count can be
        // expected.
        EXPECT_GT(tool.value(QLatin1String("stdinBytes")).toInteger(), 0);
        EXPECT_FALSE(tool.contains(QLatin1String("tool_name")));
    }
}

TEST(HookCommand, ARequestOfAnySizeIsAnsweredFromTheLeverInTime)
{
    // A long tool input (a file written whole), very many members, and a body
    // beyond what is kept, which is counted and not digested.
    QByteArray longInput = R"({"tool_name":"Write","hook_event_name":"PermissionRequest","tool_input":{"content":")";
    longInput += QByteArray(10 << 20, 'x') + R"("}})";
    QByteArray manyMembers = R"({"tool_name":"Bash")";
    for (int i = 0; i < 500'000; ++i)
        manyMembers += ",\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i);
    manyMembers += '}';
    QByteArray beyondKept = R"({"tool_name":"Write","tool_input":")" + QByteArray(40 << 20, 'y') + R"("})";
    const struct {
        const char* event;
        // A reference, and not only to spare a copy of some 40 MB: the check at the end of the
        // loop recognises the oversized body by its address. Held by value, it would match no case
        // and the tool_name check would silently drop out.
        const QByteArray& body;
        QByteArray answer;
    } cases[] = {
        {"PermissionRequest", longInput,
         R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})" "\n"},
        {"preToolUse", manyMembers, R"({"permission":"allow"})" "\n"},
        {"PermissionRequest", beyondKept,
         R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})" "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " of " + std::to_string(c.body.size()) + " bytes");
        TempHome home;
        // For both tools switchState 0 must come out as allow, each in its own form: nested under
        // hookSpecificOutput for PermissionRequest, a bare permission member for preToolUse.
        HookStubDaemon daemon(home.path(), QStringLiteral("reply"), R"({"switchState":0})");
        ASSERT_TRUE(daemon.ready());
        // The permission call's deadline, and 3 s more.
        const BuiltProgram::Run run =
            BuiltProgram::run(QStringLiteral("qivletconfig-agent"), {QStringLiteral("hook"), QString::fromLatin1(c.event)},
                              c.body, HookStubDaemon::environment(daemon.socketPath()), std::chrono::seconds(10));
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.standardOutput, c.answer);
        const QJsonObject tool = lastTool(home, kPermissionRequestLog);
        // The count covers the whole input, including what is not kept. For the largest body that
        // is 41,943,040 bytes of y plus 37 of JSON around them, 41,943,077 in all.
        EXPECT_EQ(tool.value(QLatin1String("stdinBytes")).toInteger(), c.body.size());
        if (&c.body == &beyondKept) {
            EXPECT_FALSE(tool.contains(QLatin1String("tool_name")));
        }
    }
}
