#include "app/FileDialogStartFolder.h"

#include "support/TempHome.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

// The panels open in the home, then where the last pick was, and never in the
// program's working folder.
TEST(FileDialogStartFolder, OpensInTheHomeThenBesideTheLastPick)
{
    TempHome home;
    QDir(home.path()).mkpath("gifs/cats");
    home.write("gifs/cats/one.gif", "GIF89a");
    const auto url = [&](const QString& relative) { return QUrl::fromLocalFile(home.file(relative)); };

    FileDialogStartFolder start;
    QSignalSpy changed(&start, &FileDialogStartFolder::folderChanged);
    EXPECT_EQ(start.folder(), QUrl::fromLocalFile(QDir::homePath()));
    EXPECT_NE(start.folder(), QUrl::fromLocalFile(QDir::currentPath()));

    start.rememberFile(url("gifs/cats/one.gif"));
    EXPECT_EQ(start.folder(), url("gifs/cats"));
    start.rememberFolder(url("gifs/cats"));
    EXPECT_EQ(start.folder(), url("gifs")) << "a folder picked shows among its siblings";
    start.rememberFolder(url("gifs/cats/"));
    EXPECT_EQ(start.folder(), url("gifs"));
    EXPECT_EQ(changed.count(), 2);

    // Nothing but local files counts, and a folder gone since gives the home again.
    start.rememberFile(QUrl("https://example.invalid/x.gif"));
    EXPECT_EQ(start.folder(), url("gifs"));
    QDir(home.file("gifs")).removeRecursively();
    EXPECT_EQ(start.folder(), QUrl::fromLocalFile(QDir::homePath()));
}
