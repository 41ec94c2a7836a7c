/*
 * Runs the Cursor hook installer on a hooks.json inside a temporary home, then checks the text it
 * answers and what is left on disk. Every test builds its own CursorFixture, whose installer and
 * readers share that one path, so no state passes between tests. install() answers an empty string
 * on success and a sentence otherwise. performRemoveUserMessage takes two flags: the first lets it
 * write, the second asks for the compact form, which is empty once entries are gone. User content
 * is compared before and after, since neither call may lose it.
 */
#include "agentmanager/AgentManager.h"
#include "agentmanager/CursorHookInstaller.h"
#include "support/TempHome.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// ownEntry() spells this path out again inside its expected command, so the two must change
// together.
const QString kCursorAgent = QStringLiteral("/opt/q/qivletconfig-agent");
const QString kHooks = QStringLiteral(".cursor/hooks.json");

// Malformed text gives an empty object rather than an error, so a slip in a test's literal shows
// up as a comparison with {}.
QJsonObject object(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// The order of members matters: installer's initializer calls home.file(), so home has to be
// constructed first.
struct CursorFixture {
    TempHome home;
    CursorHookInstaller installer{kCursorAgent, CursorHookInstaller::events(), home.file(kHooks)};
    QString path() const { return home.file(kHooks); }
    // Reads the disk anew on each call, so it shows the state after the latest install or removal;
    // a file that does not parse gives an empty object.
    QJsonObject file() const { return QJsonDocument::fromJson(home.read(kHooks)).object(); }
};

// The entry install() is expected to write: for "stop" and 10 the command is
// '/opt/q/qivletconfig-agent' hook stop, with the agent's path in single quotes.
QJsonObject ownEntry(const QString& event, int timeout)
{
    return QJsonObject{{"command", "'/opt/q/qivletconfig-agent' hook " + event}, {"timeout", timeout}};
}

}  // namespace

TEST(CursorHookInstaller, FreshInstallCreatesTheFolderAndOneTimedEntryPerEvent)
{
    CursorFixture f;
    EXPECT_EQ(f.installer.install(), QString());
    const QJsonObject file = f.file();
    EXPECT_EQ(file.value("version"), 1);
    const std::pair<const char*, int> timeouts[] = {
        {"sessionStart", 20},   {"sessionEnd", 10},      {"preToolUse", 20},
        {"beforeShellExecution", 20}, {"beforeMCPExecution", 20}, {"beforeReadFile", 20},
        {"beforeSubmitPrompt", 30}, {"postToolUse", 10},  {"stop", 10},
    };
    const QJsonObject hooks = file.value("hooks").toObject();
    // The size rules out extra events, and the loop below rules out missing ones.
    EXPECT_EQ(hooks.size(), 9);
    // Each event must hold an array of exactly one entry, so a doubled entry fails as well as a
    // wrong timeout.
    for (const auto& [event, timeout] : timeouts)
        EXPECT_EQ(hooks.value(event), QJsonArray{ownEntry(event, timeout)}) << event;
    EXPECT_TRUE(f.installer.reading().hooked());

    // Removing right after drops the whole "hooks" member and keeps "version".
    EXPECT_EQ(f.installer.performRemoveUserMessage(true, false),
              "已从用户级 Cursor Hooks 中移除 Qivlet 相关条目（共 9 条子命令）。\n\n文件：" + f.path()
                  + "\n\n若某仓库仍有**项目级** `.cursor/hooks.json` 且其中含有本工具，其优先级可能更高，需在该项目内同步删除或合并。");
    EXPECT_FALSE(f.home.exists(kHooks)) << "the file the install made goes with it";
    EXPECT_FALSE(f.installer.reading().hooked());
}

