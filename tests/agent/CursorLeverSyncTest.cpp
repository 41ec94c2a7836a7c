/*
 * Exercises the two syncs that loosen Cursor's cli-config.json and permissions.json and later give
 * them back, by calling them directly in a temporary home. A relax first secures what was there,
 * as a byte copy beside the file or as a marker if there was no file, and only then writes the
 * loosened version. A restore follows that copy or marker back to the earlier state and clears it.
 * The tests take this cycle through missing, ordinary, malformed and uncopyable files and through
 * a failed restore. The diagnostic records are read from the same files.
 */
#include "CursorTestFiles.h"
#include "HookQt.h"
#include "hook/CursorCliLeverSync.h"
#include "hook/CursorPermissionsJsonLeverSync.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The end of the hook's time, as the handler gives it.
ExclusiveLock::Clock::time_point lockBy() { return ExclusiveLock::Clock::now() + std::chrono::seconds(5); }

// Invalid or non-object text gives an empty object, so the lookups that follow fail their
// expectations instead of crashing.
QJsonObject leverObject(const QByteArray& bytes) { return QJsonDocument::fromJson(bytes).object(); }

// An element that is not a string becomes an empty string. A number left in a list therefore still
// shows up in the comparison.
QStringList strings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& v : value.toArray())
        list << v.toString();
    return list;
}

// GoogleTest allows one stderr capture at a time, so calls must not be nested.
std::string captured(const std::function<void()>& run)
{
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
}

}  // namespace

// The marker records that there was nothing to copy, which tells the restore to delete the file.
// The expected text spells the empty deny list over two lines, and replace() folds it into the
// "[]" that is really written.
TEST(CursorLeverSync, CliConfigWithoutAFileIsCreatedUnderAMarkerAndRemovedOnRestore)
{
    TempHome home;
    // A relax that works prints nothing.
    EXPECT_EQ(captured([] { CursorCliLeverSync::applyRelaxed(lockBy()); }), "");
    EXPECT_TRUE(home.exists(CursorTestFiles::cliMarker));
    EXPECT_FALSE(home.exists(CursorTestFiles::cliSnapshot));
    // Pretty-printed, keys sorted.
    EXPECT_EQ(home.read(CursorTestFiles::cli), QByteArray(R"j({
  "approvalMode": "auto",
  "permissions": {
    "allow": [
      "Shell(*)",
      "Shell(cd)",
      "Shell(swift)",
      "Shell(bash)",
      "Shell(zsh)",
      "Shell(sh)",
      "Read(**/*)",
      "Write(**/*)",
      "WebFetch(*)",
      "Mcp(*:*)"
    ],
    "deny": [
    ]
  },
  "version": 1
}
)j").replace("[\n    ]", "[]"));

    CursorCliLeverSync::restoreIfNeeded(lockBy());
    EXPECT_FALSE(home.exists(CursorTestFiles::cli));
    EXPECT_FALSE(home.exists(CursorTestFiles::cliMarker));
}

