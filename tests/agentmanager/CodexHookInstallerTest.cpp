#include "agentmanager/CodexHookInstaller.h"
#include "agentmanager/CodexHooksFeature.h"
#include "agentmanager/HookCommandLine.h"
#include "agentmanager/TomlMarkedBlock.h"
#include "support/SourceTree.h"
#include "support/TempHome.h"

#include <QFile>
#include <QProcess>

#include <optional>

#include <gtest/gtest.h>

namespace {

const QString kCodexAgent = QStringLiteral("/opt/Qivlet Studio/qivletconfig-agent");

QByteArray codexBlock(const QByteArray& ending = "\n")
{
    return CodexHookInstaller(kCodexAgent, {}).buildBlock().toUtf8().replace("\n", ending);
}

const QByteArray kFeatureOn = "[features]\nhooks = true\n";

// The text without the block's records of what the install changed ("# Before Qivlet: …").
QByteArray withoutRecords(const QByteArray& text)
{
    QByteArray out;
    for (const QByteArray& line : text.split('\n'))
        if (!line.startsWith("# Before Qivlet: "))
            out += line + '\n';
    out.chop(1);
    return out;
}

struct CodexInstalled {
    TempHome home;
    QString path = home.file(".codex/config.toml");
    CodexHookInstaller installer{kCodexAgent, path};
};

}  // namespace

TEST(CodexHookInstaller, BlockHoldsOneEntryPerEventRunThroughALoginShell)
{
    const QStringList lines = CodexHookInstaller(kCodexAgent, {}).blockLines();
    ASSERT_EQ(lines.size(), 68);
    EXPECT_EQ(lines.first(), "# BEGIN Qivlet Codex Hooks");
    EXPECT_EQ(lines.last(), "# END Qivlet Codex Hooks");
    EXPECT_EQ(lines.mid(2, 8), QStringList({"", "[[hooks.SessionStart]]", "matcher = \"\"", "", "[[hooks.SessionStart.hooks]]",
                                            "type = \"command\"",
                                            "command = \"/bin/zsh -lc ''\\\\''/opt/Qivlet Studio/qivletconfig-agent'\\\\'' hook CodexSessionStart'\"",
                                            "timeout = 10"}));
    EXPECT_EQ(lines[33], "timeout = 20");  // PermissionRequest
    EXPECT_EQ(CodexHookInstaller::commandLine("/Applications/Q.app/Contents/MacOS/qivletconfig-agent", "CodexStop"),
              "command = \"/bin/zsh -lc ''\\\\''/Applications/Q.app/Contents/MacOS/qivletconfig-agent'\\\\'' hook CodexStop'\"");
}

