/*
 * Checks the two merges that add allow rules to Cursor's cli-config.json and permissions.json in a
 * temporary home. Each merge reads its file, adds the rules that are missing, copies an existing
 * file to a .qivlet.bak beside it and answers a text with the number added. The tests follow that
 * path from no file, through user content and a repeated run, to input or backups that must stop
 * it. Whenever a merge stops, both the file and any earlier backup have to stay as they were.
 */
#include "agentmanager/CursorPermissionMerges.h"
#include "support/TempHome.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const QString kCli = QStringLiteral(".cursor/cli-config.json");
const QString kPermissions = QStringLiteral(".cursor/permissions.json");

// Text that does not parse gives an empty object, so broken output fails the comparison instead of
// stopping the test.
QJsonObject object(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

// home comes first because the initializer of merges asks it for both paths. Each merge works on
// its own one of the two files.
struct MergeFixture {
    TempHome home;
    CursorPermissionMerges merges{home.file(kCli), home.file(kPermissions)};
};

QJsonArray strings(const QStringList& list) { return QJsonArray::fromStringList(list); }

}  // namespace

TEST(CursorPermissionMerges, CliConfigFromNothing)
{
    MergeFixture f;
    const QString file = f.home.file(kCli);
    // The text mentions the backup path even here, worded as a condition, although no file existed
    // to be copied.
    EXPECT_EQ(f.merges.mergeUserCursorCliConfigForShellAutoApprove(),
              "已写回：" + file + "\n（此前若存在同路径文件，已备份为 " + file
                  + ".qivlet.bak）\n\n本次在 permissions.allow 中新增合并 10 条常见 Shell(...) 规则（已有规则保留）；approvalMode "
                    "已设为 auto。\n\n若某版本仍弹窗，请把仍被拦的命令首词对照文档自行追加白名单：\n"
                  + CursorPermissionMerges::kCliPermissionsReferenceUrl + "\n或检查工作区 .cursor/cli.json 是否另有限制。");
    // Compared as bytes to fix the layout: two spaces of indent, where QJsonDocument::toJson uses
    // four, sorted keys and a final line break. The rules keep the order in which they were added,
    // and deny and version are filled in with defaults.
    EXPECT_EQ(f.home.read(kCli),
              "{\n  \"approvalMode\": \"auto\",\n  \"permissions\": {\n    \"allow\": [\n      \"Shell(*)\",\n"
              "      \"Shell(cd)\",\n      \"Shell(swift)\",\n      \"Shell(xcodebuild)\",\n      \"Shell(git)\",\n"
              "      \"Shell(python3)\",\n      \"Shell(npm)\",\n      \"Shell(cargo)\",\n      \"Shell(curl)\",\n"
              "      \"Shell(ls)\"\n    ],\n    \"deny\": []\n  },\n  \"version\": 1\n}\n");
    EXPECT_FALSE(f.home.exists(kCli + ".qivlet.bak"));
}

