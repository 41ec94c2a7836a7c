/*
 * These tests check the keyboard link's communication log: what it keeps in memory, what it writes
 * to the log file and what it passes to the system log. Each test builds its own SimulatedLink,
 * calls create() or connected() on it, acts on the link, and then compares log text with literal
 * strings. Delivery is driven by hand, so effects that come back from the simulated keyboard
 * appear only after settle(). File contents are read after flushLog().
 */
#include "SimulatedLink.h"

#include "foundation/Paths.h"
#include "platform/KeyboardGatt.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Splitting text that ends in a newline leaves one empty last element, which is removed so that
// the list size equals the number of lines. An empty file gives an empty list, and so does one
// that can't be opened.
QStringList fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

TEST(KeyboardLinkLog, KeepsTheLastTwoHundredInMemoryAndEveryLineInTheFile)
{
    SimulatedLink sim(std::nullopt);
    auto& link = sim.create();
    EXPECT_EQ(link.logFilePath(), Paths::bleCommLog());
    // Creating the link must not touch the disk; the directory is still absent before the first
    // entry.
    EXPECT_FALSE(QFileInfo::exists(Paths::diagnosticsDir()));

    for (int i = 1; i <= 1000; ++i)
        link.appendLog(QStringLiteral("line %1").arg(i));
    ASSERT_EQ(link.commLog().size(), QivletBLEManager::maxLogEntries);
    // With 200 entries kept out of 1000, the oldest survivor is 1000 - 200 + 1 = 801.
    EXPECT_EQ(link.commLog().constFirst().message, "line 801");
    EXPECT_EQ(link.commLog().constLast().message, "line 1000");
    EXPECT_NE(link.commLog()[0].id, link.commLog()[1].id);

    link.flushLog();
    const QStringList lines = fileLines(Paths::bleCommLog());
    ASSERT_EQ(lines.size(), 1000);
    const QRegularExpression form(QStringLiteral(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\] line \d+$)"));
    for (const QString& line : lines)
        ASSERT_TRUE(form.match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(lines.constFirst().endsWith("] line 1"));
    EXPECT_TRUE(lines.constLast().endsWith("] line 1000"));

    // Clearing the list leaves the file alone.
    link.clearLog();
    EXPECT_TRUE(link.commLog().isEmpty());
    link.appendLog(QStringLiteral("after"));
    link.flushLog();
    // The file grows from 1000 to 1001 lines while the cleared list holds just the new entry.
    EXPECT_EQ(fileLines(Paths::bleCommLog()).size(), 1001);
    EXPECT_EQ(link.commLog().size(), 1);
}

TEST(KeyboardLinkLog, LinesCarryTheLocalTimeOfDayAndErrorsAreMarkedOnlyInMemoryAndTheSystemLog)
{
    SimulatedLink sim(std::nullopt);
    // The clock is set before anything is logged. The 42 milliseconds must come out padded, as
    // 14:03:07.042.
    sim.scheduler.setWallClock(QDateTime(QDate(2026, 3, 4), QTime(14, 3, 7, 42), Qt::LocalTime));
    auto& link = sim.create();
    link.appendLog(QStringLiteral("连接失败: 未知"), true);
    link.appendLog(QStringLiteral("fine"));
    link.flushLog();

    EXPECT_EQ(fileLines(Paths::bleCommLog()), QStringList({"[14:03:07.042] 连接失败: 未知", "[14:03:07.042] fine"}));
    ASSERT_EQ(link.commLog().size(), 2);
    EXPECT_TRUE(link.commLog()[0].isError);
    EXPECT_FALSE(link.commLog()[1].isError);
    // Exact equality works because the manual clock does not move between the append and this
    // check.
    EXPECT_EQ(link.commLog()[0].timestamp, sim.scheduler.now());
    ASSERT_EQ(sim.systemLog.size(), 2);
    EXPECT_EQ(sim.systemLog[0].message, "连接失败: 未知");
    EXPECT_TRUE(sim.systemLog[0].isError);
    EXPECT_FALSE(sim.systemLog[1].isError);
}

TEST(KeyboardLinkLog, TheProbeNeedsTheCommandChannel)
{
    SimulatedLink sim(std::nullopt);
    auto& link = sim.create();
    link.sendProbeCommands();
    // Nothing has been settled, so there is no connection yet. The probe logs one error and sends
    // no frame.
    EXPECT_EQ(sim.messages(), QStringList({"命令通道未就绪"}));
    EXPECT_TRUE(link.commLog().constLast().isError);
    EXPECT_TRUE(sim.keyboard.receivedFrames().isEmpty());
}

TEST(KeyboardLinkLog, TheProbeWritesItsFourFramesAndRereadsTheBattery)
{
    SimulatedLink sim;
    auto& link = sim.connected();
    // Frames received while connecting are dropped here, so the comparison below sees the probe's
    // frames alone.
    sim.keyboard.clearReceived();
    sim.keyboard.setBattery(55);  // read again by the probe, besides its own notification
    // The mark is an index into the in-memory list, so it stays valid only until old entries start
    // to be dropped.
    const auto mark = sim.mark();
    link.sendProbeCommands();
    EXPECT_EQ(sim.messagesSince(mark), QStringList({
                                           "═══ 开始探测 ═══",
                                           "→ 设备状态查询: AA BB 00 CC DD",
                                           "→ CMD 5B: AA BB 00 CC DD",
                                           "→ 读配置 0x01: AA BB 01 CC DD",
                                           "→ CMD 5B: AA BB 01 CC DD",
                                           "→ 读配置 0x03: AA BB 03 CC DD",
                                           "→ CMD 5B: AA BB 03 CC DD",
                                           "→ 读配置 0x05: AA BB 05 CC DD",
                                           "→ CMD 5B: AA BB 05 CC DD",
                                           "→ 重读电池电量",
                                           "═══ 探测完毕，等待回调 ═══",
                                       }));
    sim.settle();
    // Four frames arrive although the probe has five actions: the battery is re-read without a
    // command frame.
    EXPECT_EQ(sim.keyboard.receivedFrames(),
              QList<QByteArray>({QByteArray::fromHex("AABB00CCDD"), QByteArray::fromHex("AABB01CCDD"),
                                 QByteArray::fromHex("AABB03CCDD"), QByteArray::fromHex("AABB05CCDD")}));
    // One line comes from the notification setBattery() causes and one from the probe's own read;
    // both are delivered by settle().
    EXPECT_EQ(sim.messagesSince(mark).count("← 电池: 55%"), 2);
}

TEST(KeyboardLinkLog, WritesWithResponseAreConfirmedInTheLog)
{
    SimulatedLink sim;
    // The property has to be set before connected(), which connects and settles in one go.
    sim.keyboard.setCharacteristicProperties(KeyboardGatt::uuid(KeyboardGatt::kCommandCharacteristic),
                                             BleCharacteristic::Write);
    auto& link = sim.connected();
    // The test has written nothing itself, so this confirmation belongs to a write the link makes
    // while connecting.
    EXPECT_TRUE(sim.messages().contains("写入特征 7343 完成"));

    link.disconnect();
    sim.settle();
    // Taken after the disconnect has settled, so its messages stay out of the comparison.
    const auto mark = sim.mark();
    link.writeCommand(QByteArray::fromHex("AABB04CCDD"));
    EXPECT_EQ(sim.messagesSince(mark), QStringList({"命令通道未就绪"}));
}

}  // namespace
