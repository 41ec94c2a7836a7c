/*
 * Puts the installers for Claude Code, Cursor, Codex and Kimi CLI, along with the Cursor merges
 * and the Codex manual lever, in front of files they must not change. One table gives every tool
 * an install and a removal that take a path, so the first two tests can run the same checks on all
 * four. The third test uses its own table of actions, because there the file is readable and only
 * the folder's lock is in the way. In each test the answer must name the path and the file must
 * stay what it was.
 */
#include "agentmanager/AgentManager.h"
#include "agentmanager/ClaudeHookInstaller.h"
#include "agentmanager/CodexHookInstaller.h"
#include "agentmanager/CursorHookInstaller.h"
#include "agentmanager/CursorPermissionMerges.h"
#include "agentmanager/KimiHookInstaller.h"
#include "agentmanager/ManualLeverSettings.h"
#include "foundation/FileLock.h"
#include "support/HostileFiles.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kUnreadableAgent = QStringLiteral("/opt/qivlet/qivletconfig-agent");

// Both functions take the path and build a new installer for each call, so nothing read during an
// install can help the removal that follows. The extension in file also decides which broken texts
// apply to the tool.
struct UnreadableTool {
    const char* name;
    const char* file;
    std::function<QString(const QString&)> install;
    std::function<QString(const QString&)> remove;
};

const UnreadableTool kUnreadableTools[] = {
    {"Claude Code", ".claude/settings.json",
     [](const QString& p) { return ClaudeHookInstaller(kUnreadableAgent, ClaudeHookInstaller::events(), p).install(); },
     [](const QString& p) { return ClaudeHookInstaller(kUnreadableAgent, ClaudeHookInstaller::events(), p).remove(); }},
    {"Cursor", ".cursor/hooks.json",
     [](const QString& p) { return CursorHookInstaller(kUnreadableAgent, CursorHookInstaller::events(), p).install(); },
     [](const QString& p) { return CursorHookInstaller(kUnreadableAgent, CursorHookInstaller::events(), p).performRemoveUserMessage(true, false); }},
    {"Codex", ".codex/config.toml", [](const QString& p) { return CodexHookInstaller(kUnreadableAgent, p).install(); },
     [](const QString& p) { return CodexHookInstaller(kUnreadableAgent, p).remove(); }},
    {"Kimi CLI", ".kimi/config.toml", [](const QString& p) { return KimiHookInstaller(kUnreadableAgent, p).install(); },
     [](const QString& p) { return KimiHookInstaller(kUnreadableAgent, p).remove(); }},
};

// Gives 0 when stat fails, so a file that has vanished cannot pass for one with the expected mode.
// The mask drops the file type and keeps the permission and special bits.
unsigned modeOfFile(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

}  // namespace

// A tool's own file that the tool could not read is never written into, by an install
// or a removal: its bytes and mode stay, and the sentence names the file, the line
// where reading stopped, and that nothing was changed.
TEST(InstallerUnreadableFiles, AreLeftByteForByteAndNamed)
{
    // The line is where the parser gives up, which may be before the end: the cut short TOML has
    // three lines but is reported at 2, where its string opens, and the repeated [tui] is reported
    // at 5, its second appearance. Only JSON has an empty case, since an empty TOML file is valid.
    // The last case is one table name of 300001 parts, which has to be refused with an ordinary
    // message rather than exhaust the stack.
    const struct {
        const char* name;
        bool toml;
        QByteArray bytes;
        int line;  // 0: no line to name
    } cases[] = {
        {"not parsed", false, "{\n  \"model\": \"x\",,\n}\n", 2},
        {"cut short", false, "{\n  \"hooks\": {\n    \"Stop\": [", 3},
        {"wrong type", false, "[\"hooks\"]\n", 0},
        {"empty", false, "", 1},
        {"not parsed", true, "model = \"o3\"\n\n[tui]\nx = 1\n[tui]\n", 5},
        {"cut short", true, "model = \"o3\"\nprompt = \"\"\"\nhalf", 2},
        {"an unclosed string", true, "model = \"o3\n", 1},
        {"a key twice", true, "model = 1\nmodel = 2\n", 2},
        {"too deep to parse", true, "model = 1\n" + QByteArray("[a") + QByteArray(300000, '.').replace(".", ".a") + "]\n", 2},
    };
    for (const UnreadableTool& tool : kUnreadableTools) {
        const bool toml = QByteArray(tool.file).endsWith(".toml");
        for (const auto& c : cases) {
            // A JSON text would say nothing useful about a TOML tool, so each tool gets only the
            // cases of its own format.
            if (c.toml != toml)
                continue;
            SCOPED_TRACE(std::string(tool.name) + ": " + c.name);
            TempHome home;
            home.write(tool.file, c.bytes);
            const QString path = home.file(tool.file);
            // Mode 0640 is unlike the 0644 of a newly made file, so even a rewrite with identical
            // bytes could be noticed by its mode.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
            // Both actions run on the same file without resetting it, so the removal also depends
            // on the install having left it alone.
            for (const auto& action : {tool.install, tool.remove}) {
                const QString text = action(path);
                EXPECT_TRUE(text.contains(path)) << text.toStdString();
                EXPECT_TRUE(text.contains("文件未作任何改动")) << text.toStdString();
                // The wrong type case parses without trouble, so there is no line to look for in
                // its answer.
                if (c.line > 0) {
                    EXPECT_TRUE(text.contains(QStringLiteral(" 第 %1 行：").arg(c.line))) << text.toStdString();
                }
                EXPECT_EQ(home.read(tool.file), c.bytes);
                EXPECT_EQ(modeOfFile(path), 0640u);
            }
        }
    }
}

