/*
 * Checks how hook entries are put into Claude Code's settings file and taken out again, and how
 * its permission mode is put into words for the user. The installer tests write a settings file in
 * a temporary home, run install or remove, and compare the file read back from disk, so each
 * expectation covers both the merge and the writing. An empty string from install means success;
 * other text is the message for the user. The permission mode test feeds the release and the
 * configured mode, each read from files, into the same kind of check on whole sentences.
 */
#include "agentmanager/AgentManager.h"
#include "agentmanager/ClaudeHookInstaller.h"
#include "agentmanager/ClaudePermissionMode.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The space in the folder name makes the quoting of the command matter: unquoted, the shell would
// split the path at it.
const QString kAgent = QStringLiteral("/opt/Q Studio/bin/qivletconfig-agent");
const QString kSettings = QStringLiteral(".claude/settings.json");

// The value is wrapped in an object under "v" because QJsonDocument holds only an object or an
// array at the top. Text that does not parse gives an undefined value.
QJsonValue jsonValue(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object().value("v"); }

// A fresh home with an installer aimed at its settings file. No file is written here, so a test
// that needs one must write it before installing. `home` has to stay declared before `installer`,
// whose initializer asks it for the path. The settings are read from disk on each call, and a
// missing or unparsable file reads as an empty object.
struct ClaudeFixture {
    TempHome home;
    ClaudeHookInstaller installer{kAgent, ClaudeHookInstaller::events(), home.file(kSettings)};

    QJsonObject settings() const { return QJsonDocument::fromJson(home.read(kSettings)).object(); }
    QJsonValue event(const QString& name) const { return settings().value("hooks").toObject().value(name); }
};

// The entry expected for one event when kAgent is installed: the quoted agent path, then the word
// hook and the event's name, by which the agent is told what happened.
QJsonObject ownEntry(const QString& event)
{
    return QJsonObject{{"type", "command"}, {"command", "'/opt/Q Studio/bin/qivletconfig-agent' hook " + event}};
}

}  // namespace

TEST(ClaudeHookInstaller, EmptySettingsGainOneGroupPerEventWrittenSortedAndIndented)
{
    ClaudeFixture f;
    f.home.write(kSettings, "{}");
    EXPECT_EQ(f.installer.install(), QString());

    const QJsonObject hooks = f.settings().value("hooks").toObject();
    // The number is fixed here because the loop below takes its events from the installer's own
    // list, and would still pass if an event dropped out of that list.
    EXPECT_EQ(hooks.keys().size(), 11);
    for (const QString& event : ClaudeHookInstaller::events()) {
        SCOPED_TRACE(event.toStdString());
        EXPECT_EQ(hooks.value(event), QJsonArray({QJsonObject{{"matcher", ""}, {"hooks", QJsonArray{ownEntry(event)}}}}));
    }
    // Pins the form on disk: keys in sorted order, so Notification comes first, and two spaces a
    // level, where QJsonDocument's own indented form uses four.
    EXPECT_TRUE(f.home.read(kSettings).startsWith("{\n  \"hooks\": {\n    \"Notification\": [\n      {\n"));
    EXPECT_TRUE(f.installer.reading().hooked());
}