// What zsh makes of the command: the agent path comes back whole, whatever it holds.
TEST(CodexHookInstaller, CommandSurvivesTheShellForAnyPath)
{
    for (const QString& path : {QStringLiteral("/opt/it's here/qivletconfig-agent"), QStringLiteral("/opt/a\\b \"c\" $d/qivletconfig-agent")}) {
        const QString command = HookCommandLine::throughLoginShell(path, QStringLiteral("CodexStop"));
        ASSERT_TRUE(command.startsWith("/bin/zsh -lc "));
        QProcess zsh;
        // The outer layer as the tool's shell parses it, then the inner layer as zsh -lc does.
        zsh.start("/bin/zsh", {"-fc", "eval \"set -- $1\"; eval \"set -- $1\"; print -rl -- \"$@\"", "zsh",
                               command.mid(QStringLiteral("/bin/zsh -lc ").size())});
        ASSERT_TRUE(zsh.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(zsh.readAllStandardOutput()), path + "\nhook\nCodexStop\n") << path.toStdString();
    }
    EXPECT_EQ(HookCommandLine::tomlEscaped(R"(a\b"c)"), R"(a\\b\"c)");
}

// Install keeps the user's bytes: it only switches the feature on, leaves Codex
// asking (the top-level approval_policy) and adds the block (after a blank line)
// in the file's own line endings, recording inside it what the two settings were;
// removal takes back the block and that blank line and puts both settings back,
// leaving the user's file as it was without us. Where an earlier build's block
// recorded nothing, the lines it left stay and the text says which and why.
TEST(CodexHookInstaller, InstallKeepsTheUsersTextAndRemovalGivesItBack)
{
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray featured;  // the user's text once the feature is on and Codex asks
        QByteArray after;     // what the removal leaves
        QStringList left;     // the lines it names as left, with why
    };
    const QByteArray old = "# BEGIN Qivlet Codex Hooks\n[[hooks.Stop]]\ncommand = \"old\"\n# END Qivlet Codex Hooks\n";
    const QByteArray asks = "approval_policy = \"on-request\"\n";
    const QString policyLeft = "approval_policy = \"on-request\" 留在文件里：这些 Hook 是更早的版本装的，没有记下安装前的值。";
    const QString featureLeft = "hooks = true（[features]）留在文件里：这些 Hook 是更早的版本装的，不知道它是不是安装时加上的。";
    const Case cases[] = {
        {"empty", "", asks + kFeatureOn, "", {}},
        {"settings", "model = \"o3\"\n", "model = \"o3\"\n" + asks + "\n" + kFeatureOn, "model = \"o3\"\n", {}},
        {"no final break", "model = \"o3\"", "model = \"o3\"\n" + asks + "\n[features]\nhooks = true", "model = \"o3\"", {}},
        {"crlf", "model = 1\r\n[features]\r\nhooks = false # off\r\n",
         "model = 1\r\napproval_policy = \"on-request\"\r\n[features]\r\nhooks = true\r\n",
         "model = 1\r\n[features]\r\nhooks = false # off\r\n", {}},
        {"the user's own policy and feature table", "approval_policy = \"never\" # mine\n[features]\nother = 1\n",
         asks + "[features]\nhooks = true\nother = 1\n", "approval_policy = \"never\" # mine\n[features]\nother = 1\n", {}},
        {"blank runs and comments stay", "\n# mine\n\n\n\nmodel = 1  \n\n\n", "\n# mine\n\n\n\nmodel = 1  \n" + asks + "\n\n\n" + kFeatureOn,
         "\n# mine\n\n\n\nmodel = 1  \n\n\n", {}},
        {"old block in the middle", "a = 1\n\n" + old + "\n[tui]\nx = 2\n", "a = 1\n" + asks + "\n[tui]\nx = 2\n\n" + kFeatureOn,
         "a = 1\n" + asks + "\n[tui]\nx = 2\n\n" + kFeatureOn, {policyLeft, featureLeft}},
        {"indented markers", "  # BEGIN Qivlet Codex Hooks\t\n[[hooks.Stop]]\nx = 1\n\t# END Qivlet Codex Hooks  \n" + kFeatureOn,
         asks + kFeatureOn, asks + kFeatureOn, {policyLeft, featureLeft}},
        {"two old blocks", old + "a = 1\n" + old, "a = 1\n" + asks + "\n" + kFeatureOn, "a = 1\n" + asks + "\n" + kFeatureOn,
         {policyLeft, featureLeft}},
        {"the retired policy that stops Codex", "approval_policy = \"untrusted\"\n", asks + "\n" + kFeatureOn, asks,
         {"approval_policy = \"on-request\" 留在文件里：安装前的 approval_policy = \"untrusted\" 已被 Codex 停用，写回会让 Codex 无法启动。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodexInstalled f;
        f.home.write(".codex/config.toml", c.before);
        ASSERT_EQ(f.installer.install(), "");
        const QByteArray ending = c.before.contains("\r\n") ? "\r\n" : "\n";
        const QByteArray separator = c.featured.endsWith('\n') ? ending : ending + ending;
        const QByteArray tail = c.featured.endsWith('\n') ? ending : "";
        const QByteArray written = f.home.read(".codex/config.toml");
        EXPECT_EQ(withoutRecords(written).toStdString(), (c.featured + separator + codexBlock(ending) + tail).toStdString());
        EXPECT_EQ(f.installer.reading().state, HookState::current);

        ASSERT_EQ(f.installer.install(), "");  // again: the same file
        EXPECT_EQ(f.home.read(".codex/config.toml").toStdString(), written.toStdString());

        QString said = "已从 " + f.path + " 移除 Qivlet Codex Hooks。";
        if (!c.left.isEmpty())
            said += " " + c.left.join(" ");
        EXPECT_EQ(f.installer.remove().toStdString(), said.toStdString());
        EXPECT_EQ(f.home.read(".codex/config.toml").toStdString(), c.after.toStdString());
        EXPECT_EQ(f.installer.reading().state, HookState::none);
        EXPECT_EQ(f.installer.remove(), "在 " + f.path + " 中未发现 Qivlet Codex hook 标记块。");
        EXPECT_EQ(f.home.read(".codex/config.toml").toStdString(), c.after.toStdString());
    }
}

// An install into no file makes it, and says so in the block; the removal takes
// the file again when nothing else came into it meanwhile, also after renewals.
// What Codex or the user wrote there keeps the file.
TEST(CodexHookInstaller, AFileTheInstallMadeGoesWithTheHooks)
{
    const QByteArray end = "# END Qivlet Codex Hooks";
    const struct {
        const char* name;
        QByteArray added;  // into the block, before its end marker
        std::optional<QByteArray> after;
    } cases[] = {
        {"nothing came", "", std::nullopt},
        {"Codex's trust record of ours", "[hooks.state.\"@PATH@:stop:0:0\"]\ntrusted_hash = \"sha256:00\"\n\n", std::nullopt},
        {"Codex's own table", "[tui]\nscreen_reader_detection_done = true\n\n", "[tui]\nscreen_reader_detection_done = true\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CodexInstalled f;
        f.home.write(".codex/note", "");  // Codex is there: its folder
        ASSERT_EQ(f.installer.install(), "");
        EXPECT_TRUE(f.home.read(".codex/config.toml").contains("\n# Before Qivlet: no file\n"));
        ASSERT_EQ(f.installer.install(), "");
        const QByteArray added = QByteArray(c.added).replace("@PATH@", f.path.toUtf8());
        f.home.write(".codex/config.toml", f.home.read(".codex/config.toml").replace(end, added + end));
        EXPECT_EQ(f.installer.remove(), "已从 " + f.path + " 移除 Qivlet Codex Hooks。");
        EXPECT_EQ(f.home.exists(".codex/config.toml"), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(f.home.read(".codex/config.toml"), *c.after);
        }
    }
}

// A line of the user's inside the block is theirs, not ours: the hooks still read
// current, a renewal keeps the line and Codex's trust in the hooks, and the removal
// keeps the line.
TEST(CodexHookInstaller, AUsersLineInsideTheBlockIsKept)
{
    CodexInstalled f;
    f.home.write(".codex/config.toml", "model = \"o3\"\n");
    ASSERT_EQ(f.installer.install(), "");
    QByteArray records;
    for (const char* event : {"session_start", "post_tool_use", "pre_tool_use", "permission_request", "user_prompt_submit", "stop",
                              "interrupt", "session_end"})
        records += "[hooks.state.\"" + f.path.toUtf8() + ":" + event + ":0:0\"]\ntrusted_hash = \"sha256:00\"\n\n";
    const QByteArray end = "# END Qivlet Codex Hooks";
    const QByteArray firstHook = "\n[[hooks.SessionStart]]";
    const QByteArray noted =
        f.home.read(".codex/config.toml").replace(firstHook, "\n# my note" + firstHook).replace(end, records + end);
    f.home.write(".codex/config.toml", noted);
    ASSERT_TRUE(f.installer.trusted());
    EXPECT_EQ(f.installer.reading().state, HookState::current);

    ASSERT_EQ(f.installer.install(), "");
    const QByteArray renewed = f.home.read(".codex/config.toml");
    EXPECT_TRUE(renewed.contains("\n# my note\n")) << renewed.constData();
    EXPECT_TRUE(f.installer.trusted()) << "Codex would ask again for hooks it trusts";
    EXPECT_EQ(f.installer.reading().state, HookState::current);

    EXPECT_EQ(f.installer.remove(), "已从 " + f.path + " 移除 Qivlet Codex Hooks。");
    EXPECT_EQ(f.home.read(".codex/config.toml"), "model = \"o3\"\n\n# my note\n");
}

TEST(CodexHookInstaller, MarkersMustStandAloneAndComeInPairs)
{
    const QByteArray cases[] = {
        "# BEGIN Qivlet Codex Hooks\nx = 1\n",                                           // no end: nothing after it goes
        "# BEGIN Qivlet Codex Hooks (mine)\nx = 1\n# END Qivlet Codex Hooks\n",          // extra text on the start line
        "s = \"\"\"\n# BEGIN Qivlet Codex Hooks\n\"\"\"\n# END Qivlet Codex Hooks\n",   // a start inside a string
    };
    for (const QByteArray& text : cases)
        EXPECT_EQ(TomlMarkedBlock::remove(text, "# BEGIN Qivlet Codex Hooks", "# END Qivlet Codex Hooks"), text) << text.constData();
}

// The features table in every form TOML allows; it is never defined twice.
TEST(CodexHooksFeature, FindsTheFeaturesTableByTomlRules)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"[ features ] # flags\ncodex_hooks = false\n", "[ features ] # flags\nhooks = true\n"},
        {"[features]\nhooks = false\nother = 1\ncodex_hooks = true\n[tui]\n", "[features]\nhooks = true\nother = 1\n[tui]\n"},
        {"[\"features\"]\n  hooks   =   true # mine\n", "[\"features\"]\n  hooks   =   true # mine\n"},
        {"[features]\n[tui]\nx = 1\n", "[features]\nhooks = true\n[tui]\nx = 1\n"},
        {"[features]", "[features]\nhooks = true"},
        {"[features]\nnote = \"\"\"\nhooks = false\n\"\"\"\n", "[features]\nhooks = true\nnote = \"\"\"\nhooks = false\n\"\"\"\n"},
        {"[tui]\nfeatures = 1\n[features.sub]\nx = 1\n", "[tui]\nfeatures = 1\n[features.sub]\nx = 1\n\n[features]\nhooks = true\n"},
        {"features.codex_hooks = true\nmodel = 1\n", "features.hooks = true\nmodel = 1\n"},
        {"features.web = true\nmodel = 1\n[tui]\n", "features.web = true\nfeatures.hooks = true\nmodel = 1\n[tui]\n"},
        {"features = { web = true, hooks = false } # x\n", "features = { web = true, hooks = true } # x\n"},
        {"features = {}\n", "features = { hooks = true }\n"},
        {"features = { codex_hooks = true, \"hooks\" = false, s = \"a, b}\" }\n", "features = { hooks = true, s = \"a, b}\" }\n"},
        {"model = 1\r\n", "model = 1\r\n\r\n[features]\r\nhooks = true\r\n"},
    };
    for (const auto& [before, after] : cases) {
        const CodexHooksFeature::Result result = CodexHooksFeature::enable(before);
        ASSERT_TRUE(result.text) << before.constData() << result.problem.toStdString();
        EXPECT_EQ(*result.text, after) << before.constData();
    }
}

