/*
 * Loads the QML of the voice capsule and the status panel and checks it against the model and
 * controller behind them. For the capsule, a model on a doubled speech service is set on a scene,
 * clicks go in and texts are read back. For the status panel, the controller's first state makes a
 * window through a factory, and its flags, geometry and title are then read.
 */
#include "FakeFloatingPanel.h"
#include "app/voice/FloatingPanelWindow.h"
#include "app/voice/VoiceInputFloatingHUDModel.h"
#include "app/voice/VoiceStatusHUDWindow.h"
#include "platform/FakeScreenLayout.h"
#include "platform/FloatingWindowHints.h"
#include "support/QmlLoadCheck.h"
#include "support/QuickScene.h"
#include "support/SpeechServiceFixture.h"
#include "ui/FakeDesktopReduceMotion.h"
#include "voice/VoiceStatusHUDController.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

// Counts the calls in place of changing the window, so the test can tell that a shown window was
// given its hints exactly once.
struct RecordingHints final : FloatingWindowHints {
    int applied = 0;
    void apply(QWindow&) override { ++applied; }
};

QString textOf(QuickScene& scene, const char* name)
{
    QObject* item = scene.find<QObject>(name);
    // A missing item gives a marker text, so a renamed object cannot pass for one whose text is
    // empty.
    return item ? item->property("text").toString() : QString("<none>");
}

}  // namespace

TEST(VoicePanelViews, LoadWithoutWarnings)
{
    const QStringList files = QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/QivletConfig/voice"));
    // These two names guard the loop: an empty or wrong directory would otherwise pass without a
    // single file loaded.
    ASSERT_TRUE(files.contains("VoiceInputFloatingHUD.qml"));
    ASSERT_TRUE(files.contains("VoiceStatusHUDView.qml"));
    for (const QString& file : files)
        EXPECT_EQ(QmlLoadCheck::warnings(QmlLoadCheck::moduleFile("QivletConfig", "voice/" + file)), QStringList())
            << qPrintable(file);
}

TEST(VoicePanelViews, CapsuleShowsItsFacesAndSendsItsButtons)
{
    SpeechServiceFixture f;
    NativeSpeechTranscriptionService& speech = f.makeService();
    FakeDesktopReduceMotion reduceMotion;
    int cancels = 0;
    int confirms = 0;
    VoiceInputFloatingHUDModel model(speech, {[&] { ++cancels; }, [&] { ++confirms; }, {}, {}}, f.scheduler,
                                     reduceMotion);
    QuickScene scene;
    QString error;
    ASSERT_TRUE(scene.load("import QtQuick\nimport QivletConfig\nVoiceInputFloatingHUD { width: 180; height: 58 }\n",
                           {180, 58}, &error))
        << qPrintable(error);
    // The model is handed over after loading, as a plain QObject pointer; it is declared before
    // the scene and so outlives it.
    scene.root()->setProperty("model", QVariant::fromValue<QObject*>(&model));
    auto* cancel = scene.find<QQuickItem>("cancelButton");
    auto* confirm = scene.find<QQuickItem>("confirmButton");
    ASSERT_TRUE(cancel && confirm);

    speech.setRecording(true);
    EXPECT_TRUE(cancel->isVisible());
    scene.click(cancel);
    scene.click(confirm);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(confirms, 1);

    speech.setRecording(false);
    speech.setStatusMessage("正在结束录音并整理文字…");
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_EQ(textOf(scene, "faceText"), "Thinking");
    // The tidying status line is still set, so this also shows that a commit takes precedence over
    // it.
    speech.setLastCommittedText("你好");
    EXPECT_EQ(textOf(scene, "faceText"), "Done");
}

TEST(VoicePanelViews, StatusPanelWindowIsANonActivatingToolWindowThatPassesClicks)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ManualScheduler scheduler;
    FakeScreenLayout screens;
    screens.axis = 900;  // the primary screen's bottom in window coordinates
    RecordingHints hints;
    VoiceStatusHUDController controller(scheduler, screens);
    FloatingPanelWindow* made = nullptr;
    // The factory uses the engine, screens and hints by reference, so they are declared before the
    // window that calls it. The raw pointer just watches the panel, whose ownership goes to the
    // caller.
    VoiceStatusHUDWindow window(controller, [&](VoiceStatusHUDController& c) -> std::unique_ptr<FloatingPanel> {
        auto panel = std::make_unique<FloatingPanelWindow>(
            engine, QmlLoadCheck::moduleFile("QivletConfig", "voice/VoiceStatusHUDPanel.qml"),
            QVariantMap{{"controller", QVariant::fromValue<QObject*>(&c)}},
            FloatingPanelWindow::Options{VoiceStatusHUDController::kPanelSize, true}, screens, hints);
        made = panel.get();
        return panel;
    });
    EXPECT_EQ(made, nullptr);  // no window before the first state

    controller.show({VoiceStatusHUDState::Kind::warning, "识别失败", "请重试或检查语音权限"});
    ASSERT_TRUE(made && made->window());
    QQuickWindow* w = made->window();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(hints.applied, 1);
    const Qt::WindowFlags flags = w->flags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    // Bottom-left (590, 44) on a 900-high primary screen is window y 900 − 44 − 58.
    EXPECT_EQ(w->geometry(), QRect(590, 798, 260, 58));
    // The panel's own frame turns the window's place back into bottom-left coordinates: 900 − 798
    // − 58 = 44.
    EXPECT_EQ(made->frame(), QRectF(590, 44, 260, 58));

    auto* title = w->findChild<QObject*>("title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), "识别失败");

    controller.hide();
    // Hiding must not destroy the window, as w is still read here.
    EXPECT_FALSE(w->isVisible());
}
