// The AI tools' files are read off the GUI thread, and what stands where one of
// them belongs (a FIFO, a device, a folder, a file too large or too deep to parse)
// is a file its tool cannot read, named with why.
#include "agentmanager/AgentManager.h"
#include "base/RegularFile.h"
#include "foundation/UserDefaults.h"
#include "support/HostileFiles.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The member order matters: `home` is built before `defaults`, which lies in it, and goes after
// it. A manager keeps using `defaults` through a plain pointer, so it must not outlive its
// Reading.
struct Reading {
    TempHome home;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};

    std::unique_ptr<AgentManager> manager()
    {
        AgentManager::Options options;
        options.socketPath = home.file("qivlet.sock");
        options.defaults = defaults.get();
        options.applicationDir = home.file("bin");
        // This folder is never created, so tools installed on the machine cannot affect the
        // result.
        options.searchPath = home.file("no-commands");
        return std::make_unique<AgentManager>(options);
    }
};

// Null when no entry has that id, as before the first reading, when tools() is still empty.
const AiToolStatus* toolOf(const AgentManager& manager, const QString& id)
{
    for (const AiToolStatus& tool : manager.tools())
        if (tool.id == id)
            return &tool;
    return nullptr;
}

// A TOML file whose second line is one table header of 300000 nested keys: "a" and then 299999
// times ".a". At about 600 kB it has to stay below the size bound of toolConfiguration(), or it
// would be refused as too large before its depth counts.
std::string deepHeader()
{
    std::string text = "model = \"o3\"\n[a";
    for (int i = 1; i < 300000; ++i)
        text += ".a";
    return text + "]\n";
}

}  // namespace

TEST(AiToolReading, AToolFileThatCannotBeReadSafelyIsUnreadableAndSaysWhy)
{
    const struct {
        const char* file;
        const char* id;
    } tools[] = {{".codex/config.toml", "codex"}, {".kimi/config.toml", "kimi"}, {".claude/settings.json", "claude"}};
    for (const auto& tool : tools) {
        for (const HostileFiles::Kind kind : HostileFiles::kAll) {
            SCOPED_TRACE(std::string(tool.file) + " " + HostileFiles::name(kind));
            Reading r;
            const QString path = r.home.file(QString::fromLatin1(tool.file));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            // The bound is handed over so that the too-large kind is measured against the same
            // limit as the reading.
            HostileFiles::make(kind, path, FileBound::toolConfiguration().bytes);
            const auto manager = r.manager();
            const bool read = waitForEvents([&] { return manager->toolsRead(); });
            // A reader that opens a FIFO with no writer blocks in open(). Opening it read-write
            // and non-blocking succeeds without a peer and wakes that reader, and the close then
            // gives it end of file, so one failed case does not leave a stuck reading behind.
            if (!read) {
                ADD_FAILURE() << "the reading waited on the file";
                ::close(::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK));
                continue;
            }
            const AiToolStatus* status = toolOf(*manager, QString::fromLatin1(tool.id));
            ASSERT_TRUE(status);
            EXPECT_EQ(status->hooks.state, HookState::unreadable);
            // Only the too-large kind is a regular file; the others are refused for what they are,
            // before their content matters.
            const QString why = QString::fromUtf8(kind == HostileFiles::Kind::tooLarge ? FileBound::toolConfiguration().tooLarge
                                                                                        : RegularFile::kNotRegular);
            EXPECT_TRUE(status->hooks.problem.contains(path + QStringLiteral("（") + why)) << status->hooks.problem.toStdString();
        }
    }

    Reading r;
    r.home.write(QStringLiteral(".codex/config.toml"), QByteArray::fromStdString(deepHeader()));
    const auto manager = r.manager();
    ASSERT_TRUE(waitForEvents([&] { return manager->toolsRead(); }));
    const AiToolStatus* codex = toolOf(*manager, QStringLiteral("codex"));
    ASSERT_TRUE(codex);
    EXPECT_EQ(codex->hooks.state, HookState::unreadable);
    EXPECT_TRUE(codex->hooks.problem.contains(QStringLiteral(" 第 2 行：嵌套太深"))) << codex->hooks.problem.toStdString();
}

// A refresh leaves the reading shown as it is until the new one is there; it comes
// as one change.
TEST(AiToolReading, TheLastReadingStaysUntilTheNewOneIsThere)
{
    Reading r;
    r.home.write(QStringLiteral(".codex/config.toml"), "model = \"o3\"\n");
    const auto manager = r.manager();
    // No event loop has run since the manager was made, so even a finished reading cannot have
    // been published yet.
    EXPECT_FALSE(manager->toolsRead());
    EXPECT_TRUE(manager->tools().isEmpty());
    ASSERT_TRUE(waitForEvents([&] { return manager->toolsRead(); }));
    ASSERT_TRUE(toolOf(*manager, QStringLiteral("codex")));
    EXPECT_EQ(toolOf(*manager, QStringLiteral("codex"))->hooks.state, HookState::none);

    // Set up after the first reading, so that the wait below can only end on a later change.
    QSignalSpy changed(manager.get(), &AgentManager::toolsChanged);
    // The closing quote is missing, which makes the file invalid TOML and turns the state from
    // none to unreadable.
    r.home.write(QStringLiteral(".codex/config.toml"), "model = \"o3\n");
    manager->refresh();
    manager->refresh();  // asked again while it reads: one more reading, no more
    EXPECT_EQ(toolOf(*manager, QStringLiteral("codex"))->hooks.state, HookState::none) << "the last reading, meanwhile";
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_EQ(toolOf(*manager, QStringLiteral("codex"))->hooks.state, HookState::unreadable);
}
