/*
 * Drives the studio's display inspector in a real Quick scene and checks both what it shows and
 * the draft it edits. The fixture makes a studio, loads the inspector and hands it the studio's
 * own inspector model. A click then travels through the QML into the draft of mode0, where
 * display() reads it back.
 */
#include "../studio/StudioFixture.h"

#include "studio/StudioDisplayInspector.h"
#include "support/QuickScene.h"

namespace {

using ModeSlot = QivletModeSlot;

class DisplayInspectorView : public StudioFixture {
protected:
    void SetUp() override
    {
        makeStudio();
        QString error;
        root = scene.load("import QtQuick\nimport QivletConfig\nQivletStudioOLEDInspector { width: 316 }\n",
                          QSize(340, 420), &error);
        ASSERT_TRUE(root) << qPrintable(error);
        // The bindings on the model run from here on; the grab that follows renders a frame, so
        // the items are laid out before a test clicks them.
        root->setProperty("model", QVariant::fromValue<QObject*>(studio->displayInspector()));
        scene.window().grabWindow();
    }
    QQuickItem* item(const char* name) const { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    QString text(const char* name) const { return item(name)->property("text").toString(); }
    // Returns a copy of the draft as it is now, so it has to be called again after each click.
    QivletOLEDDraft display() const { return studio->studioDraft().draft(ModeSlot::mode0).oled; }

    QuickScene scene;
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(DisplayInspectorView, ButtonsAndStepperActOnTheSelectedMode)
{
    // Modes count from 0 in the code and from 1 on screen: mode0 reads as Mode 1.
    EXPECT_EQ(text("oledTargetTitle"), "当前目标：Mode 1");
    EXPECT_EQ(text("oledSpeedTitle"), "播放速度 12 FPS");
    EXPECT_EQ(text("oledStatusLine"), "Claude Code · 权限 ↵ / Esc。");
    EXPECT_TRUE(item("oledPreviewButton")->isEnabled());

    scene.click(item("oledClearButton"));
    EXPECT_EQ(display().localAssetPath, std::nullopt);
    EXPECT_FALSE(item("oledPreviewButton")->isEnabled());
    EXPECT_TRUE(item("oledPreviewPlaceholder")->isVisible());

    scene.click(item("oledRestoreButton"));
    EXPECT_EQ(display().localAssetPath, defaultAsset("claude_0"));
    EXPECT_TRUE(item("oledPreviewButton")->isEnabled());

    // Renders the restored state first, so that the stepper's button is clicked where it now
    // stands.
    scene.window().grabWindow();
    QQuickItem* up = QuickScene::findItemIn(item("oledSpeedStepper"), QStringLiteral("stepUp"));
    ASSERT_TRUE(up);
    scene.click(up);
    EXPECT_EQ(display().framesPerSecond, 13);
    EXPECT_EQ(text("oledSpeedTitle"), "播放速度 13 FPS");

    scene.click(item("oledPreviewButton"));
    EXPECT_TRUE(studio->showsOLEDPlaybackPreview());
}
