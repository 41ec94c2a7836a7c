/*
 * Checks the text shown for each tool's configuration file and for the diagnostics logs. The
 * readers take no path and look below the home folder, so each test creates a TempHome first,
 * writes files there and compares the returned text. A missing, unparsable or unreadable file
 * comes back as a hint in that same text, not as a separate error. The loader runs the same
 * readers off the GUI thread and hands its result over through the event loop, which is why its
 * test waits for a signal.
 */
#include "agentmanager/AgentDiagnostics.h"
#include "agentmanager/AgentDiagnosticsLoader.h"
#include "support/HostileFiles.h"
#include "support/TempHome.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Relative to the home folder; the closing slash lets the tests append a file name directly.
const QString kDiagnostics = QStringLiteral(".local/state/QivletConfig/diagnostics/");

}  // namespace

TEST(AgentDiagnostics, MissingFilesGiveTheirHints)
{
    TempHome home;
    const QString p = home.path();
    // The readers run while this array is being built, so the temporary home must already exist
    // and still be empty at this point.
    const std::pair<QString, QString> cases[] = {
        {AgentDiagnostics::readUserCursorHooksJsonForDisplay(),
         "（文件不存在：" + p + "/.cursor/hooks.json）\n\n可先点「安装 Cursor Hooks」生成或合并；若只使用**项目内** "
                               "`.cursor/hooks.json`，本路径仍可能为空。"},
        {AgentDiagnostics::readUserCursorCliConfigForDisplay(),
         "（文件不存在：" + p + "/.cursor/cli-config.json）\n\n可点诊断面板中「合并 Shell 白名单 + approvalMode=auto」从空白创建；"
                               "或自行在文档中按 `permissions` 配置。"},
        {AgentDiagnostics::readUserCodexConfigForDisplay(),
         "（文件不存在：" + p + "/.codex/config.toml）\n\n可先点「安装 Codex Hooks」创建并合并 `[features].hooks` 与 Qivlet hook block。"},
        {AgentDiagnostics::readUserKimiConfigForDisplay(),
         "（文件不存在：" + p + "/.kimi/config.toml）\n\n可先点「安装 Kimi Hooks」创建并写入 Qivlet 标记块；须已安装并使用 Kimi Code CLI："
             + AgentDiagnostics::kKimiCliDocumentationUrl},
        {AgentDiagnostics::readPermissionRequestLog(),
         "尚无记录。在 Claude 中触发 PermissionRequest，在 Cursor 中让 Agent 调工具/Shell/MCP，或在 Kimi Code CLI 中触发工具调用后，"
         "会在此追加带 `ide` / `hookEvent` 的 JSON 行。若始终为空，请确认已安装 Agent、Hooks、蓝牙由 Agent 占用，且 "
         "`~/.local/state/QivletConfig/diagnostics/` 可写。"},
        {AgentDiagnostics::readCodexHookLog(),
         "尚无记录。触发 Codex 后应在此追加 JSON 行。若终端 Codex 有记录、Codex 客户端没有记录，说明客户端未加载当前 "
         "`~/.codex/config.toml` hook，通常需要重启 Codex 客户端/新开终端后再测。"},
    };
    for (const auto& [got, expected] : cases)
        EXPECT_EQ(got.toStdString(), expected.toStdString());
    // Reading a log creates the diagnostics folder, and nothing else.
    EXPECT_TRUE(home.exists(kDiagnostics));
    // Asking for a missing configuration must not create the tool's folder.
    EXPECT_FALSE(home.exists(".cursor"));
}