// One that cannot be read at all (a folder where the file should be; a file without
// read access, where the tests run as a user access applies to) is left as it is too.
TEST(InstallerUnreadableFiles, UnreadableOnesAreLeftAsTheyAre)
{
    for (const UnreadableTool& tool : kUnreadableTools) {
        SCOPED_TRACE(tool.name);
        TempHome home;
        const QString path = home.file(tool.file);
        // Creates the file's own path as a folder, not just the folder above it.
        ASSERT_TRUE(QDir().mkpath(path));
        for (const auto& action : {tool.install, tool.remove}) {
            const QString text = action(path);
            EXPECT_TRUE(text.contains("无法读取 " + path)) << text.toStdString();
            // The folder must not have been cleared away to make room for a new file.
            EXPECT_TRUE(QFileInfo(path).isDir());
        }
        // The path has to be free before the other kinds can be made in its place.
        QDir(path).removeRecursively();
        // Nor is anything else that is no regular file, or a file past what a
        // configuration may be: the reading never waits on it, nothing is written.
        for (const HostileFiles::Kind kind : HostileFiles::kAll) {
            HostileFiles::make(kind, path, FileBound::toolConfiguration().bytes);
            const QFileInfo before(path);
            for (const auto& action : {tool.install, tool.remove}) {
                // Opening a FIFO for reading normally blocks until a writer appears, so the call
                // runs under a helper that checks it comes back.
                const QString text = HostileFiles::returnsWithoutWaiting([&] { return action(path); }, {path});
                EXPECT_TRUE(text.contains("无法读取 " + path)) << HostileFiles::name(kind) << ": " << text.toStdString();
            }
            const QFileInfo after(path);
            // Checked in both directions: the FIFO is still one, and no other kind has turned into
            // one.
            EXPECT_EQ(HostileFiles::isFifo(path), kind == HostileFiles::Kind::fifo) << HostileFiles::name(kind);
            EXPECT_EQ(after.isSymLink(), before.isSymLink()) << HostileFiles::name(kind);
            EXPECT_EQ(after.size(), before.size()) << HostileFiles::name(kind);
            // Frees the path for the next kind: the first call clears a folder, the second a file,
            // FIFO or link.
            QDir(path).removeRecursively();
            QFile::remove(path);
        }
        // Leaves out the rest of this tool's round, so checks that do hold for root belong above
        // this line.
        if (::geteuid() == 0)
            continue;  // root reads a file whatever its mode
        home.write(tool.file, "{}\n");
        // Writable but not readable: an installer that took a failed read for an empty file could
        // still write here. The content does not matter, as it is never parsed, so the same "{}"
        // serves the TOML tools.
        QFile::setPermissions(path, QFile::WriteOwner);
        EXPECT_TRUE(tool.install(path).contains("无法读取 " + path));
        // Read access is given back so that the test itself can compare the content.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(home.read(tool.file), "{}\n");
    }
}

