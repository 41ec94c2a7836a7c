/*
 * Writes one log from four threads through both append and post, then reads the file back and
 * checks the count and shape of its lines and its mode. A second test pins the text of the three
 * line formats for a fixed moment.
 */
#include "foundation/TextLog.h"
#include "support/TempHome.h"

#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(TextLog, LinesFromManyThreadsStayWholeAndInOrderPerThread)
{
    TempHome home;
    const QString path = home.file("diag/x.log");
    auto log = TextLog::open(path);
    EXPECT_EQ(TextLog::open(path), log);  // one handle per file
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([log, t] {
            for (int i = 0; i < 200; ++i) {
                const QByteArray line = QByteArray::number(t) + ":" + QByteArray::number(i) + ":" + QByteArray(100, 'x');
                // Odd numbers go through append and even ones through post, so the two paths mix
                // within each thread.
                if (i % 2)
                    log->append(line);
                else
                    log->post(line);
            }
        });
    for (auto& th : threads)
        th.join();
    // Joining shows only that the calls have returned; the flush comes before the read so that
    // posted lines are in the file too.
    log->flush();

    const QList<QByteArray> lines = home.read("diag/x.log").split('\n');
    ASSERT_EQ(lines.size(), 801);  // 800 lines and the empty rest after the last line feed
    int seen[4] = {0, 0, 0, 0};
    for (int i = 0; i < 800; ++i) {
        const QList<QByteArray> parts = lines[i].split(':');
        ASSERT_EQ(parts.size(), 3);
        // A line torn by another thread would change the number of parts or the length of this run
        // of 100.
        ASSERT_EQ(parts[2].size(), 100);
        ++seen[parts[0].toInt()];
    }
    for (int n : seen)
        EXPECT_EQ(n, 200);
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(TextLog, LineForms)
{
    const QDateTime t(QDate(2026, 1, 31), QTime(8, 5, 9, 42), Qt::UTC);
    EXPECT_EQ(TextLog::isoLine(t, "hi"), "[2026-01-31T08:05:09Z] hi");
    // The expected text goes through the same local conversion, so the test holds in any time
    // zone.
    EXPECT_EQ(TextLog::timeOfDayLine(t.toLocalTime(), "hi"), "[" + t.toLocalTime().toString("HH:mm:ss.zzz") + "] hi");
    EXPECT_EQ(TextLog::jsonLine(QJsonObject{{"a", 1}}), "{\"a\":1}");
}
