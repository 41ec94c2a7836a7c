#include "base/RegularFile.h"
#include "foundation/AtomicFile.h"
#include "support/HostileFiles.h"
#include "support/TempHome.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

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

// What stands where a file of the programs' own is written and is no regular file
// (a FIFO, a link to one) is replaced only when the caller says so, and the file
// written never takes its mode: a FIFO made 0644 would hand the sessions to others.
TEST(AtomicFile, WhatIsNoRegularFileIsReplacedOnlyWhenAskedAndLendsNoMode)
{
    TempHome home;
    const QString path = home.file("current-ide-state.json");
    HostileFiles::make(HostileFiles::Kind::fifo, path);
    EXPECT_FALSE(AtomicFile::write(path, "{}"));
    EXPECT_TRUE(HostileFiles::isFifo(path));

    AtomicFile::Options replace;
    replace.replaceUnreadable = true;
    ASSERT_TRUE(AtomicFile::write(path, "{}", replace));
    EXPECT_EQ(home.read("current-ide-state.json"), "{}");
    EXPECT_EQ(modeOf(path), 0600u);

    // A link to a FIFO: the link gives way, the FIFO stays as it is.
    HostileFiles::make(HostileFiles::Kind::fifo, home.file("elsewhere"));
    ::unlink(QFile::encodeName(path).constData());
    ASSERT_EQ(::symlink("elsewhere", QFile::encodeName(path).constData()), 0);
    ASSERT_TRUE(AtomicFile::write(path, "{\"a\":1}", replace));
    EXPECT_TRUE(HostileFiles::isFifo(home.file("elsewhere")));
    EXPECT_EQ(home.read("current-ide-state.json"), "{\"a\":1}");

    // A file of the programs' own is 0600 whatever the one before was.
    ::chmod(QFile::encodeName(path).constData(), 0644);
    AtomicFile::Options own = replace;
    own.keepMode = false;
    ASSERT_TRUE(AtomicFile::write(path, "{}", own));
    EXPECT_EQ(modeOf(path), 0600u);
}

TEST(AtomicFile, ReadsOnlyARegularFileWithinItsBound)
{
    TempHome home;
    const QString path = home.file("settings.json");
    for (const HostileFiles::Kind kind : HostileFiles::kAll) {
        HostileFiles::make(kind, path, FileBound::toolConfiguration().bytes);
        QString error;
        EXPECT_FALSE(HostileFiles::returnsWithoutWaiting(
            [&] { return AtomicFile::read(path, &error, FileBound::toolConfiguration()); }, {path}))
            << HostileFiles::name(kind);
        EXPECT_EQ(error, QString::fromUtf8(kind == HostileFiles::Kind::tooLarge ? FileBound::toolConfiguration().tooLarge
                                                                                : RegularFile::kNotRegular));
        ::rmdir(QFile::encodeName(path).constData());
    }
}
