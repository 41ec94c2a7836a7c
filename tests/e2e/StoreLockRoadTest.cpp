// A settings file whose lock a stopped process holds: the application answers, keeps
// what the user changes on screen and in memory, says that another window saves, and
// saves it once the lock is let go (see UserRoadTest.cpp for how a road goes).
#include "StoppedLockHolder.h"
#include "UserRoad.h"

#include "foundation/Paths.h"
#include "studio/QivletStudioStore.h"
#include "support/BackgroundProgram.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdio>

TEST_F(UserRoad, ASettingsLockHeldByAStoppedProcessFreezesNothingAndLosesNothing)
{
    returningUser(session);
    StoppedLockHolder holder(Paths::userDefaultsFile(QLatin1String(Paths::kApplicationDomain)) + QStringLiteral(".lock"));
    ASSERT_TRUE(holder.stopped());
    session.setVariable(QStringLiteral("QIVLET_JOURNEY_LOCK_HOLDER_PID"), QString::number(holder.processId()));
    const QString shot = qEnvironmentVariable("QIVLET_ROAD_SHOTS");
    if (!shot.isEmpty())
        session.setVariable(QStringLiteral("QIVLET_JOURNEY_SHOT"), shot + QStringLiteral("/store.png"));
    QByteArray log;
    takeJourney(session, QStringLiteral("settings-lock-held-elsewhere"), &log);
    EXPECT_TRUE(holder.ended()) << "the journey did not resume the holder: " << holder.howItEnded();
    // The figure, for the record.
    for (const QByteArray& line : log.split('\n'))
        if (line.contains("longest wait"))
            std::printf("%s\n", line.constData());
}

// What cannot be stored is said where the user looks: a stored configuration that could
// not be read (set aside) on the studio's status line, and a live-state path the daemon
// cannot write (a folder) on the linkage page.
TEST_F(UserRoad, WhatCannotBeStoredIsSaidWhereTheUserLooks)
{
    session.setServiceManager(DesktopSession::ServiceManager::inert);
    returningUser(session);
    applicationDefaults()->setData(QivletStudioStore::kKey, "{ not a configuration");
    ASSERT_TRUE(QDir().mkpath(Paths::liveStateFile()));
    BackgroundProgram daemon(QStringLiteral("qivletconfig-agent"), {QStringLiteral("--socket"), session.agentSocket},
                             session.environment());
    ASSERT_TRUE(daemon.start("] 监听 Unix socket: ")) << daemon.output().constData();
    ASSERT_TRUE(daemon.waitForOutput("写不进去")) << daemon.output().constData();
    const QString shot = qEnvironmentVariable("QIVLET_ROAD_SHOTS");
    if (!shot.isEmpty())
        session.setVariable(QStringLiteral("QIVLET_JOURNEY_SHOT"), shot + QStringLiteral("/store.png"));
    const DesktopSession::Run run = session.run(QStringLiteral("qivlet-journey"), {QStringLiteral("what-cannot-be-stored-is-said")});
    // The one warning asked for: the damaged value, set aside.
    QStringList faults = DesktopSession::faultsIn(run.log);
    faults.removeIf([](const QString& line) { return line.contains(QLatin1String("kept under qivlet.studio.draft.v1.backup")); });
    const std::string log = run.log.right(20000).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n'))) << "\nthe journey's log:\n" << log;
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << log;
    EXPECT_EQ(run.exitCode, 0) << log;
    EXPECT_TRUE(run.log.contains(" done, 0 faults")) << log;
    EXPECT_EQ(applicationDefaults()->data(QivletStudioStore::kKey + QStringLiteral(".backup")), QByteArray("{ not a configuration"));
    EXPECT_TRUE(daemon.running());
}