TEST(CursorPermissionMerges, CliConfigKeepsTheUsersRulesAndValuesAndBacksUpEachRun)
{
    MergeFixture f;
    const QByteArray user =
        R"j({"version":"2024-x","approvalMode":"ask","permissions":{"allow":["Shell(git)",7,"Read(**/*)"],"deny":"none","ask":[]},"editor":{"vim":true}})j";
    f.home.write(kCli, user);
    EXPECT_TRUE(f.merges.mergeUserCursorCliConfigForShellAutoApprove().contains("新增合并 9 条"));

    QJsonObject expected = object(user);
    QJsonObject permissions = expected.value("permissions").toObject();
    QJsonArray allow = permissions.value("allow").toArray();
    for (const char* rule : {"Shell(*)", "Shell(cd)", "Shell(swift)", "Shell(xcodebuild)", "Shell(python3)", "Shell(npm)",
                             "Shell(cargo)", "Shell(curl)", "Shell(ls)"})
        allow.append(rule);
    // value() and toObject() hand out copies, so each changed level has to be inserted back into
    // the one above it.
    permissions.insert("allow", allow);
    expected.insert("permissions", permissions);
    // The one user value that is replaced: "ask" becomes "auto".
    expected.insert("approvalMode", "auto");
    EXPECT_EQ(object(f.home.read(kCli)), expected);
    // The backup is compared as bytes, since it has to be the user's file itself and not a
    // reformatted copy.
    EXPECT_EQ(f.home.read(kCli + ".qivlet.bak"), user);

    // Again: nothing new, and the backup holds the first run's result.
    const QByteArray merged = f.home.read(kCli);
    // A run that adds nothing still makes a backup. There is one backup file, not a series, so the
    // user's first text is no longer in it.
    EXPECT_TRUE(f.merges.mergeUserCursorCliConfigForShellAutoApprove().contains("新增合并 0 条"));
    EXPECT_EQ(f.home.read(kCli), merged);
    EXPECT_EQ(f.home.read(kCli + ".qivlet.bak"), merged);
}

TEST(CursorPermissionMerges, PermissionsJsonGainsThePrefixesBesideTheUsersKeys)
{
    MergeFixture f;
    const QString file = f.home.file(kPermissions);
    // Of the 21 prefixes only "git" matches, which leaves 20 to add. "cd:*" equals none of them,
    // because entries are compared as whole texts.
    const QByteArray user = R"({"mcpAllowlist":[],"zeta":1,"terminalAllowlist":["git","cd:*"]})";
    f.home.write(kPermissions, user);
    EXPECT_EQ(f.merges.mergeUserCursorPermissionsJsonForAgentTUI(),
              "已写回：" + file + "（备份为 " + file
                  + ".qivlet.bak）\n\n本次在 terminalAllowlist 中新增合并 20 条前缀；用于 Agent 内「Not in allowlist」层，与 "
                    "cli-config 的 Shell(...) 是两套。文档：\n"
                  + CursorPermissionMerges::kPermissionsReferenceUrl);
    // The expected order is the user's two entries, then the prefixes in their own order without
    // the one already there.
    QStringList list{"git", "cd:*"};
    for (const QString& prefix : CursorPermissionMerges::terminalPrefixes()) {
        if (prefix != "git")
            list.append(prefix);
    }
    EXPECT_EQ(object(f.home.read(kPermissions)),
              (QJsonObject{{"mcpAllowlist", QJsonArray()}, {"zeta", 1}, {"terminalAllowlist", strings(list)}}));
    // Keys come out sorted, so terminalAllowlist moves ahead of "zeta" although the user had it
    // last.
    EXPECT_TRUE(f.home.read(kPermissions).startsWith("{\n  \"mcpAllowlist\": [],\n  \"terminalAllowlist\": [\n"));
    EXPECT_EQ(f.home.read(kPermissions + ".qivlet.bak"), user);
    EXPECT_FALSE(CursorPermissionMerges::terminalPrefixes().contains("ruby"));
    EXPECT_TRUE(f.merges.mergeUserCursorPermissionsJsonForAgentTUI().contains("新增合并 0 条"));

    MergeFixture fresh;
    EXPECT_TRUE(fresh.merges.mergeUserCursorPermissionsJsonForAgentTUI().contains("新增合并 21 条"));
    // A new file gets this single key; unlike cli-config.json, it receives no further defaults.
    EXPECT_EQ(object(fresh.home.read(kPermissions)),
              (QJsonObject{{"terminalAllowlist", strings(CursorPermissionMerges::terminalPrefixes())}}));
    EXPECT_FALSE(fresh.home.exists(kPermissions + ".qivlet.bak"));
}

TEST(CursorPermissionMerges, FilesItCannotMergeStayAndSoDoesTheEarlierBackup)
{
    struct Case {
        const char* name;
        QString file;
        QByteArray content;
        QString text;  // a part of the answer
    };
    // Two groups: text that gives no JSON object at all, and an object whose member on the way to
    // the list has the wrong type. An empty file belongs to the first group and is not treated
    // like a missing one.
    const Case cases[] = {
        {"cli not JSON", kCli, "approvalMode = auto", "（无法读取、非合法 JSON 或顶层不是对象），未修改该文件"},
        {"cli an array", kCli, "[]", "（无法读取、非合法 JSON 或顶层不是对象），未修改该文件"},
        {"permissions not an object", kCli, R"({"permissions":"all"})", "中的「permissions」不是JSON 对象"},
        {"allow not an array", kCli, R"j({"permissions":{"allow":{"Shell(git)":true}}})j", "中的「permissions.allow」不是JSON 数组"},
        {"permissions.json empty", kPermissions, "", "（无法读取、非合法 JSON 或顶层不是对象），未修改该文件"},
        {"terminalAllowlist a text", kPermissions, R"({"terminalAllowlist":"git"})", "中的「terminalAllowlist」不是JSON 数组"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeFixture f;
        f.home.write(c.file, c.content);
        // The backup is there beforehand so that a merge which copied first and checked afterwards
        // would be caught replacing a good backup with an unusable file.
        f.home.write(c.file + ".qivlet.bak", "{\"good\":true}");
        const QString text = c.file == kCli ? f.merges.mergeUserCursorCliConfigForShellAutoApprove()
                                            : f.merges.mergeUserCursorPermissionsJsonForAgentTUI();
        // The answer has to name the file and give the reason, as the user is left to repair it by
        // hand.
        EXPECT_TRUE(text.contains(f.home.file(c.file)) && text.contains(c.text)) << text.toStdString();
        EXPECT_EQ(f.home.read(c.file), c.content);
        EXPECT_EQ(f.home.read(c.file + ".qivlet.bak"), "{\"good\":true}");
    }
}

TEST(CursorPermissionMerges, ABackupThatCannotBeWrittenStopsTheMerge)
{
    MergeFixture f;
    f.home.write(kCli, "{}");
    f.home.write(kPermissions, "{}");
    // A folder at the backup's path makes the copy fail for every user, root included, which
    // taking away write permission would not do.
    QDir().mkpath(f.home.file(kCli + ".qivlet.bak"));
    QDir().mkpath(f.home.file(kPermissions + ".qivlet.bak"));
    const QString cli = f.merges.mergeUserCursorCliConfigForShellAutoApprove();
    EXPECT_TRUE(cli.startsWith("已存在 " + f.home.file(kCli) + " 但无法复制备份到 " + f.home.file(kCli) + ".qivlet.bak：")) << cli.toStdString();
    const QString permissions = f.merges.mergeUserCursorPermissionsJsonForAgentTUI();
    EXPECT_TRUE(permissions.startsWith("已存在 permissions.json 但无法备份到 " + f.home.file(kPermissions) + ".qivlet.bak："))
        << permissions.toStdString();
    // "{}" could have been merged, so the failed backup alone is what holds the write back.
    EXPECT_EQ(f.home.read(kCli), "{}");
    EXPECT_EQ(f.home.read(kPermissions), "{}");
}

TEST(CursorPermissionMerges, StringArrayValueKeepsOnlyTheTexts)
{
    // Other types are skipped, not converted, and the remaining texts keep their order.
    EXPECT_EQ(CursorPermissionMerges::stringArrayValue(QJsonArray{"a", 1, "b", QJsonValue::Null}), QStringList({"a", "b"}));
    // A single text is not wrapped into a list of one; a value that is no array gives an empty
    // list, just like an absent value.
    EXPECT_EQ(CursorPermissionMerges::stringArrayValue(QJsonValue("a")), QStringList());
    EXPECT_EQ(CursorPermissionMerges::stringArrayValue(std::nullopt), QStringList());
}