TEST(CursorHookInstaller, UsersEntriesKeepTheirPlacesAndInstallThenRemoveGivesThemBack)
{
    CursorFixture f;
    // Holds what an install could easily damage: a version other than 1, an entry with an
    // additional key, a plain string among the entries, an event outside the nine and an unrelated
    // top-level member.
    const QJsonObject user = object(R"({
        "version": 2,
        "hooks": {
            "preToolUse": [{"command": "./audit.sh", "timeout": 3, "cwd": "~"}, "stray text"],
            "afterFileEdit": [{"command": "prettier --write"}]
        },
        "extra": {"keep": [1, 2]}
    })");
    f.home.write(kHooks, QJsonDocument(user).toJson());
    ASSERT_EQ(f.installer.install(), QString());
    const QJsonObject installed = f.file();
    // The 1 of a fresh install is only a default; a version already present stays.
    EXPECT_EQ(installed.value("version"), 2);
    // The own entry goes to the end, third here, so the user's hooks keep their order, and the
    // stray string is carried along.
    EXPECT_EQ(installed.value("hooks")["preToolUse"],
              QJsonArray({QJsonObject{{"command", "./audit.sh"}, {"timeout", 3}, {"cwd", "~"}}, "stray text",
                          ownEntry("preToolUse", 20)}));

    // Installing again from a moved agent replaces the line instead of adding one.
    const QByteArray once = f.home.read(kHooks);
    // The command lines differ in the agent's folder, so an own entry has to be recognised without
    // comparing the whole path.
    ASSERT_EQ(CursorHookInstaller("/new/qivletconfig-agent", CursorHookInstaller::events(), f.path()).install(), QString());
    const QJsonArray movedStop{QJsonObject{{"command", "'/new/qivletconfig-agent' hook stop"}, {"timeout", 10}}};
    EXPECT_EQ(f.file().value("hooks")["stop"], movedStop);
    // Going back to the first agent must give the same bytes as before, which shows that position
    // and formatting are stable across repeated installs.
    ASSERT_EQ(f.installer.install(), QString());
    EXPECT_EQ(f.home.read(kHooks), once);

    EXPECT_TRUE(f.installer.performRemoveUserMessage(true, false).contains("共 9 条子命令"));
    // Compared as JSON because the rewrite may lay the text out differently. Events that only the
    // install had added must be gone altogether, not left as empty arrays.
    EXPECT_EQ(f.file(), user);
}

TEST(CursorHookInstaller, RemovalCountsEveryEventAndDropsEmptiedMembers)
{
    CursorFixture f;
    // Four situations: an event outside the installed nine whose only entry is ours, so the member
    // goes; an own script beside a user's command, so one entry stays; an array that was empty
    // already, which stays; and a value that is no array, which stays even though its command
    // names the agent.
    f.home.write(kHooks, R"({"hooks":{
        "afterAgentResponse":[{"command":"/x/qivletconfig-agent hook afterAgentResponse"}],
        "stop":[{"command":"~/.claude/hooks/qivlet-state.sh"},{"command":"say bye"}],
        "beforeReadFile":[],
        "sessionEnd":{"command":"qivletconfig-agent"}}})");
    EXPECT_TRUE(f.installer.reading().hooked());
    // The uninstall's compact form: the empty text on success.
    EXPECT_EQ(f.installer.performRemoveUserMessage(true, true), QString());
    // QJsonObject keeps its keys sorted, so the compact texts can be compared directly and a
    // failure prints readable JSON.
    EXPECT_EQ(QJsonDocument(f.file()).toJson(QJsonDocument::Compact).toStdString(),
              QJsonDocument(object(R"({"hooks":{"stop":[{"command":"say bye"}],"beforeReadFile":[],"sessionEnd":{"command":"qivletconfig-agent"}}})"))
                  .toJson(QJsonDocument::Compact)
                  .toStdString());
}