TEST(ClaudeHookInstaller, OwnEntryJoinsTheFirstEmptyMatcherGroupAndOldOnesAreStripped)
{
    struct Case {
        const char* name;
        const char* before;  // the PreToolUse member, as {"v": ...}
        const char* after;
    };
    // Each case holds one event's groups before and after. In the third, the entry under /old/ is
    // recognized although its folder differs from kAgent's; taking it out leaves the Bash group
    // standing with an empty list. The earlier script goes too, and the new entry follows the
    // user's lint. In the last, a command that is an array is not taken for an own entry, even
    // with the agent's name in it, and a matcher of 3 does not count as the empty one.
    const Case cases[] = {
        {"user group with the empty matcher",
         R"({"v":[{"matcher":"Bash","hooks":[{"type":"command","command":"lint"}]},
                  {"matcher":"","hooks":[{"type":"command","command":"notify-send hi","timeout":5}],"note":"mine"}]})",
         R"({"v":[{"matcher":"Bash","hooks":[{"type":"command","command":"lint"}]},
                  {"matcher":"","hooks":[{"type":"command","command":"notify-send hi","timeout":5},
                                         {"type":"command","command":"'/opt/Q Studio/bin/qivletconfig-agent' hook PreToolUse"}],"note":"mine"}]})"},
        {"only matchers of the user's",
         R"({"v":[{"matcher":"Edit","hooks":[]}]})",
         R"({"v":[{"matcher":"Edit","hooks":[]},
                  {"matcher":"","hooks":[{"type":"command","command":"'/opt/Q Studio/bin/qivletconfig-agent' hook PreToolUse"}]}]})"},
        {"an old entry in a matcher group, and the earlier script",
         R"({"v":[{"matcher":"Bash","hooks":[{"type":"command","command":"/old/qivletconfig-agent hook PreToolUse"}]},
                  {"matcher":"","hooks":[{"type":"command","command":"~/.claude/hooks/qivlet-state.sh"},{"type":"command","command":"lint"}]}]})",
         R"({"v":[{"matcher":"Bash","hooks":[]},
                  {"matcher":"","hooks":[{"type":"command","command":"lint"},
                                         {"type":"command","command":"'/opt/Q Studio/bin/qivletconfig-agent' hook PreToolUse"}]}]})"},
        {"groups and entries of other shapes stay where they are",
         R"({"v":["text",{},{"matcher":3,"hooks":[]},{"matcher":"","hooks":[7,{"command":["qivletconfig-agent"]}]}]})",
         R"({"v":["text",{},{"matcher":3,"hooks":[]},
                  {"matcher":"","hooks":[7,{"command":["qivletconfig-agent"]},
                                         {"type":"command","command":"'/opt/Q Studio/bin/qivletconfig-agent' hook PreToolUse"}]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClaudeFixture f;
        QJsonObject settings{{"model", "opus"}, {"hooks", QJsonObject{{"PreToolUse", jsonValue(c.before)}}}};
        f.home.write(kSettings, QJsonDocument(settings).toJson());
        ASSERT_EQ(f.installer.install(), QString());
        // Only PreToolUse is compared, as the install adds its entries under the other events as
        // well; the model key stands for settings that have nothing to do with hooks.
        EXPECT_EQ(f.event("PreToolUse"), jsonValue(c.after));
        EXPECT_EQ(f.settings().value("model"), "opus");

        // Installing again, also from a moved agent, gives the same file.
        const QByteArray once = f.home.read(kSettings);
        // The moved agent's install has to replace the entry rather than add a second one, and the
        // install after it swaps the first path back. Equal bytes at the end show that no entry
        // was doubled and none changed its place.
        ClaudeHookInstaller moved("/elsewhere/qivletconfig-agent", ClaudeHookInstaller::events(), f.home.file(kSettings));
        ASSERT_EQ(moved.install(), QString());
        ASSERT_EQ(f.installer.install(), QString());
        EXPECT_EQ(f.home.read(kSettings), once);
    }
}

TEST(ClaudeHookInstaller, AQuoteInTheAgentPathIsWrittenForTheShell)
{
    ClaudeFixture f;
    f.home.write(kSettings, "{}");
    ClaudeHookInstaller installer("/Users/o'neil/qivletconfig-agent", ClaudeHookInstaller::events(), f.home.file(kSettings));
    ASSERT_EQ(installer.install(), QString());
    // A single-quoted shell string cannot hold a single quote, so the string is closed, an escaped
    // quote is added and the string is opened again: o'neil becomes o'\''neil. The raw literal
    // keeps the backslash as it is.
    EXPECT_EQ(f.event("Stop")[0]["hooks"][0]["command"], R"('/Users/o'\''neil/qivletconfig-agent' hook Stop)");
}

