// The display pictures of a first start, end to end: the studio's view model on
// the application's keyboard link, over the socket of a fresh standalone simulated
// keyboard whose picture slots are all empty, on a real clock. The default
// animations are one-frame GIFs in a share folder of the test's own, so that each
// upload takes about two seconds.
#include "../studio/DefaultConfigurationFrames.h"
#include "ApplicationLink.h"
#include "SimulatorRecord.h"

#include "app/studio/KeyboardCanvasDisplayLayout.h"
#include "keyboard/QivletBLEManager.h"
#include "keyboard/QivletCommand.h"
#include "studio/QivletStudioViewModel.h"
#include "studio/StudioCanvasInputs.h"
#include "support/BackgroundProgram.h"
#include "support/ShareDirOverride.h"
#include "support/SolidGif.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <QDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;
using DefaultConfigurationFrames::withCommand;

constexpr int kSlotBytes = 28672;

// The badge on the canvas's display for a mode, as the user sees it.
std::string badgeOf(QivletStudioViewModel& studio, QivletModeSlot mode)
{
    studio.setSelectedMode(mode);
    return KeyboardCanvasDisplayLayout::badgeText(studio.canvas()->keyboardPictureFrameCount())
        .value_or(QStringLiteral("(none)"))
        .toStdString();
}

TEST(PictureUploadRoad, AfterTheDefaultUploadAWriteSendsOnlyThePicturesThatChanged)
{
    TempHome home;
    ShareDirOverride share(home.file(QStringLiteral("share")));
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("share/DefaultOLED"))));
    for (const char* name : {"claude_0", "cursor", "codex"})
        ASSERT_TRUE(writeSolidGif(home.file(QStringLiteral("share/DefaultOLED/%1.gif").arg(QLatin1String(name))), 1));
    const QString keyboardSocket = home.file(QStringLiteral("kb.sock"));
    BackgroundProgram keyboard(QStringLiteral("qivlet-keyboard-sim"), {QStringLiteral("--socket"), keyboardSocket});
    ASSERT_TRUE(keyboard.start("listening on")) << keyboard.output().constData();

    // The studio is shown before the keyboard connects, as on a first start.
    ApplicationLink application(home, keyboardSocket);
    QivletBLEManager& link = *application.link;
    QivletStudioViewModel::Services services;
    services.scheduler = &application.scheduler;
    services.defaults = application.defaults.get();
    services.notifications = &application.notifications;
    QivletStudioViewModel studio(link, QivletStudioPresentation::embeddedClient, services);
    QStringList lines;
    QObject::connect(&studio, &QivletStudioViewModel::syncStatusMessageChanged, &studio,
                     [&] { lines << studio.syncStatusMessage(); });
    studio.appear();
    link.connectAutomatically();

    // The default animations fill modes 1 to 3; the line tells why writing waits.
    ASSERT_TRUE(waitForEvents([&] { return studio.oledAutoSyncDoneForConnection(); }, 20s));
    ASSERT_TRUE(waitForEvents([&] { return !studio.isAutoSyncingDefaultOLEDs() && link.pendingKeyboardJobs() == 0; }, 60s))
        << studio.syncStatusMessage().toStdString();
    for (const char* mode : {"1", "2", "3"})
        EXPECT_TRUE(lines.contains(QStringLiteral("正在自动同步 Mode %1 的默认动图（1/1 帧），完成后即可写入键盘。").arg(QLatin1String(mode))))
            << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(studio.syncStatusMessage().contains(QStringLiteral("自动同步"))) << studio.syncStatusMessage().toStdString();
    EXPECT_EQ(withCommand(recordedFrames(keyboardSocket), QivletCommand::Byte::updatePicture).size(), 3);
    EXPECT_EQ(badgeOf(studio, QivletModeSlot::mode0), "✓ 已上传 1 帧");
    EXPECT_EQ(badgeOf(studio, QivletModeSlot::mode1), "✓ 已上传 1 帧");
    EXPECT_EQ(badgeOf(studio, QivletModeSlot::mode2), "✓ 已上传 1 帧");
    EXPECT_EQ(badgeOf(studio, QivletModeSlot::mode3), "未上传");
    studio.setSelectedMode(QivletModeSlot::mode0);

    auto write = [&] {
        const qsizetype before = recordedFrames(keyboardSocket).size();
        studio.writeToKeyboard();
        EXPECT_TRUE(waitForEvents([&] { return !studio.isSyncing(); }, 120s)) << studio.syncStatusMessage().toStdString();
        EXPECT_TRUE(studio.syncStatusMessage().startsWith(QStringLiteral("已全部写入"))) << studio.syncStatusMessage().toStdString();
        return recordedFrames(keyboardSocket).mid(before);
    };

    // One word on Key 1: its description goes out, and no picture.
    QivletStudioDraft draft = studio.studioDraft();
    QivletModeDraft claude = draft.draft(QivletModeSlot::mode0);
    QivletKeyDraft voice = claude.key(QivletKeyRole::voice);
    voice.description = QStringLiteral("Talk");
    claude.updateKey(voice);
    draft.updateMode(claude);
    studio.setStudioDraft(draft);
    QList<QByteArray> sent = write();
    EXPECT_TRUE(sent.contains(QivletCommand::setKeyDescription(0, 0, u"Talk")));
    EXPECT_TRUE(withCommand(sent, QivletCommand::Byte::prepareWrite).isEmpty());
    EXPECT_TRUE(withCommand(sent, QivletCommand::Byte::updatePicture).isEmpty());

    // A picture of its own for Mode 2: only that mode's frames go out.
    const QString own = home.file(QStringLiteral("own.gif"));
    ASSERT_TRUE(writeSolidGif(own, 2));
    draft = studio.studioDraft();
    QivletModeDraft cursor = draft.draft(QivletModeSlot::mode1);
    cursor.oled.localAssetPath = own;
    draft.updateMode(cursor);
    studio.setStudioDraft(draft);
    sent = write();
    EXPECT_EQ(withCommand(sent, QivletCommand::Byte::updatePicture),
              QList<QByteArray>{QivletCommand::updatePicture(1, 80, 2, 83)});
    const QList<QByteArray> prepares = withCommand(sent, QivletCommand::Byte::prepareWrite);
    EXPECT_EQ(prepares.size(), 14);
    for (const QByteArray& prepare : prepares) {
        // AA BB 80 flag length(2) address(4, little-endian) CC DD
        const quint32 address = quint8(prepare[6]) | quint8(prepare[7]) << 8 | quint8(prepare[8]) << 16 | quint32(quint8(prepare[9])) << 24;
        EXPECT_GE(address / kSlotBytes, 80u) << prepare.toHex(' ').constData();
        EXPECT_LT(address / kSlotBytes, 150u) << prepare.toHex(' ').constData();
    }
    EXPECT_EQ(badgeOf(studio, QivletModeSlot::mode1), "✓ 已上传 2 帧");
}

}  // namespace