// Where the table cannot take the feature, nothing is written and the user is told.
TEST(CodexHookInstaller, RefusesFilesItCannotEditSafely)
{
    const QByteArray cases[] = {
        "features = \"all\"\n",
        "features = {\n  web = true }\n",
        "[[features]]\nx = 1\n",
        "prompt = \"\"\"\nunclosed\n",
        "model = \"\xff\"\n",  // not UTF-8
    };
    for (const QByteArray& text : cases) {
        CodexInstalled f;
        f.home.write(".codex/config.toml", text);
        const QString answer = f.installer.install();
        EXPECT_TRUE(answer.startsWith("Codex Hooks：") && (answer.contains("无法") || answer.contains("不是有效的 TOML")))
            << answer.toStdString();
        EXPECT_EQ(f.home.read(".codex/config.toml"), text);
    }
}

TEST(CodexHookInstaller, RemovalAndDetectionReportWhatTheyFound)
{
    CodexInstalled f;
    EXPECT_EQ(f.installer.remove(), "未找到 " + f.path + "，无需移除 Codex Hooks。");
    EXPECT_FALSE(f.installer.reading().hooked());
    EXPECT_FALSE(f.home.exists(".codex/config.toml"));

    f.home.write(".codex/config.toml", "x = \"\xfe\"\n");
    EXPECT_EQ(f.installer.remove(), "Codex Hooks：无法读取 " + f.path + "（不是 UTF-8 文本）。为免工具读不了自己的配置，文件未作任何改动；请修正后再试。");
    EXPECT_FALSE(f.installer.reading().hooked());

    const std::pair<QByteArray, bool> detections[] = {
        // The markers count only as comment lines of their own, never as text of a value.
        {"a = 1 # BEGIN Qivlet Codex Hooks # END Qivlet Codex Hooks\n", false},
        {"note = \"\"\"\n# BEGIN Qivlet Codex Hooks\n[[hooks.Stop]]\n# END Qivlet Codex Hooks\n\"\"\"\n", false},
        // An unmarked hook of ours, as a build before the markers wrote it.
        {"command = \"'/x/qivletconfig-agent' hook CodexStop\"\n", true},
        {"command = \"my-agent hook CodexStop\"\n", false},
        {"# BEGIN Qivlet Codex Hooks\n", false},
    };
    for (const auto& [text, installed] : detections) {
        f.home.write(".codex/config.toml", text);
        EXPECT_EQ(f.installer.reading().hooked(), installed) << text.constData();
    }
    f.home.write(".codex/config.toml", "command = \"'/x/qivletconfig-agent' hook CodexStop\"\n");
    EXPECT_EQ(f.installer.reading(), (HookReading{HookState::older, f.path, 1, {}, {}}));

    // A block whose markers stand inside a multi-line string is no block: nothing to remove.
    const QByteArray inString = "note = \"\"\"\n# BEGIN Qivlet Codex Hooks\n# END Qivlet Codex Hooks\n\"\"\"\n";
    f.home.write(".codex/config.toml", inString);
    EXPECT_EQ(f.installer.reading().state, HookState::none);
    EXPECT_EQ(f.installer.remove(), "在 " + f.path + " 中未发现 Qivlet Codex hook 标记块。");
    EXPECT_EQ(f.home.read(".codex/config.toml"), inString);
}