// Another program holds the lock of a tool's folder (a hook stopped halfway, say) or the
// lock cannot be used (a folder or a FIFO where the lock file goes): an install or a removal does
// not wait for it for long and never goes ahead without it; the file stays as it is and
// the sentence says why.
TEST(InstallerUnreadableFiles, AFolderWhoseLockIsNotHadIsLeftAsItIs)
{
    // Valid JSON with no hook in it, so the lock is the only reason to refuse. The uneven
    // indentation would not survive a rewrite. A removal finds nothing to do here and must still
    // report the lock.
    const QByteArray cursorHooks = "{\n    \"hooks\": {\n    },\n    \"version\": 1\n}\n";
    // run gets the whole home instead of one path because the Cursor merges are constructed with
    // two.
    struct Action {
        const char* name;
        const char* file;
        QByteArray bytes;
        std::function<QString(const TempHome&)> run;
    };
    const Action actions[] = {
        {"Cursor install", ".cursor/hooks.json", cursorHooks,
         [](const TempHome& h) { return CursorHookInstaller(kUnreadableAgent, CursorHookInstaller::events(), h.file(".cursor/hooks.json")).install(); }},
        {"Cursor removal", ".cursor/hooks.json", cursorHooks,
         [](const TempHome& h) {
             return CursorHookInstaller(kUnreadableAgent, CursorHookInstaller::events(), h.file(".cursor/hooks.json"))
                 .performRemoveUserMessage(true, false);
         }},
        {"Cursor shell merge", ".cursor/cli-config.json", "{}\n",
         [](const TempHome& h) {
             return CursorPermissionMerges(h.file(".cursor/cli-config.json"), h.file(".cursor/permissions.json"))
                 .mergeUserCursorCliConfigForShellAutoApprove();
         }},
        {"Cursor terminal merge", ".cursor/permissions.json", "{}\n",
         [](const TempHome& h) {
             return CursorPermissionMerges(h.file(".cursor/cli-config.json"), h.file(".cursor/permissions.json"))
                 .mergeUserCursorPermissionsJsonForAgentTUI();
         }},
        {"Codex install", ".codex/config.toml", "model = \"o3\"\n",
         [](const TempHome& h) { return CodexHookInstaller(kUnreadableAgent, h.file(".codex/config.toml")).install(); }},
        {"Kimi removal", ".kimi/config.toml", "[[hooks]]\n",
         [](const TempHome& h) { return KimiHookInstaller(kUnreadableAgent, h.file(".kimi/config.toml")).remove(); }},
        {"Codex manual lever", ".codex/config.toml", "approval_policy = \"never\"\n",
         [](const TempHome& h) { return ManualLeverSettings::applyToCodex(h.file(".codex/config.toml")); }},
    };
    for (const char* const lock : {"held elsewhere", "a folder", "a FIFO"}) {
        // Compared through string_view, since comparing the char pointers would compare addresses
        // and not texts.
        const bool busy = std::string_view(lock) == "held elsewhere";
        for (const Action& action : actions) {
            SCOPED_TRACE(std::string(action.name) + ", the lock " + lock);
            TempHome home;
            home.write(action.file, action.bytes);
            // The lock belongs to the folder, not to the file: hooks.json, cli-config.json and
            // permissions.json in .cursor all lead to the same lock path.
            const QString lockPath = FileLock::folderLockPath(QFileInfo(home.file(action.file)).absolutePath());
            // Lives outside the branch so that the lock is still held while the action runs. Being
            // declared after home, it is released before home is destroyed.
            std::optional<FileLock> held;
            if (busy) {
                held.emplace(lockPath);
                // Stops the test if the lock was not obtained, as the action would then meet no
                // obstacle.
                ASSERT_TRUE(held->held());
            } else {
                HostileFiles::make(std::string_view(lock) == "a folder" ? HostileFiles::Kind::folder : HostileFiles::Kind::fifo,
                                   lockPath);
            }
            const QString text = action.run(home);
            EXPECT_TRUE(text.contains(home.file(action.file))) << text.toStdString();
            EXPECT_TRUE(text.contains("文件未修改")) << text.toStdString();
            // The two answers must differ: a busy lock can be tried again later, while a folder or
            // FIFO in its place has to be cleared away first.
            EXPECT_TRUE(text.contains(busy ? "另一个程序正在修改" : "无法给")) << text.toStdString();
            // The bytes are checked as well as the answer, so a write followed by a refusal would
            // not pass.
            EXPECT_EQ(home.read(action.file), action.bytes);
        }
    }
}
