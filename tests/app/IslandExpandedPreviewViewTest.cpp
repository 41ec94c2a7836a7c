/*
 * Loads the preview in a real QML scene and checks it through its named items: sizes, texts and
 * what clicks do. The scene, the island state and a temporary home belong to one fixture, and the
 * state reaches QML as a context property. The first test follows stored keys into the drawn pad;
 * the second clicks the controls and expects neither the state's callbacks nor the stored sound
 * switch to notice.
 */
#include "InstalledSystemSound.h"

#include "app/island/NimboBarIslandSoundSettings.h"
#include "app/island/QivletIslandExpandedPreviewModel.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarKeyPadSettings.h"
#include "island/NimboBarState.h"
#include "support/QuickScene.h"
#include "support/TempHome.h"

#include <QQmlContext>
#include <QQmlEngine>

#include <gtest/gtest.h>

// The expanded-island preview as a view: the miniature on its stage at the
// previewed width, the stored keys, and controls that leave the island alone.

namespace {

struct PreviewScene : InstalledSystemSound {
    // The property has to exist before load(), because the loaded QML binds islandState to it by
    // name.
    PreviewScene() { scene.engine().rootContext()->setContextProperty(QStringLiteral("testState"), &state); }
    // Wraps the preview in a small QML document with the island width written in as a number. On
    // failure the QML error is reported and null returned, so callers assert the result before
    // they go on.
    QQuickItem* load(double islandWidth)
    {
        QString error;
        QQuickItem* root = scene.load(
            "import QtQuick\nimport QivletConfig\n"
            "QivletIslandExpandedPreview { width: 520; islandState: testState; sectionTitle: \"展开岛预览\"; islandWidth: "
                + QByteArray::number(islandWidth) + " }",
            QSize(520, 700), &error);
        EXPECT_TRUE(root) << qPrintable(error);
        return root;
    }
    // The subtitle is searched for inside its own cap, since the caps share that object name. A
    // missing cap or subtitle gives an empty string, which fails the comparison instead of
    // crashing.
    QString keySubtitle(int index) const
    {
        QQuickItem* cap = scene.findItem("commandKey_" + QString::number(index));
        QQuickItem* subtitle = cap ? QuickScene::findItemIn(cap, "keycapSubtitle") : nullptr;
        return subtitle ? subtitle->property("text").toString() : QString();
    }

    // The scene is declared last and so destroyed first, which takes the QML items away before the
    // state they are bound to.
    TempHome home;
    NimboBarState state;
    QuickScene scene;
};

}  // namespace

TEST(IslandExpandedPreview, TheMiniatureLiesOnTheStageAtThePreviewedWidthWithTheStoredKeys)
{
    PreviewScene f;
    ASSERT_TRUE(f.load(460));
    QQuickItem* stage = f.scene.findItem("expandedPreviewStage");
    QQuickItem* frame = f.scene.findItem("expandedPreviewFrame");
    QQuickItem* chassis = f.scene.findItem("expandedPreviewChassis");
    ASSERT_TRUE(stage && frame && chassis);
    // The island is 460 wide here, so the cap of 450 applies.
    EXPECT_EQ(chassis->width(), 450);
    EXPECT_GT(chassis->height(), 0);
    EXPECT_EQ(stage->height(), chassis->height() + 32) << "16 on every side";
    // The frame is centred: on a stage 520 wide it would start at 35.
    EXPECT_EQ(frame->x(), (stage->width() - 450) / 2);
    EXPECT_EQ(chassis->property("status").toInt(), int(NimboBarAgentStatus::coding));
    EXPECT_EQ(chassis->property("taskTitle").toString(), "Generating changes");
    EXPECT_DOUBLE_EQ(chassis->property("progress").toDouble(), 0.55);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.keySubtitle(i), "KEY" + QString::number(i + 1));

    // Hidden in the key pad page: the preview's pad follows at once.
    QList<NimboBarKeyPadSlot> caps = NimboBarKeyPadSettings::defaultSlots();
    for (NimboBarKeyPadSlot& cap : caps)
        cap.isEnabled = cap.id == "key3";
    NimboBarKeyPadSettings::setKeyPadSlots(caps);
    EXPECT_EQ(f.keySubtitle(0), "KEY3");
    EXPECT_FALSE(f.scene.findItem("commandKey_1"));
}

TEST(IslandExpandedPreview, ItsControlsLeaveTheIslandAndTheStoredSoundAlone)
{
    PreviewScene f;
    QStringList ran;
    // These callbacks would be run by controls of a live island. They are set so that a click
    // reaching the state leaves a name in the list.
    f.state.onKeyRecord = [&] { ran << "record"; };
    f.state.onOpenMainWindow = [&] { ran << "main window"; };
    f.state.onIslandCompact = [&] { ran << "compact"; };
    ASSERT_TRUE(f.load(300));
    EXPECT_EQ(f.scene.findItem("expandedPreviewChassis")->width(), 300);
    auto* model = f.scene.root()->property("model").value<QivletIslandExpandedPreviewModel*>();
    ASSERT_TRUE(model);

    QQuickItem* sound = f.scene.findItem("islandMenuButton_0");
    ASSERT_TRUE(sound);
    f.scene.click(sound);
    EXPECT_TRUE(model->isSoundMuted());
    // Looks for the key itself, not its value: in a fresh home even a stored "unmuted" would be a
    // trace of the click.
    EXPECT_FALSE(UserDefaults::standard().contains(QString::fromLatin1(NimboBarIslandSoundSettings::soundMutedKey)));
    f.scene.click(sound);
    EXPECT_FALSE(model->isSoundMuted());

    // One key and the second menu button are clicked as well, and the list of callbacks must still
    // be empty.
    f.scene.click(f.scene.findItem("commandKey_0"));
    f.scene.click(f.scene.findItem("islandMenuButton_1"));
    EXPECT_EQ(ran, QStringList{});
}
