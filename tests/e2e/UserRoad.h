#pragma once

// What the tests of the roads a user takes share: a fresh desktop for each road, the
// journey taken in the application, and the user who has been here before.
#include "DesktopSession.h"

#include "foundation/Paths.h"
#include "foundation/UserDefaults.h"
#include "navigation/UnifiedOnboardingStorage.h"
#include "studio/QivletStudioStore.h"

#include <gtest/gtest.h>

#include <memory>

// Takes the journey in the session's application, which must go as it should; its
// log, where asked for.
inline void takeJourney(const DesktopSession& session, const QString& journey, QByteArray* wholeLog = nullptr)
{
    const DesktopSession::Run run = session.run(QStringLiteral("qivlet-journey"), {journey});
    if (wholeLog)
        *wholeLog = run.log;
    const QStringList faults = DesktopSession::faultsIn(run.log);
    const std::string log = run.log.right(20000).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n'))) << "\nthe journey's log:\n" << log;
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << "the application crashed; its log:\n" << log;
    EXPECT_EQ(run.exitCode, 0) << log;
    EXPECT_TRUE(run.log.contains(" done, 0 faults")) << log;
}

inline std::unique_ptr<UserDefaults> applicationDefaults()
{
    return std::unique_ptr<UserDefaults>(UserDefaults::atPath(Paths::userDefaultsFile(QLatin1String(Paths::kApplicationDomain))));
}

// A user past the onboarding, whose keyboard holds a picture in every mode, so that
// nothing uploads one; the studio has not written the keyboard yet.
inline void onboardedUser(const DesktopSession& session)
{
    applicationDefaults()->setBool(QLatin1String(UnifiedOnboardingStorage::completedKey), true);
    for (const char* mode : {"0", "1", "2", "3"})
        ASSERT_TRUE(session.keyboardCommand({QStringLiteral("picture"), QLatin1String(mode), QStringLiteral("12")}));
}

// A user who has been here before: onboarded, and the studio wrote the default
// configuration to the keyboard (its record says so).
inline void returningUser(const DesktopSession& session)
{
    onboardedUser(session);
    QivletStudioStore(*applicationDefaults()).saveSyncRecord({QivletStudioDraft::defaultDraft(), OceanLightConfig{}, {}});
}

class UserRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(session.start());
    }
    // Our files are where Linux keeps them: nothing of ours under ~/Library.
    void TearDown() override
    {
        if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
            EXPECT_FALSE(session.home.exists(QStringLiteral("Library"))) << "the road left a ~/Library";
        }
    }

    DesktopSession session;
};
