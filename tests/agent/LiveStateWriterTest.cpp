// The live-state file: merged writes, atomic replacement, damaged content,
// writes close together held for one replacement, and the thread that writes it.
#include "agent/LiveStateFileThread.h"
#include "agent/LiveStateWriter.h"
#include "foundation/ManualScheduler.h"
#include "support/TempHome.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const QString kFile = QStringLiteral(".local/state/QivletConfig/current-ide-state.json");

class LiveStateWriterTest : public ::testing::Test {
protected:
    TempHome home;
    ManualScheduler scheduler{QDateTime::fromMSecsSinceEpoch(1767258000250, Qt::UTC)};
    LiveStateWriter writer{home.file(kFile), scheduler};

    // What has gone out, once it is in the file.
    QJsonObject file()
    {
        writer.waitUntilWritten();
        return QJsonDocument::fromJson(home.read(kFile)).object();
    }
};

TEST_F(LiveStateWriterTest, MergesIntoWhatTheFileHolds)
{
    writer.write({.stateValue = 3});  // creates the folders
    writer.waitUntilWritten();
    const QByteArray first = home.read(kFile);
    EXPECT_FALSE(first.contains(' ') || first.contains('\n')) << first.constData();
    EXPECT_EQ(file(), QJsonDocument::fromJson(R"({"stateValue":3,"stateTs":1767258000.25,"ts":1767258000.25})").object());

    QJsonObject withOther = file();
    withOther.insert(QStringLiteral("fromSomeoneElse"), QStringLiteral("x"));
    home.write(kFile, QJsonDocument(withOther).toJson());
    scheduler.advance(std::chrono::milliseconds(1500));
    writer.write({.lightMode = 6, .switchState = 1, .workMode = 2});
    EXPECT_EQ(file(), QJsonDocument::fromJson(R"({"stateValue":3,"stateTs":1767258000.25,"fromSomeoneElse":"x",
        "lightMode":6,"lightModeTs":1767258001.75,"switchState":1,"workMode":2,"ts":1767258001.75})").object());

    // Nothing supplied: only "ts" moves.
    scheduler.advance(std::chrono::milliseconds(1000));
    QJsonObject expected = file();
    writer.write({});
    expected.insert(QStringLiteral("ts"), 1767258002.75);
    EXPECT_EQ(file(), expected);
}

TEST_F(LiveStateWriterTest, ADamagedFileStartsAfresh)
{
    for (const QByteArray& damaged : {QByteArray("[1,2,3]"), QByteArray("{\"stateValue\":"), QByteArray("\x00\xff", 2)}) {
        home.write(kFile, damaged);
        writer.writeNow({.switchState = 0});
        EXPECT_EQ(file(), QJsonDocument::fromJson(R"({"switchState":0,"ts":1767258000.25})").object()) << damaged.constData();
    }
}

TEST_F(LiveStateWriterTest, WritesCloseTogetherGoOutAsOneWithTheLatestValues)
{
    using std::chrono::milliseconds;
    writer.write({.stateValue = 3});  // after a quiet spell: at once
    EXPECT_EQ(file().value(QStringLiteral("stateValue")).toInt(), 3);

    scheduler.advance(milliseconds(2));
    writer.write({.stateValue = 4});
    scheduler.advance(milliseconds(3));
    writer.write({.stateValue = 6, .switchState = 1});
    writer.write({.lightMode = 2});
    EXPECT_EQ(file().value(QStringLiteral("stateValue")).toInt(), 3) << "held";

    scheduler.advance(milliseconds(4));
    EXPECT_EQ(file().value(QStringLiteral("stateValue")).toInt(), 3);
    scheduler.advance(milliseconds(1));  // 10 ms after the first write
    EXPECT_EQ(file(), QJsonDocument::fromJson(R"({"stateValue":6,"stateTs":1767258000.255,"lightMode":2,
        "lightModeTs":1767258000.255,"switchState":1,"ts":1767258000.26})").object());

    // An override is in the file before its reply; what was held goes with it.
    scheduler.advance(milliseconds(1));
    writer.write({.stateValue = 7});
    writer.writeNow({.switchState = 0});
    EXPECT_EQ(file().value(QStringLiteral("stateValue")).toInt(), 7);
    EXPECT_EQ(file().value(QStringLiteral("switchState")).toInt(), 0);

    // What is still held when the daemon goes is written.
    {
        LiveStateWriter last{home.file(kFile), scheduler};
        last.write({.stateValue = 8});
        last.write({.stateValue = 5});
    }
    EXPECT_EQ(file().value(QStringLiteral("stateValue")).toInt(), 5);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(LiveStateFileThreadTest, ChangesHandedOverWhileItWritesAllReachTheFile)
{
    TempHome home;
    home.write(kFile, R"({"other":"kept"})");
    {
        LiveStateFileThread thread(home.file(kFile));
        for (int i = 0; i < 200; ++i)
            thread.hand({{i % 2 ? QStringLiteral("odd") : QStringLiteral("even"), i}});
        thread.hand({{QStringLiteral("last"), true}});
    }  // what was handed over is written before the thread stops
    EXPECT_EQ(QJsonDocument::fromJson(home.read(kFile)).object(),
              QJsonDocument::fromJson(R"({"other":"kept","even":198,"odd":199,"last":true})").object());
}

}  // namespace
