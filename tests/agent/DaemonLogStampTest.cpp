// The time stamp of the daemon's log lines.
#include "agent/DaemonLogStamp.h"
#include "foundation/TextLog.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(DaemonLogStampTest, IsTheIsoTimeInUtcOfTheWholeSecond)
{
    DaemonLogStamp stamp;
    const std::chrono::system_clock::time_point at{1769846709s + 999ms};  // 2026-01-31T08:05:09.999Z
    EXPECT_EQ(stamp.at(at), QByteArray("[2026-01-31T08:05:09Z] "));
    EXPECT_EQ(stamp.at(at - 999ms), QByteArray("[2026-01-31T08:05:09Z] "));
    EXPECT_EQ(stamp.at(at + 1ms), QByteArray("[2026-01-31T08:05:10Z] "));
    // The line form the system's other text logs use.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(1769846710, Qt::UTC);
    EXPECT_EQ(stamp.at(at + 1ms) + "x", TextLog::isoLine(time, QStringLiteral("x")).toUtf8());
}

}  // namespace
