// A settings file whose lock a stopped process holds: the application answers, keeps
// what the user changes on screen and in memory, says that another window saves, and
// saves it once the lock is let go (see UserRoadTest.cpp for how a road goes).
#include "StoppedLockHolder.h"
#include "UserRoad.h"

#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST_F(UserRoad, ASettingsLockHeldByAStoppedProcessFreezesNothingAndLosesNothing)
{
    returningUser(session);
    StoppedLockHolder holder(Paths::userDefaultsFile(QLatin1String(Paths::kApplicationDomain)) + QStringLiteral(".lock"));
    ASSERT_TRUE(holder.stopped());
    session.setVariable(QStringLiteral("QIVLET_JOURNEY_LOCK_HOLDER_PID"), QString::number(holder.processId()));
    QByteArray log;
    takeJourney(session, QStringLiteral("settings-lock-held-elsewhere"), &log);
    EXPECT_TRUE(holder.ended()) << "the journey did not resume the holder";
    // The figure, for the record.
    for (const QByteArray& line : log.split('\n'))
        if (line.contains("longest wait"))
            std::printf("%s\n", line.constData());
}