// Codex writes its hook trust records and its [tui] tables where its TOML editor
// puts them, which is inside the block (before the end marker, the document's last
// comment). A reinstall or a removal takes only the system's own lines: every
// foreign table, key and comment keeps its bytes, so the trust stays with hooks
// whose command did not change.
TEST(CodexHookInstaller, TablesCodexWroteInsideTheBlockSurvive)
{
    const QByteArray foreign =
        "[hooks.state]\n\n"
        "[hooks.state.\"/home/u/.codex/config.toml:stop:0:0\"]\n"
        "trusted_hash = \"sha256:1460cd02f3609ef3ab8585975c3fe1e96ff1a21062e6f1a9f335554bc6e5c1ed\"\n\n"
        "# a note of the user's\n"
        "[tui]\nscreen_reader_detection_done = true\n\n"
        "[tui.model_availability_nux]\n\"gpt-6.1-sol\" = 1\n\n";
    const QByteArray head = "approval_policy = \"on-request\"\n" + kFeatureOn + "\n";
    const QByteArray block = codexBlock();
    const QByteArray end = "# END Qivlet Codex Hooks";
    const QByteArray trusted = QByteArray(block).replace(end, foreign + end) + "\n";

    CodexInstalled f;
    f.home.write(".codex/config.toml", head + trusted);
    ASSERT_EQ(f.installer.install(), "");
    const QByteArray reinstalled = f.home.read(".codex/config.toml");
    EXPECT_EQ(reinstalled, head + foreign + block + "\n");  // our lines last again, theirs untouched
    ASSERT_EQ(f.installer.install(), "");
    EXPECT_EQ(f.home.read(".codex/config.toml"), reinstalled);

    // This block records nothing of what was there before it: what it may have set stays, and is named.
    const QString left = " approval_policy = \"on-request\" 留在文件里：这些 Hook 是更早的版本装的，没有记下安装前的值。"
                         " hooks = true（[features]）留在文件里：这些 Hook 是更早的版本装的，不知道它是不是安装时加上的。";
    f.home.write(".codex/config.toml", head + trusted);
    EXPECT_EQ(f.installer.remove(), "已从 " + f.path + " 移除 Qivlet Codex Hooks。" + left);
    EXPECT_EQ(f.home.read(".codex/config.toml"), head + foreign.chopped(1));

    // A key of Codex's inside one of our tables goes with that table; nothing else
    // of the block is touched.
    const QByteArray inTable = QByteArray(block).replace("timeout = 10\n\n[[hooks.Stop]]", "timeout = 10\nextra = 1\n\n[[hooks.Stop]]");
    f.home.write(".codex/config.toml", head + inTable + "\n");
    EXPECT_EQ(f.installer.remove(), "已从 " + f.path + " 移除 Qivlet Codex Hooks。" + left);
    EXPECT_EQ(f.home.read(".codex/config.toml"), head.chopped(1));
}

