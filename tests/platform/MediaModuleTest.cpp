#include "platform/MediaModule.h"
#include "platform/OnDemandMicrophoneAccess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The module is found beside the program (here the test program) and makes each layer:
// what a build that forgot it, or a module that lost an export, would break.
TEST(MediaModule, OpensBesideTheProgramAndMakesEachLayer)
{
    const auto source = MediaModule::makeAudioSource();
    ASSERT_TRUE(source) << MediaModule::errorString().toStdString();
    EXPECT_FALSE(source->isRunning());
    EXPECT_TRUE(MediaModule::errorString().isEmpty());

    const auto access = MediaModule::makeMicrophoneAccess();
    ASSERT_TRUE(access);
    // Linux has no undecided state; the on-demand layer reads what the module's does.
    EXPECT_NE(access->status(), MicrophoneAccess::Status::NotDetermined);
    EXPECT_EQ(OnDemandMicrophoneAccess().status(), access->status());

    QTemporaryDir folder;
    const auto sounds = MediaModule::makeSystemSound(folder.path());
    ASSERT_TRUE(sounds);
    EXPECT_FALSE(sounds->contains(QStringLiteral("Bottle")));
}
