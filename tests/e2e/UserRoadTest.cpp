// The roads a user takes through the whole application, each on the X display
// under the sanitizers: a fresh desktop (DesktopSession) with the simulated
// keyboard, and the built application with a user on one journey through it
// (tests/e2e/journey). A road fails on a fault its journey finds, a crash, a
// sanitizer report or a Qt or QML warning in the log, or on what it finds outside
// the application afterwards (the keyboard's frames, the files of the home).
#include "DesktopSession.h"

#include <gtest/gtest.h>

namespace {

// Takes the journey in the session's application, which must go as it should.
void takeJourney(const DesktopSession& session, const QString& journey)
{
    const DesktopSession::Run run = session.run(QStringLiteral("qivlet-journey"), {journey});
    const QStringList faults = DesktopSession::faultsIn(run.log);
    const std::string log = run.log.right(20000).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n'))) << "\nthe journey's log:\n" << log;
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << "the application crashed; its log:\n" << log;
    EXPECT_EQ(run.exitCode, 0) << log;
    EXPECT_TRUE(run.log.contains(" done, 0 faults")) << log;
}

class UserRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(session.start());
    }

    DesktopSession session;
};

TEST_F(UserRoad, FirstStartLeadsThroughTheOnboardingToTheStudioOnTheKeyboard)
{
    takeJourney(session, QStringLiteral("first-start"));
}

}  // namespace