TEST(CursorHookInstaller, RemovalTextsAndTheFilesItLeavesAlone)
{
    const QString unchanged = "为免工具读不了自己的配置，文件未作任何改动；请修正后再试。";
    struct Case {
        const char* name;
        std::optional<QByteArray> file;
        QString removal;  // the text, with <F> for the file's path
    };
    const Case cases[] = {
        {"no file", std::nullopt,
         "未找到用户级 <F>。\n\n若你只在**项目**里合并过 `.cursor/hooks.json`，需在该项目根目录中手动编辑或删除 Qivlet "
         "相关条目，用户级里本来就没有可卸内容。"},
        {"not JSON", QByteArray("{\"hooks\":"), "Cursor Hooks：<F> 第 1 行：unterminated object，不是有效的 JSON。" + unchanged},
        {"an array", QByteArray("[]"), "Cursor Hooks：<F> 的最外层不是一个 JSON 对象。" + unchanged},
        {"empty object", QByteArray("{}"), "hooks.json 中无「hooks」或为空，没有可移除的 Qivlet 项。"},
        {"empty hooks", QByteArray(R"({"version":1,"hooks":{}})"), "hooks.json 中无「hooks」或为空，没有可移除的 Qivlet 项。"},
        {"hooks not an object", QByteArray(R"({"hooks":[]})"), "hooks.json 中无「hooks」或为空，没有可移除的 Qivlet 项。"},
        {"no own entry", QByteArray(R"({"hooks": {"stop": [{"command": "say bye"}], "x": []}})"),
         "在 <F> 中**未发现**包含 `qivletconfig-agent` 或 `qivlet-state` 的 `command`。\n\n若 Hook 在**项目级** "
         "`.cursor/hooks.json`，请在该仓库内手动删除；本按钮只改用户级 `~/.cursor/hooks.json`。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CursorFixture f;
        if (c.file)
            f.home.write(kHooks, *c.file);
        // The path is known only once this round's temporary home exists, so the table carries a
        // placeholder.
        const QString expected = QString(c.removal).replace("<F>", f.path());
        EXPECT_EQ(f.installer.performRemoveUserMessage(true, false), expected);
        // The compact form shortens success only; when nothing was removed it must give the full
        // explanation too.
        EXPECT_EQ(f.installer.performRemoveUserMessage(true, true), expected);
        // A missing file reads as empty bytes, which is what value_or supplies for the case
        // without a file.
        EXPECT_EQ(f.home.read(kHooks), c.file.value_or(QByteArray()));
    }

    // A file that is not a JSON object is not replaced by an install either.
    for (const char* bad : {"{\"hooks\":", "[]", ""}) {
        CursorFixture f;
        f.home.write(kHooks, bad);
        // The empty text is among these: an existing empty file is refused, whereas a missing one
        // is created.
        EXPECT_TRUE(f.installer.install().startsWith("Cursor Hooks：" + f.path())) << bad;
        EXPECT_EQ(f.home.read(kHooks), QByteArray(bad));
    }
}

TEST(CursorHookInstaller, ValuesOfOtherTypesAreNeverDropped)
{
    // The wrong type sits at "hooks" itself, then at an event as an object, then at an event as
    // null. A null that is present counts as a value, not as an absent member.
    for (const char* file : {R"({"hooks":"off"})", R"({"hooks":{"stop":{"command":"say"}}})", R"({"hooks":{"preToolUse":null}})"}) {
        SCOPED_TRACE(file);
        CursorFixture f;
        f.home.write(kHooks, file);
        const QString text = f.installer.install();
        // The expected start ends before the closing bracket, so it fits both "hooks" and a longer
        // name below it.
        EXPECT_TRUE(text.startsWith("Cursor Hooks：" + f.path() + " 中的「hooks")) << text.toStdString();
        EXPECT_TRUE(text.contains("未修改该文件"));
        EXPECT_EQ(f.home.read(kHooks), QByteArray(file));
    }
}

TEST(CursorHookInstaller, WithoutWriteTheRemovalOnlyAnswers)
{
    CursorFixture f;
    ASSERT_EQ(f.installer.install(), QString());
    const QByteArray installed = f.home.read(kHooks);
    // With the first flag false the count is the one a real removal would report, but the bytes
    // stay.
    EXPECT_TRUE(f.installer.performRemoveUserMessage(false, false).contains("共 9 条子命令"));
    EXPECT_EQ(f.home.read(kHooks), installed);
}

TEST(CursorHookInstaller, AFolderThatCannotBeMadeIsReported)
{
    CursorFixture f;
    // A regular file takes the folder's name, so creating the folder fails whatever rights the
    // tests run with.
    f.home.write(".cursor", "a file where the folder should be");
    const QString text = f.installer.install();
    EXPECT_TRUE(text.startsWith("Cursor Hooks：无法创建目录 " + f.home.file(".cursor") + "：")) << text.toStdString();
    // Something must follow the colon: the message has to carry a reason, not just the path.
    EXPECT_GT(text.size(), QString("Cursor Hooks：无法创建目录 " + f.home.file(".cursor") + "：").size());
}

TEST(CursorHookInstaller, RewritesKeepTheFilesModeAndNewFilesAreReadableByAll)
{
    CursorFixture f;
    ASSERT_EQ(f.installer.install(), QString());
    // Qt uses one hex digit each for owner, current user, group and others, so 0x7777 keeps all
    // four. Mode 0644 on one's own file reads as 0x6644, because the owner's bits appear again as
    // the user's.
    EXPECT_EQ(QFileInfo(f.path()).permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                             | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // A setting of the user's keeps the file through the removal.
    QJsonObject withUsers = f.file();
    withUsers.insert("theirs", 1);
    f.home.write(kHooks, QJsonDocument(withUsers).toJson());
    // 0600 differs from the mode of a new file, so a removal that replaced the file without
    // carrying its mode over would show below.
    QFile::setPermissions(f.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_TRUE(f.installer.performRemoveUserMessage(true, true).isEmpty());
    EXPECT_EQ(f.file().value("theirs"), 1);
    EXPECT_EQ(QFileInfo(f.path()).permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}
