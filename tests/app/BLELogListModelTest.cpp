/*
 * Appends lines to a simulated link's log and checks how the list model shows them as rows,
 * signals, clipboard text and a log file. The link owns the lines; the model follows it once
 * setBleManager has run and reports changes through Qt's row and reset signals. Signal spies keep
 * counting for a whole test, so their expected totals depend on the order of the steps before
 * them.
 */
#include "app/devices/BLELogListModel.h"

#include "keyboard/SimulatedLink.h"
#include "platform/FakeClipboard.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The log model over a link that never connects, so only the test's lines are logged.
struct LinkLog {
    SimulatedLink sim;
    // This reference is bound while the members are initialised, so sim has to be declared before
    // it. The model comes last and is therefore destroyed first, while the link and the clipboard
    // it was given still exist.
    QivletBLEManager& link = sim.create();
    FakeClipboard clipboard;
    BLELogListModel model;

    LinkLog()
    {
        // Clearing before the model is attached makes row 0 the first line a test appends,
        // whatever the link logged while it was created.
        link.clearLog();
        model.setClipboard(&clipboard);
        model.setBleManager(&link);
    }
    void fill(int lines)
    {
        for (int i = 0; i < lines; ++i)
            link.appendLog(QStringLiteral("line %1").arg(i));
    }
    QString row(int at, BLELogListModel::Role role) const { return model.data(model.index(at), role).toString(); }
};

}  // namespace

TEST(BLELogListModel, EachLineOnAFullLogIsOneRemoveAtTheFrontAndOneInsertAtTheEnd)
{
    LinkLog log;
    QAbstractItemModelTester tester(&log.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    log.fill(QivletLinkLog::maxLogEntries);
    ASSERT_EQ(log.model.rowCount(), 200);

    QSignalSpy removed(&log.model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&log.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&log.model, &QAbstractItemModel::modelReset);
    QSignalSpy newest(&log.model, &BLELogListModel::newestRowChanged);
    QSignalSpy count(&log.model, &BLELogListModel::countChanged);
    for (int i = 0; i < 3; ++i)
        log.link.appendLog(QStringLiteral("more %1").arg(i), i == 1);

    ASSERT_EQ(removed.size(), 3);
    ASSERT_EQ(inserted.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(removed.at(i).at(1).toInt(), 0);
        EXPECT_EQ(removed.at(i).at(2).toInt(), 0);
        // An insert at 199 means the list held 199 rows at that moment, so the old front row was
        // removed first and the model never showed 201 rows.
        EXPECT_EQ(inserted.at(i).at(1).toInt(), 199);
        EXPECT_EQ(inserted.at(i).at(2).toInt(), 199);
    }
    EXPECT_EQ(reset.size(), 0);
    // A full log keeps following its newest line though its length stays 200.
    EXPECT_EQ(newest.size(), 3);
    EXPECT_EQ(count.size(), 0);
    EXPECT_EQ(log.row(0, BLELogListModel::MessageRole), "line 3");
    EXPECT_EQ(log.row(199, BLELogListModel::MessageRole), "more 2");
    EXPECT_TRUE(log.model.data(log.model.index(198), BLELogListModel::IsErrorRole).toBool());
}

TEST(BLELogListModel, ANewLinkOrAClearResetsAndOnlyNewLinesAreFollowed)
{
    SimulatedLink sim;
    QivletBLEManager& link = sim.create();
    link.appendLog(QStringLiteral("before"));
    BLELogListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy newest(&model, &BLELogListModel::newestRowChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setBleManager(&link);
    // The rows a view first shows are not scrolled to.
    EXPECT_EQ(model.rowCount(), link.commLog().size());
    EXPECT_EQ(newest.size(), 0);

    link.appendLog(QStringLiteral("after"));
    EXPECT_EQ(newest.size(), 1);
    // The count so far is the baseline, so the test does not depend on how many resets attaching a
    // link takes.
    const int resets = int(reset.size());

    model.clear();
    EXPECT_EQ(reset.size(), resets + 1);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(newest.size(), 1);
    link.appendLog(QStringLiteral("first after clear"));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(newest.size(), 2);
    EXPECT_EQ(reset.size(), resets + 1);
}

TEST(BLELogListModel, CopyAllIsOneBracketedLinePerEntryAndClearLeavesTheFile)
{
    LinkLog log;
    EXPECT_EQ(log.model.allText(), "");
    log.model.copyAllText();
    EXPECT_EQ(log.clipboard.text(), "");
    // Copying an empty log still leaves one entry on the clipboard, with empty text.
    ASSERT_EQ(log.clipboard.contents()->size(), 1);

    log.sim.scheduler.setWallClock(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 3, 7)));
    log.link.appendLog(QStringLiteral("a"));
    log.sim.scheduler.setWallClock(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 4, 120)));
    log.link.appendLog(QStringLiteral("b"), true);
    EXPECT_EQ(log.row(0, BLELogListModel::TimeRole), "09:05:03.007");
    log.model.copyAllText();
    // Newlines go between entries, with none after the last, whereas in the file each line ends
    // with one. The error flag on "b" leaves no mark in either text.
    EXPECT_EQ(log.clipboard.text().toStdString(), "[09:05:03.007] a\n[09:05:04.120] b");

    log.model.clear();
    EXPECT_EQ(log.model.rowCount(), 0);
    log.link.flushLog();
    QFile file(log.link.logFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("[09:05:03.007] a\n"));
    EXPECT_TRUE(written.contains("[09:05:04.120] b\n"));
}