TEST(AgentDiagnostics, CursorJsonIsShownInThePlatformPrettyForm)
{
    TempHome home;
    home.write(".cursor/cli-config.json",
               R"j({"version":1,"permissions":{"deny":[],"allow":["Shell(ls)","Read(/etc/*)"]},"approvalMode":"auto","名":true})j");
    // Keys are sorted at every level, so approvalMode comes first and allow precedes deny,
    // whatever their order in the file. Array elements keep their order, since Shell stays before
    // Read. Slashes are escaped, and an empty array stays on one line.
    EXPECT_EQ(AgentDiagnostics::readUserCursorCliConfigForDisplay().toStdString(),
              "{\n"
              "  \"approvalMode\" : \"auto\",\n"
              "  \"permissions\" : {\n"
              "    \"allow\" : [\n"
              "      \"Shell(ls)\",\n"
              "      \"Read(\\/etc\\/*)\"\n"
              "    ],\n"
              "    \"deny\" : []\n"
              "  },\n"
              "  \"version\" : 1,\n"
              "  \"名\" : true\n"
              "}");

    // A bare string and a bare number are JSON values but no object, and get the same hint as the
    // truncated text. The empty file exists, so it must not get the hint for a missing one.
    const char* unparsable[] = {"{\"hooks\":", "\"just a string\"", "42", ""};
    const QString hint = "（存在但无法解析为 JSON：" + home.file(".cursor/hooks.json") + "）";
    for (const char* bytes : unparsable) {
        home.write(".cursor/hooks.json", bytes);
        EXPECT_EQ(AgentDiagnostics::readUserCursorHooksJsonForDisplay(), hint) << bytes;
    }
}

TEST(AgentDiagnostics, TomlFilesAreShownByteForByteOrReportedUnreadable)
{
    TempHome home;
    // Byte order mark, mixed line endings, trailing spaces and blank lines at the end are all
    // things a decoder or a line-based rewrite could drop; the text turned back into UTF-8 must
    // still have them.
    const QByteArray toml = "\xEF\xBB\xBF# BEGIN Qivlet Codex Hooks\r\n[features]\nhooks = true  \n\n\n";
    home.write(".codex/config.toml", toml);
    EXPECT_EQ(AgentDiagnostics::readUserCodexConfigForDisplay().toUtf8(), toml);

    // 0xC3 opens a two-byte sequence, but 0x28 is a plain parenthesis and cannot continue it. A
    // configuration with such a byte is refused as a whole.
    home.write(".kimi/config.toml", "default_yolo = \xC3\x28\n");  // not UTF-8
    EXPECT_EQ(AgentDiagnostics::readUserKimiConfigForDisplay(),
              "（存在但无法读取：" + home.file(".kimi/config.toml") + "）");
}

TEST(AgentDiagnostics, LogsAreShownWholeAndALargeLogFromItsLastLines)
{
    TempHome home;
    home.write(kDiagnostics + "permission-request.log", "");
    EXPECT_EQ(AgentDiagnostics::readPermissionRequestLog(), QString());  // empty, not the hint

    const QByteArray line = "{\"ide\":\"claude\",\"hookEvent\":\"PermissionRequest\",\"note\":\"允许\"}\n";
    home.write(kDiagnostics + "codex-hook.log", line + line);
    EXPECT_EQ(AgentDiagnostics::readCodexHookLog().toUtf8(), line + line);
    // One damaged byte does not hide the records around it.
    home.write(kDiagnostics + "codex-hook.log", line + "\xC3\x28\n" + line);
    // Logs are decoded leniently, unlike the configurations: the stray 0xC3 becomes one
    // replacement character, and the parenthesis after it and both neighbouring records survive.
    EXPECT_EQ(AgentDiagnostics::readCodexHookLog(), QString::fromUtf8(line) + QChar(0xFFFD) + "(\n" + QString::fromUtf8(line));

    // Larger than the limit: the notice, then whole lines only, ending with the last.
    QByteArray big;
    // The running number makes each line different, so the comparison with the end of the log
    // below cannot be met by an equal stretch from further up.
    for (int i = 0; big.size() <= 2 * AgentDiagnostics::kLogDisplayLimit; ++i)
        big += QByteArray::number(i) + ": " + line;
    home.write(kDiagnostics + "codex-hook.log", big);
    const QString shown = AgentDiagnostics::readCodexHookLog();
    const QString path = home.file(kDiagnostics + "codex-hook.log");
    ASSERT_TRUE(shown.startsWith("（日志较大，仅显示最后 256 KB；完整文件：" + path + "）\n\n"));
    // Skips the closing bracket and two line feeds that end the notice, three characters in all.
    // The rest goes back to UTF-8 because the limit is compared in bytes.
    const QByteArray body = shown.mid(shown.indexOf("）\n\n") + 3).toUtf8();
    EXPECT_LE(body.size(), AgentDiagnostics::kLogDisplayLimit);
    // Cutting to whole lines may cost up to one line at the front, but no more. The 16 leaves room
    // for the number and colon put before each record.
    EXPECT_GT(body.size(), AgentDiagnostics::kLogDisplayLimit - line.size() - 16);
    EXPECT_TRUE(big.endsWith(body));
    // The byte just before the shown part ends a line, which proves that the first shown line is
    // not cut.
    EXPECT_EQ(big.at(big.size() - body.size() - 1), '\n');
}

// What stands where a log or a tool's file is shown, and is no regular file, is
// shown as unreadable at once: the panel's reading never waits on it.
TEST(AgentDiagnostics, WhatIsNoRegularFileIsNeverWaitedOn)
{
    TempHome home;
    ASSERT_TRUE(QDir().mkpath(home.file(kDiagnostics)));
    ASSERT_TRUE(QDir().mkpath(home.file(".codex")));
    const QString log = home.file(kDiagnostics + "permission-request.log");
    const QString config = home.file(".codex/config.toml");
    // Opening a fifo for reading normally blocks until a writer comes, and an endless device never
    // reaches its end, so each kind would hang a plain read in its own way.
    for (const HostileFiles::Kind kind : {HostileFiles::Kind::fifo, HostileFiles::Kind::endlessDevice}) {
        HostileFiles::make(kind, log);
        HostileFiles::make(kind, config);
        const QString shownLog = HostileFiles::returnsWithoutWaiting([] { return AgentDiagnostics::readPermissionRequestLog(); }, {log});
        // The log's wording is left open here; it must just hold no null characters. The
        // configuration's hint is compared in full.
        EXPECT_FALSE(shownLog.contains(QChar(0))) << HostileFiles::name(kind);
        EXPECT_EQ(HostileFiles::returnsWithoutWaiting([] { return AgentDiagnostics::readUserCodexConfigForDisplay(); }, {config}),
                  "（存在但无法读取：" + config + "）")
            << HostileFiles::name(kind);
    }
}

TEST(AgentDiagnostics, LoaderReadsOffTheGuiThreadAndHandsTheTextBack)
{
    TempHome home;
    home.write(".codex/config.toml", "model = \"o3\"\n");
    AgentDiagnosticsLoader loader;
    // The spy has to exist before the load starts, or a quick result could be missed.
    QSignalSpy loaded(&loader, &AgentDiagnosticsLoader::loaded);
    loader.setSource("codexConfig");
    // Still loading when setSource returns: the result is handed over later, while wait() below
    // runs the event loop.
    EXPECT_TRUE(loader.loading());
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_FALSE(loader.loading());
    EXPECT_EQ(loader.text(), "model = \"o3\"\n");

    // A newer load wins over an older one still under way.
    loader.setSource("cursorHooks");
    // Follows at once, with no event loop run in between, so the first load's result cannot have
    // been delivered yet. If it were handed over first, the single wait would end on the text
    // about the Cursor file.
    loader.setSource("kimiConfig");
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_TRUE(loader.text().startsWith("（文件不存在：" + home.file(".kimi/config.toml")));
}

TEST(AgentDiagnostics, TheAgentLogPanelReadsAgentLogOrSaysThereIsNone)
{
    TempHome home;
    // This log has its own short text when the file is missing, not the longer hint of the other
    // two logs.
    EXPECT_EQ(AgentDiagnostics::readAgentLog(), "(无日志)");
    home.write(kDiagnostics + "agent.log", "[2026-03-02T09:05:03Z] started\n");
    EXPECT_EQ(AgentDiagnostics::read(AgentDiagnostics::Source::AgentLog), "[2026-03-02T09:05:03Z] started\n");
    EXPECT_EQ(AgentDiagnosticsLoader::sourceFromName("agentLog"), AgentDiagnostics::Source::AgentLog);
}

TEST(AgentDiagnostics, SecretsInTheConfigurationPanelsAreMaskedAndTheFilesKept)
{
    TempHome home;
    const QByteArray hooks = R"j({"hooks":{"stop":[{"command":"run"}]},"apiKey":"sk-1","env":{"GITHUB_TOKEN":"ghp",)j"
                             R"j("nested":[{"Authorization":{"scheme":"Bearer"}}],"max":1},"client_secret":7})j";
    // Four values must go: the strings of apiKey and GITHUB_TOKEN, the whole object under
    // Authorization, and the number of client_secret. The name decides, at any depth, and the mask
    // is a string whatever type it replaces.
    home.write(".cursor/hooks.json", hooks);
    const QString json = AgentDiagnostics::readUserCursorHooksJsonForDisplay();
    // These are searched for in the whole text, so the sample must not use them elsewhere; a 7 in
    // a harmless value would fail the test.
    for (const char* gone : {"sk-1", "ghp", "Bearer", "7"})
        EXPECT_FALSE(json.contains(QLatin1String(gone))) << gone;
    EXPECT_EQ(json.count(QStringLiteral("\"••••\"")), 4);
    EXPECT_TRUE(json.contains("\"command\" : \"run\""));
    EXPECT_TRUE(json.contains("\"max\" : 1"));

    // key, shown line(s)
    const std::pair<const char*, const char*> toml[] = {
        {"api_key = \"sk-2\"  # keep\n", "api_key = \"••••\"  # keep\n"},
        {"API-KEY='lit'\n", "API-KEY=\"••••\"\n"},
        {"env.OPENAI_APIKEY = \"x\"\n", "env.OPENAI_APIKEY = \"••••\"\n"},
        {"\"Password\" = 12345\n", "\"Password\" = \"••••\"\n"},
        {"tokens = [\n  \"a\",\n  \"b\",\n]\nnext = 1\n", "tokens = \"••••\"\nnext = 1\n"},
        {"note = \"\"\"\nsecret = inside\n\"\"\"\n", "note = \"\"\"\nsecret = inside\n\"\"\"\n"},
        {"auth = { authorization = \"Bearer t\", user = \"me\" }\n", "auth = { authorization = \"••••\", user = \"me\" }\n"},
        {"mcp = { env = { SLACK_TOKEN = \"\"\"m\"\"\" } }\n", "mcp = { env = { SLACK_TOKEN = \"••••\" } }\n"},
        {"[secrets]\nmodel = \"o3\"\n", "[secrets]\nmodel = \"o3\"\n"},
        {"command = \"x --token abc\"\r\n", "command = \"x --token abc\"\r\n"},
    };
    // The key's own name decides, regardless of case and of dash or underscore; in a dotted key
    // the last part counts. A masked array over several lines shrinks to one line, while the
    // comment after a value stays. Text that merely looks like a key inside a multi-line string, a
    // table called secrets, and a token within a command are shown unchanged.
    for (const auto& [file, shown] : toml) {
        home.write(".codex/config.toml", file);
        EXPECT_EQ(AgentDiagnostics::readUserCodexConfigForDisplay().toStdString(), shown) << file;
        // Both TOML panels must mask alike, so each case runs through the Codex and the Kimi
        // reader.
        home.write(".kimi/config.toml", file);
        EXPECT_EQ(AgentDiagnostics::readUserKimiConfigForDisplay().toStdString(), shown) << file;
    }
    // The files themselves are not changed.
    EXPECT_EQ(home.read(".cursor/hooks.json"), hooks);
    EXPECT_EQ(home.read(".codex/config.toml"), toml[std::size(toml) - 1].first);
}