TEST(ClaudeHookInstaller, FilesItCannotUseAreLeftAsTheyWere)
{
    const QString skipped = QStringLiteral("Claude Hooks：未找到 Claude Code（没有 ~/.claude 文件夹，也没有 claude 命令），已跳过；"
                                           "装好 Claude Code 后再安装它的 Hook 即可。");
    const QString unchanged = QStringLiteral("文件未作任何改动；请修正后再试。");
    struct Case {
        const char* name;
        // No value means that there is no file at all, which is a different case from a file of
        // zero bytes.
        std::optional<QByteArray> file;
        QString text;
    };
    // Begins with the bracket that closes the quoted member path, so "hooks.Stop" in front of it
    // must be the end of the path named in the message.
    const QString mismatch = QStringLiteral("」不是JSON ");
    // In the last case the group at index 0 has no hooks and is no error, since its matcher is
    // "x". The fault lies in the empty-matcher group at index 1, and the message has to name that
    // index, counted from zero.
    const Case cases[] = {
        {"no file", std::nullopt, skipped},
        {"empty file", QByteArray(), " 第 1 行：文件是空的，不是有效的 JSON。为免工具读不了自己的配置，" + unchanged},
        {"not JSON", QByteArray("{\"hooks\": {"), " 第 1 行：unterminated object，不是有效的 JSON。为免工具读不了自己的配置，" + unchanged},
        {"an array", QByteArray("[{\"hooks\":{}}]"), " 的最外层不是一个 JSON 对象。为免工具读不了自己的配置，" + unchanged},
        {"hooks not an object", QByteArray(R"({"hooks":"later"})"), "hooks" + mismatch + "对象"},
        {"an event not an array", QByteArray(R"({"hooks":{"Stop":{"matcher":""}}})"), "hooks.Stop" + mismatch + "数组"},
        {"hooks of the empty-matcher group not an array",
         QByteArray(R"({"hooks":{"SessionEnd":[{"matcher":"x"},{"matcher":"","hooks":{"a":1}}]}})"),
         "hooks.SessionEnd[1].hooks" + mismatch + "数组"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClaudeFixture f;
        if (c.file)
            f.home.write(kSettings, *c.file);
        const QString text = f.installer.install();
        // The skipped message is compared whole. The others must start with the full path of the
        // settings file, so the user knows which file to correct, and hold the fragment of their
        // case.
        EXPECT_TRUE(text == c.text || (text.startsWith("Claude Hooks：" + f.home.file(kSettings)) && text.contains(c.text)))
            << text.toStdString();
        // Checked apart from the content, because a missing file and an empty one are both
        // compared as empty bytes on the next line.
        EXPECT_EQ(f.home.exists(kSettings), c.file.has_value());
        EXPECT_EQ(f.home.read(kSettings), c.file.value_or(QByteArray()));
        // The removal may write the file back in its own form, but keeps what it holds.
        f.installer.remove();
        EXPECT_EQ(QJsonDocument::fromJson(f.home.read(kSettings)), QJsonDocument::fromJson(c.file.value_or(QByteArray())));
        EXPECT_FALSE(f.installer.reading().hooked());
    }
}

// Claude Code's first run makes ~/.claude but no settings file: the install makes
// it, whether Claude Code is known by its folder or only by its command.
TEST(ClaudeHookInstaller, ClaudeCodeThereWithoutSettingsGetsTheFileMade)
{
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "folder" : "command only");
        ClaudeFixture f;
        if (folder)
            f.home.write(".claude/projects/.keep", "");
        // The last argument is the path of the claude command. In the second round it is the only
        // sign of Claude Code: there is no .claude folder, so the install has to make the folder
        // along with the file.
        const ClaudeHookInstaller installer(kAgent, ClaudeHookInstaller::events(), f.home.file(kSettings),
                                            folder ? QString() : QStringLiteral("/usr/local/bin/claude"));
        ASSERT_EQ(installer.install(), QString());
        EXPECT_EQ(f.event("Stop"), (QJsonArray{QJsonObject{{"matcher", ""}, {"hooks", QJsonArray{ownEntry("Stop")}}}}));
        // A file made by the install holds the hooks and nothing else, no settings invented on the
        // user's behalf.
        EXPECT_EQ(f.settings().keys(), QStringList{"hooks"});
        EXPECT_TRUE(installer.reading().hooked());
    }
}

TEST(ClaudeHookInstaller, RemovalLeavesTheUsersContentAndEmptiedGroups)
{
    ClaudeFixture f;
    // Under Stop the own entry joins the user's group and must leave it again without taking the
    // group along. Custom is not among the installer's events, so its entry stays although it
    // names the agent.
    const QJsonObject user{
        {"hooks", QJsonObject{{"Stop", jsonValue(R"({"v":[{"matcher":"","hooks":[{"type":"command","command":"say done"}]}]})")},
                              {"Custom", jsonValue(R"({"v":[{"matcher":"","hooks":[{"type":"command","command":"qivletconfig-agent hook X"}]}]})")}}},
        {"env", QJsonObject{{"A", "1"}}},
    };
    f.home.write(kSettings, QJsonDocument(user).toJson(QJsonDocument::Compact));
    ASSERT_EQ(f.installer.install(), QString());
    f.installer.remove();

    // No group that only our entries filled is left behind.
    EXPECT_EQ(f.settings(), user);
    // The own entry under an event outside the list is neither installed nor removed
    // nor counted.
    EXPECT_EQ(f.installer.reading().state, HookState::none);

    // Without any own entry the file keeps its bytes.
    ClaudeFixture plain;
    // The keys are out of sorted order and on one line, so rewriting the file would show in the
    // bytes. The string under Stop is also a shape the removal has to pass over.
    plain.home.write(kSettings, R"({"hooks":{"Stop":"x"},"b":1})");
    plain.installer.remove();
    EXPECT_EQ(plain.home.read(kSettings), R"({"hooks":{"Stop":"x"},"b":1})");

    // A file our install made, emptied again, goes as it came.
    ClaudeFixture made;
    // The folder alone makes Claude Code count as present; without it the install would skip and
    // make no file.
    QDir().mkpath(made.home.file(".claude"));
    ASSERT_EQ(made.installer.install(), QString());
    made.installer.remove();
    EXPECT_FALSE(made.home.exists(kSettings));
}

