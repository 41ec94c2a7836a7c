// A studio write of the factory configuration, end to end: the studio's view
// model on the application's keyboard link, over the socket of the standalone
// simulated keyboard, which records every frame it receives.
#include "../studio/DefaultConfigurationFrames.h"
#include "ApplicationLink.h"
#include "SimulatorRecord.h"

#include "keyboard/QivletBLEManager.h"
#include "keyboard/QivletCommand.h"
#include "studio/QivletStudioViewModel.h"
#include "support/BackgroundProgram.h"
#include "support/BuiltProgram.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

// The simulator's record of command frames, one "AA BB ..." line each.
QByteArrayList recordedFrameLines(const QString& keyboardSocket)
{
    QByteArrayList lines;
    for (const QByteArray& frame : recordedFrames(keyboardSocket))
        lines << frame.toHex(' ').toUpper();
    return lines;
}

TEST(StudioWriteRoad, TheFactoryConfigurationReachesTheKeyboardAsItsFrameList)
{
    TempHome home;
    const QString keyboardSocket = home.file(QStringLiteral("kb.sock"));
    BackgroundProgram keyboard(QStringLiteral("qivlet-keyboard-sim"), {QStringLiteral("--socket"), keyboardSocket});
    ASSERT_TRUE(keyboard.start("listening on")) << keyboard.output().constData();
    // Every mode holds an animation already, so the write uploads none.
    for (const char* mode : {"0", "1", "2", "3"}) {
        const auto run = BuiltProgram::run(QStringLiteral("qivlet-keyboard-sim"),
                                           {QStringLiteral("--socket"), keyboardSocket, QStringLiteral("picture"),
                                            QString::fromLatin1(mode), QStringLiteral("12")});
        ASSERT_EQ(run.exitCode, 0) << run.standardError.constData();
    }

    ApplicationLink application(home, keyboardSocket);
    QivletBLEManager& link = *application.link;
    link.connectAutomatically();
    // Connected, and the link's own reads after connecting are done.
    ASSERT_TRUE(waitUntil([&] { return link.isConnected() && link.keyboardPictureStates().size() == 4 && link.pendingKeyboardJobs() == 0; }));

    QivletStudioViewModel::Services services;
    services.scheduler = &application.scheduler;
    services.defaults = application.defaults.get();
    services.notifications = &application.notifications;
    QivletStudioViewModel studio(link, QivletStudioPresentation::embeddedClient, services);
    const qsizetype before = recordedFrameLines(keyboardSocket).size();

    studio.writeToKeyboard();
    ASSERT_TRUE(waitUntil([&] { return !studio.isSyncing(); }, std::chrono::seconds(60))) << studio.syncStatusMessage().toStdString();
    EXPECT_TRUE(studio.syncStatusMessage().startsWith(QStringLiteral("已全部写入"))) << studio.syncStatusMessage().toStdString();

    // What the keyboard received since: the configuration's frames and, on the
    // second generation (the default), the light preset with its read-back.
    // Around the write, the link's periodic status queries may come in.
    QByteArrayList expected;
    QList<QByteArray> frames = DefaultConfigurationFrames::defaultConfigurationFrames();
    if (!studio.isFirstGeneration())
        frames += DefaultConfigurationFrames::defaultLightPresetFrames();
    for (const QByteArray& frame : frames)
        expected << frame.toHex(' ').toUpper();
    const QByteArray statusQuery = QivletCommand::queryDeviceStatus().toHex(' ').toUpper();
    QByteArrayList received = recordedFrameLines(keyboardSocket).mid(before);
    while (!received.isEmpty() && received.first() == statusQuery && expected.first() != statusQuery)
        received.removeFirst();
    const QByteArrayList after = received.mid(expected.size());
    received = received.mid(0, expected.size());
    EXPECT_EQ(received.join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_EQ(after.count(statusQuery), after.size()) << after.join('\n').toStdString();
}

}  // namespace
