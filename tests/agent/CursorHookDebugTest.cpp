/*
 * Checks the diagnostic record built for a Cursor hook call, from its small parts up to the whole.
 * Tables of inputs drive the folder inference and the value formatter, then come the filters for
 * stdin fields and environment variables, and the last test builds complete records in a temporary
 * home. The functions are called directly, with no hook process or daemon. HookQt converts between
 * their plain C++ values and the Qt types that the expectations are written in.
 */
#include "HookQt.h"
#include "hook/CursorHookDebug.h"
#include "support/TempHome.h"

#include <QDir>
#include <QJsonArray>

#include <gtest/gtest.h>

// After leading blanks the command must start with the word cd and a blank. The path then runs to
// the next blank or separator, or to the closing quote: "cd ~/x;y" gives "~/x", with the tilde
// left as it is. A quote that is never closed counts as part of the word, so the path ends at the
// blank after "/open".
TEST(CursorHookDebug, CdPathIsInferredFromTheLeadingCdOnly)
{
    const struct {
        std::optional<QString> command;
        std::optional<QString> path;
    } cases[] = {
        {QStringLiteral("cd /work/app && make test"), QStringLiteral("/work/app")},
        {QStringLiteral("  cd \"/my folder/x\" ; ls"), QStringLiteral("/my folder/x")},
        {QStringLiteral("cd src | grep x"), QStringLiteral("src")},
        {QStringLiteral("cd \t sub dir"), QStringLiteral("sub")},
        {QStringLiteral("cd \"/open quote"), QStringLiteral("\"/open")},
        {QStringLiteral("cd \"\""), QString()},
        {QStringLiteral("cd ~/x;y"), QStringLiteral("~/x")},
        {QStringLiteral("cd"), std::nullopt},
        {QStringLiteral("cd    "), std::nullopt},
        {QStringLiteral("cd ;ls"), std::nullopt},
        {QStringLiteral("ls; cd /tmp"), std::nullopt},
        {QStringLiteral("cdx /tmp"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.value_or(QStringLiteral("<none>")).toStdString());
        // Compares optionals, so a quoted path with nothing in it (present but empty) stays
        // distinct from no path at all.
        EXPECT_EQ(HookQt::qt(CursorHookDebug::inferredCdPath(HookQt::text(c.command))), c.path);
    }
}

// The limit counts visible characters, not UTF-16 units: three accented letters of two units each,
// cut at 2, leave four units. A list of strings is joined with commas, while a mixed list falls
// back to compact JSON.
TEST(CursorHookDebug, ValuesAreStringifiedAndCut)
{
    QJsonArray twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append(QStringLiteral("/folder/%1").arg(i, 2, 10, QLatin1Char('0')));
    // Twelve names of 10 characters and eleven separators of 2 make 142 characters, which is under
    // the limit of 220. The missing names 12 to 19 therefore prove a cap on the number of items.
    // With a limit of 20 the same text ends after "/folder/00, /folder/".
    QStringList firstTwelve;
    for (int i = 0; i < 12; ++i)
        firstTwelve << twenty.at(i).toString();
    const struct {
        QJsonValue value;
        int maxLength;
        QString text;
    } cases[] = {
        {QStringLiteral("abcdef"), 3, QStringLiteral("abc")},
        {QStringLiteral("e\u0301e\u0301e\u0301"), 2, QStringLiteral("e\u0301e\u0301")},
        {3, 220, QStringLiteral("3")},
        {2.5, 220, QStringLiteral("2.5")},
        {true, 220, QStringLiteral("1")},
        {twenty, 220, firstTwelve.join(QStringLiteral(", "))},
        {twenty, 20, firstTwelve.join(QStringLiteral(", ")).left(20)},
        {QJsonArray{QStringLiteral("a"), 1}, 220, QStringLiteral(R"(["a",1])")},
        {QJsonValue::Null, 220, QStringLiteral("null")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(HookQt::qt(CursorHookDebug::stringifyDebugValue(HookQt::json(c.value), c.maxLength)), c.text);
    }
}

namespace {

HookStandardInput input(const QByteArray& body) { return HookStandardInput::fromBytes(body.toStdString(), CursorHookDebug::isStdinMember); }

QJsonObject stdinFields(const QByteArray& body) { return HookQt::object(CursorHookDebug::stdinDebugFields(input(body))); }

// An empty body is fine here; the record then depends on the command alone.
QJsonObject build(const QByteArray& body, const QString& command)
{
    return HookQt::object(CursorHookDebug::build(input(body), command.toStdString(), {}));
}

}  // namespace

// Empty, non-object and malformed input share one marker, whereas a valid object with no listed
// key gets a note of its own.
TEST(CursorHookDebug, StdinFieldsKeepOnlyWhitelistedKeys)
{
    const QJsonObject invalid{{QStringLiteral("parse"), QStringLiteral("empty_or_invalid_json")}};
    EXPECT_EQ(stdinFields(""), invalid);
    EXPECT_EQ(stdinFields("[1]"), invalid);
    EXPECT_EQ(stdinFields("{oops"), invalid);
    EXPECT_EQ(stdinFields(R"({"foo":1})"),
              (QJsonObject{{QStringLiteral("note"), QStringLiteral("no_whitelisted_keys_in_stdin")}}));
    // Kept values all become strings, so 3 turns into "3" and null into "null", and the 300
    // characters are cut to 220. Comparing the whole object also proves that "command" was left
    // out.
    EXPECT_EQ(stdinFields(R"({"version":3,"cwd":null,"command":"secret","cursor_version":")"
                                                + QByteArray(300, 'v') + R"("})"),
              (QJsonObject{{QStringLiteral("version"), QStringLiteral("3")},
                           {QStringLiteral("cwd"), QStringLiteral("null")},
                           {QStringLiteral("cursor_version"), QString(220, QLatin1Char('v'))}}));
}

