#include "foundation/FileLock.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// flock locks belong to an open file, so a second FileLock in the same process meets
// a held lock exactly as another process does.
TEST(FileLock, OneHolderAtATime)
{
    TempHome home;
    const QString path = FileLock::folderLockPath(home.path());
    EXPECT_EQ(path, home.file(".qivlet.lock"));
    {
        const FileLock first(path);
        ASSERT_TRUE(first.held()) << first.error().toStdString();
        // Waited for, but not past its patience: not held, and busy.
        const FileLock second(path, 30ms);
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.busy());
        EXPECT_FALSE(second.error().isEmpty());
    }
    const FileLock again(path, 0ms);
    EXPECT_TRUE(again.held());
    EXPECT_FALSE(again.busy());
}

// A lock file that cannot be used is not held and not busy: nobody holds it, and
// waiting would change nothing.
TEST(FileLock, APathThatCannotBeUsedIsNotBusy)
{
    TempHome home;
    QFile::link(home.file("target"), home.file("linked.lock"));
    QDir().mkpath(home.file("folder.lock"));
    for (const QString& path : {home.file("linked.lock"), home.file("folder.lock"), home.file("no/such/folder/.qivlet.lock")}) {
        SCOPED_TRACE(path.toStdString());
        const FileLock lock(path, 0ms);
        EXPECT_FALSE(lock.held());
        EXPECT_FALSE(lock.busy());
        EXPECT_FALSE(lock.error().isEmpty());
    }
    EXPECT_FALSE(home.exists("target"));
}
