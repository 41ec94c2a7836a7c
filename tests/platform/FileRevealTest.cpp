/*
 * Checks that revealing a path asks the file manager over D-Bus, and that a folder is opened
 * through the URL opener when that cannot be done. The fake file manager and the tested object use
 * separate bus connections in one process, so the tests run events until a call is recorded on
 * either side.
 */
#include "FakeFileManager.h"

#include "platform/FakeUrlOpener.h"
#include "platform/FreedesktopFileReveal.h"

#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileRevealTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the bodies can rely on a
        // connected bus.
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (scripts/test provides a private one)";
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    // Must stay declared before folder, whose initial value is built from it.
    QTemporaryDir dir;
    // Spaces and non-ASCII letters reach the file manager encoded.
    QString folder = dir.filePath(QStringLiteral("my plugins/插件"));
    FakeUrlOpener opener;

    // A bus name of this test program's own.
    static QString service(const char* tag)
    {
        // The process id keeps test programs that run at the same time on one bus from taking each
        // other's name.
        return QStringLiteral("lab.morvu.qivlettest.files.%1.p%2").arg(QLatin1String(tag)).arg(QCoreApplication::applicationPid());
    }
};

TEST_F(FileRevealTest, TheFileManagerShowsTheItemByItsFileUrl)
{
    FakeFileManager manager(service("ok"));
    ASSERT_TRUE(manager.registered);
    FreedesktopFileReveal reveal(QDBusConnection::sessionBus(), service("ok"), opener);

    reveal.reveal(folder);
    ASSERT_TRUE(waitForEvents([&] { return !manager.calls.isEmpty(); }));
    EXPECT_EQ(manager.calls[0].uris, QStringList{QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(manager.calls[0].uris[0].startsWith("file:///")) << qPrintable(manager.calls[0].uris[0]);
    // The space becomes %20, and the two Chinese letters become three UTF-8 bytes each, six
    // escapes in all.
    EXPECT_TRUE(manager.calls[0].uris[0].contains("my%20plugins/%E6%8F%92%E4%BB%B6"));
    EXPECT_EQ(manager.calls[0].startupId, "");
    // One more round of events gives a mistaken fallback the chance to show itself before the
    // opener is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(opener.opened().isEmpty());
}

TEST_F(FileRevealTest, WithoutAFileManagerTheFolderOpensInstead)
{
    // Nobody owns this name, so the call fails on the bus, and that failure is what leads to the
    // opener.
    FreedesktopFileReveal reveal(QDBusConnection::sessionBus(), service("nobody"), opener);
    reveal.reveal(folder);
    ASSERT_TRUE(waitForEvents([&] { return !opener.opened().isEmpty(); }));
    EXPECT_EQ(opener.opened(), QList<QUrl>{QUrl::fromLocalFile(folder)});

    // Of a file, the folder that holds it opens, never the file itself.
    QFile file(folder + "/plugin.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    reveal.reveal(file.fileName());
    ASSERT_TRUE(waitForEvents([&] { return opener.opened().size() == 2; }));
    EXPECT_EQ(opener.opened()[1], QUrl::fromLocalFile(folder));

    // No bus at all.
    FreedesktopFileReveal offline(QDBusConnection(QStringLiteral("never connected")), service("x"), opener);
    // A connection name that was not set up gives a disconnected object, so no call can go out and
    // the opener has to be used here too.
    offline.reveal(folder);
    ASSERT_TRUE(waitForEvents([&] { return opener.opened().size() == 3; }));
}

}  // namespace
