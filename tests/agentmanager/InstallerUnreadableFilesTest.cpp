#include "agentmanager/AgentManager.h"
#include "agentmanager/ClaudeHookInstaller.h"
#include "agentmanager/CodexHookInstaller.h"
#include "agentmanager/CursorHookInstaller.h"
#include "agentmanager/KimiHookInstaller.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kUnreadableAgent = QStringLiteral("/opt/qivlet/qivletconfig-agent");

struct UnreadableTool {
    const char* name;
    const char* file;
    std::function<QString(const QString&)> install;
    std::function<QString(const QString&)> remove;
};

const UnreadableTool kUnreadableTools[] = {
    {"Claude Code", ".claude/settings.json",
     [](const QString& p) { return ClaudeHookInstaller(kUnreadableAgent, AgentManager::hookEvents(), p).install(); },
     [](const QString& p) { return ClaudeHookInstaller(kUnreadableAgent, AgentManager::hookEvents(), p).removeReport(); }},
    {"Cursor", ".cursor/hooks.json",
     [](const QString& p) { return CursorHookInstaller(kUnreadableAgent, AgentManager::cursorHookEvents(), p).install(); },
     [](const QString& p) { return CursorHookInstaller(kUnreadableAgent, AgentManager::cursorHookEvents(), p).performRemoveUserMessage(true, false); }},
    {"Codex", ".codex/config.toml", [](const QString& p) { return CodexHookInstaller(kUnreadableAgent, p).install(); },
     [](const QString& p) { return CodexHookInstaller(kUnreadableAgent, p).remove(); }},
    {"Kimi CLI", ".kimi/config.toml", [](const QString& p) { return KimiHookInstaller(kUnreadableAgent, p).install(); },
     [](const QString& p) { return KimiHookInstaller(kUnreadableAgent, p).remove(); }},
};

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
    };
    for (const UnreadableTool& tool : kUnreadableTools) {
        const bool toml = QByteArray(tool.file).endsWith(".toml");
        for (const auto& c : cases) {
            if (c.toml != toml)
                continue;
            SCOPED_TRACE(std::string(tool.name) + ": " + c.name);
            TempHome home;
            home.write(tool.file, c.bytes);
            const QString path = home.file(tool.file);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
            for (const auto& action : {tool.install, tool.remove}) {
                const QString text = action(path);
                EXPECT_TRUE(text.contains(path)) << text.toStdString();
                EXPECT_TRUE(text.contains("文件未作任何改动")) << text.toStdString();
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
        ASSERT_TRUE(QDir().mkpath(path));
        for (const auto& action : {tool.install, tool.remove}) {
            const QString text = action(path);
            EXPECT_TRUE(text.contains("无法读取 " + path)) << text.toStdString();
            EXPECT_TRUE(QFileInfo(path).isDir());
        }
        if (::geteuid() == 0)
            continue;  // root reads a file whatever its mode
        QDir(path).removeRecursively();
        home.write(tool.file, "{}\n");
        QFile::setPermissions(path, QFile::WriteOwner);
        EXPECT_TRUE(tool.install(path).contains("无法读取 " + path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(home.read(tool.file), "{}\n");
    }
}
