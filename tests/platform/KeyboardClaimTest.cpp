#include "platform/KeyboardClaim.h"

#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// Two copies of the application on two displays: one holds the keyboard claim, the
// other reads which display holds it, and takes it once the first has let go (as the
// system does when a copy ends, however it ends).
TEST(KeyboardClaim, OneCopyHoldsItAndTheOtherSaysWhich)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("lab.morvu.qivletconfig.keyboard"));
    KeyboardClaim first(path);
    KeyboardClaim second(path);
    EXPECT_FALSE(second.otherHolder()) << "nobody holds it yet";

    ASSERT_TRUE(first.take(QStringLiteral(":252")));
    EXPECT_TRUE(first.take(QStringLiteral(":252"))) << "held already";
    EXPECT_FALSE(second.take(QStringLiteral(":254")));
    EXPECT_FALSE(second.isHeld());
    const std::optional<KeyboardClaim::Holder> holder = second.otherHolder();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->display, QStringLiteral(":252"));
    EXPECT_EQ(holder->pid, qint64(::getpid()));
    EXPECT_FALSE(first.otherHolder()) << "its own claim is nobody else's";
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // What a daemon that starts reads: the copy uses the keyboard, or not.
    EXPECT_FALSE(KeyboardClaim::studioUsesKeyboard(path));
    first.setInUse(true);
    EXPECT_TRUE(KeyboardClaim::studioUsesKeyboard(path));
    EXPECT_EQ(second.otherHolder()->display, QStringLiteral(":252"));

    first.release();
    EXPECT_FALSE(KeyboardClaim::studioUsesKeyboard(path)) << "a claim nobody holds is used by nobody";
    EXPECT_FALSE(second.otherHolder());
    ASSERT_TRUE(second.take(QStringLiteral(":254")));
    EXPECT_EQ(first.otherHolder()->display, QStringLiteral(":254"));
}

// A link at the claim's path is not followed, and decides nothing between our copies.
TEST(KeyboardClaim, ALinkAtItsPathIsNotUsed)
{
    TempHome home;
    const QString target = home.file(QStringLiteral("elsewhere"));
    const QString path = home.file(QStringLiteral("claim"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
    KeyboardClaim claim(path);
    EXPECT_TRUE(claim.take(QStringLiteral(":1")));
    EXPECT_FALSE(claim.isHeld());
    EXPECT_FALSE(QFile::exists(target));
}