// Codex names each trusted hook by the file, its event, the group's place among the
// file's [[hooks.<Event>]] tables and the hook's place in the group; ours are
// trusted only when every one of them has a record.
TEST(CodexHookInstaller, TrustFollowsCodexsRecordsOfOurHooks)
{
    CodexInstalled f;
    EXPECT_FALSE(f.installer.trusted());
    const QByteArray userStop = "[[hooks.Stop]]\nmatcher = \"\"\n\n[[hooks.Stop.hooks]]\ntype = \"command\"\ncommand = \"say\"\n\n";
    const auto record = [&](const char* event, int group) {
        return "[hooks.state.\"" + f.path.toUtf8() + ":" + event + ":" + QByteArray::number(group)
               + ":0\"]\ntrusted_hash = \"sha256:00\"\n\n";
    };
    QByteArray records;
    for (const char* event : {"session_start", "post_tool_use", "pre_tool_use", "permission_request", "user_prompt_submit",
                              "interrupt", "session_end"})
        records += record(event, 0);
    const QByteArray end = "# END Qivlet Codex Hooks";
    const QByteArray block = codexBlock();

    // All but Stop, whose group comes second after the user's own.
    f.home.write(".codex/config.toml", userStop + QByteArray(block).replace(end, records + end) + "\n");
    EXPECT_FALSE(f.installer.trusted());
    f.home.write(".codex/config.toml", userStop + QByteArray(block).replace(end, records + record("stop", 0) + end) + "\n");
    EXPECT_FALSE(f.installer.trusted()) << "the user's Stop hook is trusted, not ours";
    f.home.write(".codex/config.toml", userStop + QByteArray(block).replace(end, records + record("stop", 1) + end) + "\n");
    EXPECT_TRUE(f.installer.trusted());
}

