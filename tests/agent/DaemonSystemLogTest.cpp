// The daemon's system log where no log socket takes it, on the manual clock.
#include "agent/DaemonSystemLog.h"
#include "foundation/ManualScheduler.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(DaemonSystemLogTest, LooksForAMissingLogSocketOnlyOncePerRetryInterval)
{
    ManualScheduler scheduler;
    int probes = 0;
    bool present = false;
    QStringList written;
    DaemonSystemLog log(
        scheduler.clock(), [&] { ++probes; return present; }, [&](const QString& line) { written << line; });

    for (int i = 0; i < 100; ++i)
        log.info(QStringLiteral("dropped"));
    EXPECT_EQ(probes, 1);

    present = true;
    scheduler.advance(DaemonSystemLog::kRetryInterval - 1ms);
    log.info(QStringLiteral("still dropped"));
    EXPECT_EQ(probes, 1);
    EXPECT_TRUE(written.isEmpty());

    // Found after the interval: from then on every line goes out, with no more looking.
    scheduler.advance(1ms);
    log.info(QStringLiteral("a"));
    present = false;
    log.info(QStringLiteral("b"));
    EXPECT_EQ(probes, 2);
    EXPECT_EQ(written, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}
