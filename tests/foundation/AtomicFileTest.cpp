#include "foundation/AtomicFile.h"
#include "support/TempHome.h"

#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {
mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}
}  // namespace

TEST(AtomicFile, NewFilesGetTheRequestedModeAndExistingOnesKeepTheirs)
{
    TempHome home;
    const QString privateFile = home.file("a/b/private.json");
    ASSERT_TRUE(AtomicFile::write(privateFile, "1"));
    EXPECT_EQ(modeOf(privateFile), 0600u);

    const QString publicFile = home.file("public.txt");
    ASSERT_TRUE(AtomicFile::write(publicFile, "1", {AtomicFile::NewFileMode::Public}));
    EXPECT_EQ(modeOf(publicFile), 0644u);

    ::chmod(QFile::encodeName(publicFile).constData(), 0640);
    ASSERT_TRUE(AtomicFile::write(publicFile, "two"));
    EXPECT_EQ(modeOf(publicFile), 0640u);
    EXPECT_EQ(home.read("public.txt"), "two");
}

TEST(AtomicFile, UnreadableFileIsLeftUnlessTheCallerSaysSo)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempHome home;
    const QString path = home.file("locked.toml");
    home.write("locked.toml", "secret = 1\n");
    ::chmod(QFile::encodeName(path).constData(), 0200);
    EXPECT_FALSE(AtomicFile::write(path, "x"));
    EXPECT_TRUE(AtomicFile::write(path, "x", {AtomicFile::NewFileMode::Private, true, true}));
}
