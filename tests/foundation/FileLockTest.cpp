#include "foundation/FileLock.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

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
        const FileLock second(path, FileLock::Wait::Try);
        EXPECT_FALSE(second.held());
        EXPECT_FALSE(second.error().isEmpty());
    }
    const FileLock again(path, FileLock::Wait::Try);
    EXPECT_TRUE(again.held());
}

TEST(FileLock, NeverFollowsALinkAndNeedsItsFolder)
{
    TempHome home;
    QFile::link(home.file("target"), home.file(".qivlet.lock"));
    const FileLock linked(home.file(".qivlet.lock"), FileLock::Wait::Try);
    EXPECT_FALSE(linked.held());
    EXPECT_FALSE(home.exists("target"));

    const FileLock missing(home.file("no/such/folder/.qivlet.lock"), FileLock::Wait::Try);
    EXPECT_FALSE(missing.held());
}
