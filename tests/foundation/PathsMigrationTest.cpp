// The one move of our old ~/Library tree to the freedesktop base directories.
#include "foundation/Paths.h"
#include "foundation/PathsMigration.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kLegacySupport = QStringLiteral("Library/Application Support/");

void setModifiedTime(const TempHome& home, const QString& relative, const QDateTime& when)
{
    QFile file(home.file(relative));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

}  // namespace

TEST(PathsMigration, APlainHomeHasNothingToMoveAndGetsNothing)
{
    TempHome home;
    EXPECT_TRUE(PathsMigration::run().isEmpty());
    EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// Each of our files reaches its new place with its bytes, once; the user's own
// entries under ~/Library stay where they are, and so does ~/Library around them.
TEST(PathsMigration, TheOldTreeMovesOnceAndTheUsersFilesStay)
{
    TempHome home;
    const std::pair<QString, QString> ours[] = {
        {kLegacySupport + "QivletConfig/current-ide-state.json", ".local/state/QivletConfig/current-ide-state.json"},
        {kLegacySupport + "QivletConfig/diagnostics/agent.log", ".local/state/QivletConfig/diagnostics/agent.log"},
        {kLegacySupport + "QivletConfig/diagnostics/permission-request.log",
         ".local/state/QivletConfig/diagnostics/permission-request.log"},
        {kLegacySupport + "QivletConfig/plugins/dev.a/plugin.json", ".local/share/QivletConfig/plugins/dev.a/plugin.json"},
        {kLegacySupport + "QivletConfig/plugins/dev.a/bin/.hidden", ".local/share/QivletConfig/plugins/dev.a/bin/.hidden"},
        {kLegacySupport + "QivletConfig/something-else.json", ".local/share/QivletConfig/something-else.json"},
        {kLegacySupport + "QivletStudio/voice-input-store.json", ".local/share/QivletStudio/voice-input-store.json"},
        {kLegacySupport + "NimboKeyboard/typeless_config.json", ".local/share/NimboKeyboard/typeless_config.json"},
    };
    for (const auto& [from, to] : ours)
        home.write(from, from.toUtf8());
    home.write("Library/LaunchAgents/lab.morvu.qivletconfig.agent.plist", "<plist/>");
    home.write("Library/LaunchAgents/org.example.other.plist", "theirs");
    home.write(kLegacySupport + "SomeoneElse/data", "theirs");
    home.write("Library/Books/a.txt", "theirs");

    const QStringList lines = PathsMigration::run();
    for (const auto& [from, to] : ours) {
        EXPECT_EQ(home.read(to), from.toUtf8()) << to.toStdString();
        EXPECT_FALSE(home.exists(from)) << from.toStdString();
    }
    EXPECT_FALSE(home.exists("Library/LaunchAgents/lab.morvu.qivletconfig.agent.plist"));
    for (const char* theirs : {"Library/LaunchAgents/org.example.other.plist", "Library/Application Support/SomeoneElse/data",
                               "Library/Books/a.txt"})
        EXPECT_EQ(home.read(theirs), "theirs") << theirs;
    for (const char* gone : {"Library/Application Support/QivletConfig", "Library/Application Support/QivletStudio",
                             "Library/Application Support/NimboKeyboard"})
        EXPECT_FALSE(home.exists(gone)) << gone;
    // The log says what moved.
    const QString joined = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(joined.contains("moved " + home.file(kLegacySupport + "QivletStudio") + " → " + home.file(".local/share/QivletStudio")))
        << joined.toStdString();
    EXPECT_TRUE(joined.contains("removed " + home.file("Library/LaunchAgents/lab.morvu.qivletconfig.agent.plist")))
        << joined.toStdString();

    // A second start moves nothing.
    EXPECT_TRUE(PathsMigration::run().isEmpty());
    EXPECT_EQ(home.read(".local/state/QivletConfig/diagnostics/agent.log"), (kLegacySupport + "QivletConfig/diagnostics/agent.log").toUtf8());
}

// What the move empties of ours goes, up to ~/Library itself; the places follow the
// XDG variables.
TEST(PathsMigration, EmptiedFoldersGoAndTheXdgPlacesAreUsed)
{
    TempHome home;
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.file("state")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.file("data")));
    home.write(kLegacySupport + "QivletConfig/diagnostics/ble-comm.log", "log");
    home.write(kLegacySupport + "QivletConfig/plugins/dev.b/plugin.json", "{}");
    home.write("Library/LaunchAgents/lab.morvu.qivletconfig.agent.plist", "<plist/>");
    PathsMigration::run();
    EXPECT_EQ(home.read("state/QivletConfig/diagnostics/ble-comm.log"), "log");
    EXPECT_EQ(home.read("data/QivletConfig/plugins/dev.b/plugin.json"), "{}");
    EXPECT_EQ(Paths::diagnosticsDir(), home.file("state/QivletConfig/diagnostics"));
    EXPECT_FALSE(home.exists("Library"));
    EXPECT_FALSE(home.exists(".local"));
}

// A file already at the new place wins unless it is older; a folder merges into the
// one already there. What stays behind keeps its folder.
TEST(PathsMigration, ANewerFileIsNeverOverwritten)
{
    TempHome home;
    const QDateTime earlier = QDateTime::currentDateTime().addDays(-2);
    const QDateTime later = QDateTime::currentDateTime().addDays(-1);
    // The hook command wrote a new log before the move; the old one is older.
    home.write(kLegacySupport + "QivletConfig/diagnostics/permission-request.log", "old");
    setModifiedTime(home, kLegacySupport + "QivletConfig/diagnostics/permission-request.log", earlier);
    home.write(".local/state/QivletConfig/diagnostics/permission-request.log", "new");
    setModifiedTime(home, ".local/state/QivletConfig/diagnostics/permission-request.log", later);
    // A voice store left at its new place by an earlier run is older than the old one.
    home.write(kLegacySupport + "QivletStudio/voice-input-store.json", "newer");
    setModifiedTime(home, kLegacySupport + "QivletStudio/voice-input-store.json", later);
    home.write(".local/share/QivletStudio/voice-input-store.json", "older");
    setModifiedTime(home, ".local/share/QivletStudio/voice-input-store.json", earlier);
    home.write(kLegacySupport + "QivletConfig/diagnostics/agent.log", "moves");

    const QStringList lines = PathsMigration::run();
    EXPECT_EQ(home.read(".local/state/QivletConfig/diagnostics/permission-request.log"), "new");
    EXPECT_EQ(home.read(kLegacySupport + "QivletConfig/diagnostics/permission-request.log"), "old");
    EXPECT_EQ(home.read(".local/share/QivletStudio/voice-input-store.json"), "newer");
    EXPECT_FALSE(home.exists(kLegacySupport + "QivletStudio"));
    EXPECT_EQ(home.read(".local/state/QivletConfig/diagnostics/agent.log"), "moves");
    EXPECT_TRUE(lines.join('\n').contains("kept " + home.file(kLegacySupport + "QivletConfig/diagnostics/permission-request.log")))
        << lines.join('\n').toStdString();

    // The kept file stays kept, the next start moving nothing over it.
    const QStringList again = PathsMigration::run();
    EXPECT_FALSE(again.join('\n').contains("moved")) << again.join('\n').toStdString();
    EXPECT_EQ(home.read(".local/state/QivletConfig/diagnostics/permission-request.log"), "new");
}