// A name qualifies if it contains "cursor" in either case. The cap applies in name order:
// ACURSOR_API_KEY and A_cursor_b sort first and leave 30 places, which CURSOR_00 to CURSOR_29
// fill.
TEST(CursorHookDebug, EnvironmentKeepsCursorVariablesRedactedAndAtMost32)
{
    CursorHookDebug::Environment env;
    for (int i = 0; i < 40; ++i)
        env.insert_or_assign(QStringLiteral("CURSOR_%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(), std::string("v"));
    env["A_cursor_b"] = std::string(300, 'x');
    env["ACURSOR_API_KEY"] = "sk-123";
    env["TERM"] = "xterm";
    env["TERM_PROGRAM"] = "dropped";
    env["VSCODE_PID"] = "42";
    env["HOME"] = "/h";

    const QJsonObject kept = HookQt::object(CursorHookDebug::relatedEnvForLog(env));
    ASSERT_EQ(kept.size(), 32);
    EXPECT_EQ(kept.value(QLatin1String("A_cursor_b")).toString(), QString(200, QLatin1Char('x')));
    EXPECT_EQ(kept.value(QLatin1String("ACURSOR_API_KEY")).toString(), QStringLiteral("[REDACTED]"));
    EXPECT_TRUE(kept.contains(QLatin1String("CURSOR_29")));
    EXPECT_FALSE(kept.contains(QLatin1String("CURSOR_30")));  // names after it in order are dropped
    EXPECT_FALSE(kept.contains(QLatin1String("TERM")));

    // Far fewer than 32 variables, so whatever is missing was refused for its name and not by the
    // cap. TERM must match in full, and VSCODE in the middle of a name is not enough.
    CursorHookDebug::Environment few;
    few["TERM"] = "xterm";
    few["TERM_PROGRAM"] = "x";
    few["VSCODE_PID"] = "42";
    few["MYVSCODE_X"] = "x";
    EXPECT_EQ(HookQt::object(CursorHookDebug::relatedEnvForLog(few)),
              (QJsonObject{{QStringLiteral("TERM"), QStringLiteral("xterm")}, {QStringLiteral("VSCODE_PID"), QStringLiteral("42")}}));
}

TEST(CursorHookDebug, RecordNamesTheProjectCliConfigOfACdCommand)
{
    TempHome home;
    home.write(QStringLiteral("proj/.cursor/cli.json"), "{}");
    const QString project = home.file(QStringLiteral("proj"));
    const QJsonObject record = build(R"({"cwd":"/w"})", QStringLiteral("cd ") + project + QStringLiteral(" && make"));
    EXPECT_EQ(record.value(QLatin1String("inferredCdPath")).toString(), project);
    EXPECT_EQ(record.value(QLatin1String("projectCliJsonPath")).toString(), project + QStringLiteral("/.cursor/cli.json"));
    EXPECT_TRUE(record.value(QLatin1String("projectCliJsonExists")).toBool());
    EXPECT_EQ(record.value(QLatin1String("stdinFields")).toObject(), (QJsonObject{{QStringLiteral("cwd"), QStringLiteral("/w")}}));
    EXPECT_TRUE(record.value(QLatin1String("note")).toString().startsWith(QStringLiteral("IDE「Not in allowlist」用 ~/.cursor/permissions.json")));
    EXPECT_EQ(record.value(QLatin1String("userCliConfig")).toObject().size(), 4);
    EXPECT_EQ(record.value(QLatin1String("userPermissionsJson")).toObject().size(), 4);

    // A relative cd path is looked up from the working directory of the process. That directory is
    // shared by the whole test program, so it is put back before any expectation runs.
    const QString before = QDir::currentPath();
    QDir::setCurrent(home.path());
    const QJsonObject relative = build({}, QStringLiteral("cd proj/ | x"));
    QDir::setCurrent(before);
    EXPECT_EQ(relative.value(QLatin1String("projectCliJsonPath")).toString(), QStringLiteral("proj/.cursor/cli.json"));
    EXPECT_TRUE(relative.value(QLatin1String("projectCliJsonExists")).toBool());

    // Without a cd the keys are absent, not false or null.
    const QJsonObject none = build({}, QStringLiteral("ls"));
    EXPECT_FALSE(none.contains(QLatin1String("inferredCdPath")));
    EXPECT_FALSE(none.contains(QLatin1String("projectCliJsonExists")));
}
