#include "FakeFileManager.h"

#include "platform/FakeUrlOpener.h"
#include "platform/FreedesktopFileReveal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// D-Bus answers need real round trips.
bool waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10s);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

QString uniqueService(const char* tag)
{
    return QStringLiteral("lab.morvu.qivlettest.files.%1.p%2").arg(QLatin1String(tag)).arg(QCoreApplication::applicationPid());
}

class FileRevealTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (scripts/test provides a private one)";
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    QTemporaryDir dir;
    // Spaces and non-ASCII letters reach the file manager encoded.
    QString folder = dir.filePath(QStringLiteral("my plugins/插件"));
    FakeUrlOpener opener;
};

TEST_F(FileRevealTest, TheFileManagerShowsTheItemByItsFileUrl)
{
    const QString service = uniqueService("ok");
    FakeFileManager manager(service);
    ASSERT_TRUE(manager.registered);
    FreedesktopFileReveal reveal(QDBusConnection::sessionBus(), service, opener);

    reveal.reveal(folder);
    ASSERT_TRUE(waitFor([&] { return !manager.calls.isEmpty(); }));
    EXPECT_EQ(manager.calls[0].uris, QStringList{QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(manager.calls[0].uris[0].startsWith("file:///")) << qPrintable(manager.calls[0].uris[0]);
    EXPECT_TRUE(manager.calls[0].uris[0].contains("my%20plugins/%E6%8F%92%E4%BB%B6"));
    EXPECT_EQ(manager.calls[0].startupId, "");
    QCoreApplication::processEvents();
    EXPECT_TRUE(opener.opened().isEmpty());
}

TEST_F(FileRevealTest, WithoutAFileManagerTheFolderOpensInstead)
{
    FreedesktopFileReveal reveal(QDBusConnection::sessionBus(), uniqueService("nobody"), opener);
    reveal.reveal(folder);
    ASSERT_TRUE(waitFor([&] { return !opener.opened().isEmpty(); }));
    EXPECT_EQ(opener.opened(), QList<QUrl>{QUrl::fromLocalFile(folder)});

    // Of a file, the folder that holds it opens, never the file itself.
    QFile file(folder + "/plugin.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    reveal.reveal(file.fileName());
    ASSERT_TRUE(waitFor([&] { return opener.opened().size() == 2; }));
    EXPECT_EQ(opener.opened()[1], QUrl::fromLocalFile(folder));

    // No bus at all.
    FreedesktopFileReveal offline(QDBusConnection(QStringLiteral("never connected")), uniqueService("x"), opener);
    offline.reveal(folder);
    ASSERT_TRUE(waitFor([&] { return opener.opened().size() == 3; }));
}

}  // namespace