// Claude Code's own mode decides whether a permission request reaches the lever: read
// from its settings, else the default of the release found.
TEST(ClaudePermissionMode, SaysWhatTheModeLeavesToTheLever)
{
    TempHome home;
    // An npm install (bin/claude.exe in the package) and the native one (versions/<release>).
    home.write("npm/node_modules/@anthropic-ai/claude-code/package.json", R"({"name":"@anthropic-ai/claude-code","version":"2.1.358"})");
    // The program files are empty, so the release has to come from what surrounds them:
    // package.json one folder above bin for npm, the file's own name for the native install.
    home.write("npm/node_modules/@anthropic-ai/claude-code/bin/claude.exe", "");
    QDir().mkpath(home.file("npm/node_modules/.bin"));
    // The link's target is relative to the .bin folder, as npm writes it. The release is asked for
    // through this link, so it must be followed before package.json can be found.
    QFile::link("../@anthropic-ai/claude-code/bin/claude.exe", home.file("npm/node_modules/.bin/claude"));
    home.write(".local/share/claude/versions/2.0.9", "");
    EXPECT_EQ(ClaudePermissionMode::release(home.file("npm/node_modules/.bin/claude")), "2.1.358");
    EXPECT_EQ(ClaudePermissionMode::release(home.file(".local/share/claude/versions/2.0.9")), "2.0.9");
    EXPECT_EQ(ClaudePermissionMode::release(home.file("nothing")), "");

    home.write(kSettings, R"({"permissions":{"defaultMode":"acceptEdits"}})");
    EXPECT_EQ(ClaudePermissionMode::configured(home.file(kSettings)), "acceptEdits");
    home.write(kSettings, "{not json");
    // Settings that do not parse give the same empty answer as settings without a mode, and an
    // empty mode leaves the decision to the release.
    EXPECT_EQ(ClaudePermissionMode::configured(home.file(kSettings)), "");

    // Ends the sentences for auto, bypassPermissions and an unset mode. The sentences for default,
    // plan and an unknown mode go without it.
    const QString toDefault = "要让拨杆接管，把 ~/.claude/settings.json 的 permissions.defaultMode 设为 \"default\"，"
                              "或用 claude --permission-mode default 启动。";
    // A configured mode wins over the release: auto with 2.0.9 is stated as a fact. With no mode
    // set the release decides: 2.1.358 and 2.2.0 are said to run in auto by default, while 2.0.9
    // and an unknown release get the careful wording with "if". A mode the code does not know is
    // quoted back as it stands.
    const struct {
        const char* configured;
        const char* release;
        QString sentence;
    } cases[] = {
        {"", "2.1.358", "Claude Code 2.1.358 默认 auto 模式：不弹权限框，键盘的批准/拒绝键和拨杆都不会被用到。" + toDefault},
        {"", "2.2.0", "Claude Code 2.2.0 默认 auto 模式：不弹权限框，键盘的批准/拒绝键和拨杆都不会被用到。" + toDefault},
        {"", "2.0.9", "Claude Code 2.0.9 没有设默认权限模式；若它以 auto 模式运行（2.1.358 的默认），就不弹权限框，拨杆不起作用。" + toDefault},
        {"", "", "Claude Code 没有设默认权限模式；若它以 auto 模式运行（2.1.358 的默认），就不弹权限框，拨杆不起作用。" + toDefault},
        {"default", "2.1.358", "Claude Code 设为 default 模式：需要权限时弹框，拨杆在自动档直接批准，手动档由你用键盘批准或拒绝。"},
        {"auto", "2.0.9", "Claude Code 设为 auto 模式：不弹权限框，键盘的批准/拒绝键和拨杆都不会被用到。" + toDefault},
        {"bypassPermissions", "", "Claude Code 设为跳过所有权限确认（bypassPermissions）：什么都不问，拨杆不起作用。" + toDefault},
        {"plan", "", "Claude Code 设为 plan 模式：只规划不动手，不弹权限框，拨杆不起作用。"},
        {"later", "", "Claude Code 的默认权限模式是「later」：只有它弹权限框时，拨杆才起作用。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClaudePermissionMode::sentence(QString::fromLatin1(c.configured), QString::fromLatin1(c.release)), c.sentence)
            << c.configured << " " << c.release;
}