// A merge keeps the user's own keys and rules, and the restore returns the original bytes and file
// mode, not an equivalent document.
TEST(CursorLeverSync, CliConfigOfTheUserIsMergedAndComesBackByteForByte)
{
    TempHome home;
    // The uneven spacing and unsorted keys would not survive a rewrite, so equality after the
    // restore proves a byte copy. The 7 in the allow list is there to be dropped by the merge.
    const QByteArray original =
        R"j({"version":2, "approvalMode":"ask", "permissions":{"allow":["Shell(git)",7,"Shell(cd)"],"deny":["Shell(rm)"]},"x":{"y":1}})j";
    home.write(CursorTestFiles::cli, original);
    // Set explicitly so that the mode checked after the restore does not depend on the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(home.file(CursorTestFiles::cli)).constData(), 0644), 0);

    // A snapshot taken in the second round would hold the already relaxed file and lose the user's
    // original.
    for (int round = 0; round < 2; ++round) {  // the second relax takes no new snapshot
        CursorCliLeverSync::applyRelaxed(lockBy());
        EXPECT_EQ(home.read(CursorTestFiles::cliSnapshot), original);
        const QJsonObject root = leverObject(home.read(CursorTestFiles::cli));
        EXPECT_EQ(root.value(QLatin1String("version")).toInt(), 2);
        EXPECT_EQ(root.value(QLatin1String("approvalMode")).toString(), QStringLiteral("auto"));
        EXPECT_EQ(root.value(QLatin1String("x")).toObject(), (QJsonObject{{QStringLiteral("y"), 1}}));
        const QJsonObject permissions = root.value(QLatin1String("permissions")).toObject();
        // The user's strings come first in their own order, followed by the relaxed rules not yet
        // present. Two of the user's plus ten relaxed ones, less the shared Shell(cd), make
        // eleven.
        QStringList expected{QStringLiteral("Shell(git)"), QStringLiteral("Shell(cd)")};
        for (const QString& rule : HookQt::list(CursorCliLeverSync::relaxedAllow()))
            if (!expected.contains(rule))
                expected << rule;
        EXPECT_EQ(strings(permissions.value(QLatin1String("allow"))), expected);
        // Relaxing leaves the user's deny rules in force.
        EXPECT_EQ(strings(permissions.value(QLatin1String("deny"))), QStringList{QStringLiteral("Shell(rm)")});
    }

    // One restore is enough after two relaxes; they are not counted.
    CursorCliLeverSync::restoreIfNeeded(lockBy());
    EXPECT_EQ(home.read(CursorTestFiles::cli), original);
    EXPECT_FALSE(home.exists(CursorTestFiles::cliSnapshot));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(home.file(CursorTestFiles::cli)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    home.write(CursorTestFiles::cli, "user edit");
    CursorCliLeverSync::restoreIfNeeded(lockBy());  // nothing pending: nothing touched
    EXPECT_EQ(home.read(CursorTestFiles::cli), "user edit");
}

// A "permissions" that is not an object, text that is not JSON and a top-level array are all
// relaxed as if nothing usable had been there. The snapshot is a copy of the bytes and needs no
// parsing, so even invalid text comes back unchanged.
TEST(CursorLeverSync, OddShapesAreReplacedAndAnInvalidFileReturnsOnRestore)
{
    const struct {
        QByteArray original;
        QJsonValue permissions;  // the relaxed "permissions"
    } cases[] = {
        {R"({"permissions":"all"})", QJsonObject{{QStringLiteral("allow"), QJsonArray::fromStringList(HookQt::list(CursorCliLeverSync::relaxedAllow()))},
                                                  {QStringLiteral("deny"), QJsonArray()}}},
        {"{not json", QJsonObject{{QStringLiteral("allow"), QJsonArray::fromStringList(HookQt::list(CursorCliLeverSync::relaxedAllow()))},
                                  {QStringLiteral("deny"), QJsonArray()}}},
        {"[1,2]", QJsonObject{{QStringLiteral("allow"), QJsonArray::fromStringList(HookQt::list(CursorCliLeverSync::relaxedAllow()))},
                              {QStringLiteral("deny"), QJsonArray()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.original.toStdString());
        // A fresh home for each row; a snapshot left from the row before would otherwise count as
        // the original.
        TempHome home;
        home.write(CursorTestFiles::cli, c.original);
        CursorCliLeverSync::applyRelaxed(lockBy());
        EXPECT_EQ(home.read(CursorTestFiles::cliSnapshot), c.original);
        EXPECT_EQ(leverObject(home.read(CursorTestFiles::cli)).value(QLatin1String("permissions")), c.permissions);
        CursorCliLeverSync::restoreIfNeeded(lockBy());
        EXPECT_EQ(home.read(CursorTestFiles::cli), c.original);
    }
}

TEST(CursorLeverSync, AFileThatCannotBeCopiedIsLeftAloneWithAnExplanation)
{
    TempHome home;
    // A folder fails to read as a file even for root, whereas taking away a file's read permission
    // would not stop root.
    QDir().mkpath(home.file(CursorTestFiles::cli));  // exists, cannot be read as a file
    const std::string error = captured([] { CursorCliLeverSync::applyRelaxed(lockBy()); });
    // rfind with position 0 tests for a prefix. The system's own error text follows it and is not
    // compared.
    EXPECT_EQ(error.rfind("CursorCliLeverSync: 无法备份原 cli-config: ", 0), 0u) << error;
    EXPECT_NE(error.find("CursorCliLeverSync: 未放宽 " + home.file(CursorTestFiles::cli).toStdString()), std::string::npos) << error;
    // No marker may be left either: it would say that the user had no file, and a later restore
    // would act on that.
    EXPECT_FALSE(home.exists(CursorTestFiles::cliSnapshot));
    EXPECT_FALSE(home.exists(CursorTestFiles::cliMarker));
    EXPECT_TRUE(QFileInfo(home.file(CursorTestFiles::cli)).isDir());
}

TEST(CursorLeverSync, AFailedRestoreKeepsTheSnapshotForTheNextOne)
{
    TempHome home;
    home.write(CursorTestFiles::permissions, R"({"terminalAllowlist":["git"]})");
    CursorPermissionsJsonLeverSync::applyRelaxed(lockBy());
    // Puts a folder with content where the file was, so that moving the snapshot back must fail.
    QFile::remove(home.file(CursorTestFiles::permissions));
    home.write(CursorTestFiles::permissions + QStringLiteral("/blocker"), "x");  // a non-empty folder cannot be renamed over
    const std::string error = captured([] { CursorPermissionsJsonLeverSync::restoreIfNeeded(lockBy()); });
    EXPECT_EQ(error.rfind("CursorPermissionsJsonLeverSync: 无法从快照恢复 permissions.json: ", 0), 0u) << error;
    // By now the snapshot is the only copy of the user's file, so a failed restore has to leave it
    // in place.
    EXPECT_TRUE(home.exists(CursorTestFiles::permissionsSnapshot));

    // With the obstacle gone, the same call succeeds and uses up the snapshot.
    QDir(home.file(CursorTestFiles::permissions)).removeRecursively();
    CursorPermissionsJsonLeverSync::restoreIfNeeded(lockBy());
    EXPECT_EQ(home.read(CursorTestFiles::permissions), R"({"terminalAllowlist":["git"]})");
    EXPECT_FALSE(home.exists(CursorTestFiles::permissionsSnapshot));
}

// Three separate homes: no file, a file with a list, and a file whose list has the wrong type.
TEST(CursorLeverSync, PermissionsFileGainsTheTerminalPrefixes)
{
    {
        TempHome home;
        CursorPermissionsJsonLeverSync::applyRelaxed(lockBy());
        EXPECT_TRUE(home.exists(CursorTestFiles::permissionsMarker));
        const QJsonObject root = leverObject(home.read(CursorTestFiles::permissions));
        EXPECT_EQ(root.keys(), QStringList{QStringLiteral("terminalAllowlist")});
        EXPECT_EQ(strings(root.value(QLatin1String("terminalAllowlist"))), HookQt::list(CursorPermissionsJsonLeverSync::relaxedTerminalPrefixes()));
        CursorPermissionsJsonLeverSync::restoreIfNeeded(lockBy());
        EXPECT_FALSE(home.exists(CursorTestFiles::permissions));
        EXPECT_FALSE(home.exists(CursorTestFiles::permissionsMarker));
    }
    {
        TempHome home;
        home.write(CursorTestFiles::permissions, R"({"terminalAllowlist":["git","cd:*"],"mcpAllowlist":[]})");
        // Taken before the relax, so it describes the user's own file. The entry "cd:*" counts as
        // the cd prefix, and an empty mcpAllowlist still counts as defined.
        const QJsonObject before = HookQt::object(CursorPermissionsJsonLeverSync::diagnosticSnapshotForLog());
        EXPECT_EQ(before.value(QLatin1String("terminalAllowlistCount")).toInt(), 2);
        EXPECT_TRUE(before.value(QLatin1String("terminalAllowlistHasPrefix_cd")).toBool());
        EXPECT_FALSE(before.value(QLatin1String("terminalAllowlistHasPrefix_swift")).toBool());
        EXPECT_TRUE(before.value(QLatin1String("mcpAllowlistDefined")).toBool());

        CursorPermissionsJsonLeverSync::applyRelaxed(lockBy());
        const QJsonObject root = leverObject(home.read(CursorTestFiles::permissions));
        QStringList expected{QStringLiteral("git"), QStringLiteral("cd:*")};
        for (const QString& prefix : HookQt::list(CursorPermissionsJsonLeverSync::relaxedTerminalPrefixes()))
            if (!expected.contains(prefix))
                expected << prefix;
        // The rest of the expectation is computed from the prefix list itself, so this fixed
        // number is what notices a change in that list.
        EXPECT_EQ(expected.size(), 23);
        EXPECT_EQ(strings(root.value(QLatin1String("terminalAllowlist"))), expected);
        EXPECT_EQ(root.value(QLatin1String("mcpAllowlist")), QJsonArray());
        // Unlike the CLI configuration, this file is not given a version.
        EXPECT_FALSE(root.contains(QLatin1String("version")));
    }
    {
        TempHome home;
        // A plain string is not turned into a list entry; the relaxed prefixes replace it.
        home.write(CursorTestFiles::permissions, R"({"terminalAllowlist":"git"})");
        CursorPermissionsJsonLeverSync::applyRelaxed(lockBy());
        EXPECT_EQ(strings(leverObject(home.read(CursorTestFiles::permissions)).value(QLatin1String("terminalAllowlist"))),
                  HookQt::list(CursorPermissionsJsonLeverSync::relaxedTerminalPrefixes()));
    }
}

// The records keep "absent" apart from "empty". With no file there are only the path and three
// false flags, and further keys appear once there is content to describe.
TEST(CursorLeverSync, DiagnosticRecordsDescribeOnlyWhatIsThere)
{
    TempHome home;
    const QString path = home.file(CursorTestFiles::cli);
    EXPECT_EQ(HookQt::object(CursorCliLeverSync::diagnosticSnapshotForLog()),
              (QJsonObject{{QStringLiteral("userCliConfigPath"), path},
                           {QStringLiteral("userCliConfigExists"), false},
                           {QStringLiteral("lever0SnapshotBakExists"), false},
                           {QStringLiteral("hadNoPriorCliMarkerExists"), false}}));

    // The file exists but holds nothing except a sandbox text, whose preview is cut from 500 to
    // 400 characters.
    home.write(CursorTestFiles::cli, R"({"sandbox":")" + QByteArray(500, 's') + R"("})");
    QJsonObject record = HookQt::object(CursorCliLeverSync::diagnosticSnapshotForLog());
    // Looking up a missing key gives an undefined value, which differs from null. These checks
    // therefore also prove that both keys are written.
    EXPECT_EQ(record.value(QLatin1String("cliConfigVersion")), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(record.value(QLatin1String("approvalMode")), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(record.value(QLatin1String("cliConfigSandboxPreview")).toString(), QString(400, QLatin1Char('s')));
    // Without "permissions" the count is left out instead of being reported as 0.
    EXPECT_FALSE(record.contains(QLatin1String("permissionsAllowCount")));

    CursorCliLeverSync::applyRelaxed(lockBy());
    record = HookQt::object(CursorCliLeverSync::diagnosticSnapshotForLog());
    EXPECT_TRUE(record.value(QLatin1String("lever0SnapshotBakExists")).toBool());
    // The file had no rules of its own, so the ten are exactly the relaxed ones.
    EXPECT_EQ(record.value(QLatin1String("permissionsAllowCount")).toInt(), 10);
    EXPECT_EQ(record.value(QLatin1String("permissionsDenyCount")).toInt(), 0);
    EXPECT_TRUE(record.value(QLatin1String("permissionsHasShellStar")).toBool());
    EXPECT_TRUE(record.value(QLatin1String("permissionsAllowHasReadStar")).toBool());
    EXPECT_TRUE(record.value(QLatin1String("permissionsAllowHasWriteStar")).toBool());
}
