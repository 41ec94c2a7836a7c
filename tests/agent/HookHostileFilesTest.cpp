// The hook command against what a hostile but ordinary machine puts where the
// tools' files and its own logs belong: it answers, ends well within the tool's
// time and leaves each of them as it stands.
#include "CodexKimiTestFiles.h"
#include "HookStubDaemon.h"
#include "base/FileBound.h"
#include "support/HostileFiles.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

const QByteArray kHookAllows = R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})" "\n";
const char* const kCodexHookLog = ".local/state/QivletConfig/diagnostics/codex-hook.log";

struct StandingFile {
    bool present = false;
    mode_t type = 0;
    off_t size = 0;
    friend bool operator==(const StandingFile&, const StandingFile&) = default;
};

StandingFile standingAt(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, st.st_mode & S_IFMT, S_ISREG(st.st_mode) ? st.st_size : 0};
}

}  // namespace

TEST(HookHostileFiles, AToolFileThatIsNoRegularFileOrTooLargeIsLeftAsItStands)
{
    const struct {
        const char* event;
        const char* file;
        QByteArray answer;
    } hooks[] = {
        {"CodexSessionStart", ".codex/config.toml", "{}\n"},
        {"CodexPermissionRequest", ".codex/config.toml", kHookAllows},
        {"KimiPreToolUse", ".kimi/config.toml", ""},
        {"preToolUse", ".cursor/cli-config.json", R"({"permission":"allow"})" "\n"},
        {"preToolUse", ".cursor/permissions.json", R"({"permission":"allow"})" "\n"},
    };
    for (const auto& hook : hooks) {
        for (const HostileFiles::Kind kind : HostileFiles::kAll) {
            SCOPED_TRACE(std::string(hook.event) + " with " + hook.file + " " + HostileFiles::name(kind));
            TempHome home;
            HookStubDaemon daemon(home.path(), QStringLiteral("reply"), R"({"switchState":0})");
            ASSERT_TRUE(daemon.ready());
            const QString path = home.file(QString::fromLatin1(hook.file));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            HostileFiles::make(kind, path, FileBound::toolConfiguration().bytes);
            const StandingFile before = standingAt(path);

            const BuiltProgram::Run run = daemon.runHook(QString::fromLatin1(hook.event), R"({"session_id":"s1"})");
            ASSERT_TRUE(run.finished) << "the hook never ended";
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.standardOutput, hook.answer);
            EXPECT_EQ(standingAt(path), before);
        }
    }
}

// Valid TOML deeper than the parser can follow, or with more lines than the line
// readers take: read by neither, left byte for byte, and the log says so.
TEST(HookHostileFiles, ADeepOrLongTomlFileIsMeasuredNotParsed)
{
    std::string deep = "model = \"o3\"\n[";
    for (int i = 0; i < 300000; ++i)
        deep += i > 0 ? ".a" : "a";
    deep += "]\n";
    const std::string longText = "[" + std::string("a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t") + "]\n"
                                 + [] {
                                       std::string lines;
                                       for (int i = 0; i < 60000; ++i)
                                           lines += "k" + std::to_string(i) + " = 1\n";
                                       return lines;
                                   }();
    for (const std::string& text : {deep, longText}) {
        TempHome home;
        HookStubDaemon daemon(home.path(), QStringLiteral("reply"), R"({"switchState":0})");
        ASSERT_TRUE(daemon.ready());
        const QByteArray bytes = QByteArray::fromStdString(text);
        home.write(QStringLiteral(".codex/config.toml"), bytes);
        home.write(QStringLiteral(".kimi/config.toml"), bytes);

        const BuiltProgram::Run codex = daemon.runHook(QStringLiteral("CodexSessionStart"));
        ASSERT_TRUE(codex.finished) << "the hook died or never ended";
        EXPECT_EQ(codex.standardOutput, "{}\n");
        EXPECT_EQ(home.read(QStringLiteral(".codex/config.toml")), bytes);
        const QList<QJsonObject> logged = CodexKimiTestFiles::jsonLines(home.read(QString::fromLatin1(kCodexHookLog)));
        ASSERT_EQ(logged.size(), 1);
        EXPECT_EQ(logged[0].value(QLatin1String("configLeftAsItIs")).toObject().value(QLatin1String("reason")),
                  QStringLiteral("past_reading_bounds"));

        const BuiltProgram::Run kimi = daemon.runHook(QStringLiteral("KimiPreToolUse"));
        ASSERT_TRUE(kimi.finished) << "the hook died or never ended";
        EXPECT_EQ(home.read(QStringLiteral(".kimi/config.toml")), bytes);
        EXPECT_TRUE(kimi.standardError.contains("行起嵌套太深或行太多，未读也未改动。")) << kimi.standardError.constData();
    }
}

// The hook's own logs: what stands there and is no regular file takes no line and
// holds nobody up; the answer goes out all the same.
TEST(HookHostileFiles, ALogThatIsNoRegularFileNeverHoldsTheAnswer)
{
    for (const HostileFiles::Kind kind : {HostileFiles::Kind::fifo, HostileFiles::Kind::endlessDevice, HostileFiles::Kind::folder}) {
        SCOPED_TRACE(HostileFiles::name(kind));
        TempHome home;
        HookStubDaemon daemon(home.path(), QStringLiteral("reply"), R"({"switchState":0})");
        ASSERT_TRUE(daemon.ready());
        const QString diagnostics = home.file(QStringLiteral(".local/state/QivletConfig/diagnostics"));
        ASSERT_TRUE(QDir().mkpath(diagnostics));
        for (const char* log : {"permission-request.log", "codex-hook.log", "kimi-hook-debug.log"})
            HostileFiles::make(kind, diagnostics + QLatin1Char('/') + QLatin1String(log));

        for (const char* event : {"PermissionRequest", "CodexPermissionRequest", "KimiPreToolUse"}) {
            const BuiltProgram::Run run = daemon.runHook(QString::fromLatin1(event));
            ASSERT_TRUE(run.finished) << event << " never ended";
            EXPECT_EQ(run.exitCode, 0);
            if (std::string_view(event) != "KimiPreToolUse") {
                EXPECT_TRUE(run.standardOutput.contains("allow")) << event;
            }
        }
        EXPECT_EQ(standingAt(diagnostics + QStringLiteral("/permission-request.log")).type,
                  kind == HostileFiles::Kind::fifo ? S_IFIFO : kind == HostileFiles::Kind::folder ? S_IFDIR : S_IFLNK);
    }
}