// The file as Codex 0.177 left it once the user trusted the hooks of the build
// before (Interrupt and SessionEnd with 10 s, which Codex cuts to 3 s; its trust
// records, [tui] and the folder's trust all landed inside our block): an older
// block. The renewal writes the current one and drops Codex's records of the old
// hooks, so Codex asks once; everything else of Codex's keeps its bytes, and the
// next install keeps every byte. A removal keeps everything that is not ours.
TEST(CodexHookInstaller, TheFileCodexWroteIsRenewedOnceAndKeepsWhatIsCodexs)
{
    CodexInstalled f;
    QFile file(SourceTree::path(QStringLiteral("tests/agentmanager/fixtures/codex-0.177-trusted.toml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll().replace("@HOME@", f.home.path().toUtf8());
    f.home.write(".codex/config.toml", written);
    EXPECT_EQ(f.installer.reading().state, HookState::older);
    EXPECT_TRUE(f.installer.trusted());

    ASSERT_EQ(f.installer.install(), "");
    const QByteArray renewed = f.home.read(".codex/config.toml");
    EXPECT_EQ(f.installer.reading().state, HookState::current);
    EXPECT_FALSE(f.installer.trusted()) << "Codex asks again for the changed hooks";
    EXPECT_FALSE(renewed.contains("[hooks.state"));
    const QByteArray theirs = written.mid(written.indexOf("[tui]"), written.indexOf("# END") - written.indexOf("[tui]"));
    EXPECT_TRUE(renewed.contains(theirs.trimmed())) << renewed.constData();
    EXPECT_TRUE(withoutRecords(renewed).endsWith(codexBlock() + "\n"));
    ASSERT_EQ(f.installer.install(), "");
    EXPECT_EQ(f.home.read(".codex/config.toml"), renewed);

    EXPECT_TRUE(f.installer.remove().startsWith("已从 " + f.path + " 移除 Qivlet Codex Hooks。"));
    const QByteArray removed = f.home.read(".codex/config.toml");
    EXPECT_FALSE(removed.contains("Qivlet"));
    EXPECT_FALSE(removed.contains("qivletconfig-agent"));
    EXPECT_TRUE(removed.contains(theirs.trimmed()));
    EXPECT_TRUE(removed.startsWith(written.left(written.indexOf("# BEGIN"))));
}
