/*
 * Loads the island's QML modules into a scene and checks them as the user meets them: sizes,
 * texts, visibility and clicks. Items are looked up by name, so renaming one in QML breaks the
 * lookup here. Animation time moves only when a test advances the manual scheduler, which lets the
 * shared ticker's frames be compared with values computed separately. The state and timer of the
 * last test live in C++ and reach QML as context properties, and changes are followed in both
 * directions.
 */
#include "../ui/TestAppearance.h"

#include "app/island/NimboBarCommandKeyPadModel.h"
#include "app/island/NimboBarPetAnimator.h"
#include "island/NimboBarFocusTimerStore.h"
#include "island/NimboBarState.h"
#include "support/ManualStandardScheduler.h"
#include "support/QmlLoadCheck.h"
#include "support/QuickScene.h"
#include "support/TempHome.h"
#include "ui/AnimatedLightsItem.h"
#include "ui/AnimatedLightsTicker.h"

#include <QQmlContext>
#include <QQmlProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

// The island's modules as views: the key pad's row, the pet's animation on the
// shared ticker and the base strip's focus button.

namespace {

using namespace std::chrono_literals;

// Kept as JavaScript text so that padQml can cut it with slice. The order fixes the indexes used
// below: approve is 1, reject is 2, and submit, with the subtitle that overflows, is 3.
const char* const kKeys = R"qml(
    [{ id: "voice", title: "Voice", subtitle: "Hold to talk", systemName: "mic", tint: "#BF59F2" },
     { id: "approve", title: "Approve", subtitle: "Y", systemName: "checkmark.circle.fill", tint: "#42E86B" },
     { id: "reject", title: "Reject", subtitle: "N", systemName: "xmark.circle.fill", tint: "#FF7359" },
     { id: "submit", title: "Submit", subtitle: "A rather long subtitle that does not fit", systemName: "return", tint: "#56C2FF" }]
)qml";

// A count of 2 yields ".slice(0, 2)", which is voice and approve; 0 yields an empty row. The
// highlighted status is approval for every count.
QByteArray padQml(int count)
{
    return QByteArray("import QtQuick\nimport QivletConfig\nimport NimboBar\n"
                      "NimboBarCommandKeyPad { width: 400; highlightStatus: NimboBarAgentStatuses.NimboBarAgentStatus.approval\n"
                      "    keys: ")
           + kKeys + ".slice(0, " + QByteArray::number(count) + ")\n}\n";
}

}  // namespace

TEST(IslandModuleViews, EveryViewLoadsWithoutWarningsInBothAppearances)
{
    TempHome home;
    const QStringList files = QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/QivletConfig/island"));
    // Guards the loop below: with an empty file list it would load nothing and still pass.
    ASSERT_TRUE(files.contains("NimboBarAIPetOLED.qml"));
    for (const auto mode : {QivletAppearanceMode::Light, QivletAppearanceMode::Dark}) {
        // Lives for one pass of the outer loop, so the first appearance is torn down before the
        // second is set up.
        TestAppearance appearance(mode);
        for (const QString& file : files)
            EXPECT_EQ(QmlLoadCheck::warnings(QmlLoadCheck::moduleFile("QivletConfig", "island/" + file)).join('\n').toStdString(),
                      "")
                << qPrintable(file);
    }
}

TEST(IslandModuleViews, KeysShareTheRowAndReportTheirIndex)
{
    TempHome home;
    QuickScene scene;
    for (int count : {1, 2, 4}) {
        QString error;
        QQuickItem* pad = scene.load(padQml(count), QSize(400, 100), &error);
        ASSERT_TRUE(pad) << qPrintable(error);
        // The keys split what the gaps of 10 leave over: one key gets 400, two get 195 each, four
        // get (400 - 30) / 4 = 92.5. The tolerance of 0.5 leaves room for rounding to whole
        // pixels.
        const double expected = (400 - 10.0 * (count - 1)) / count;
        for (int i = 0; i < count; ++i) {
            QQuickItem* key = scene.findItem("commandKey_" + QString::number(i));
            ASSERT_TRUE(key) << count << " " << i;
            EXPECT_NEAR(key->width(), expected, 0.5) << count << " " << i;
            EXPECT_EQ(key->height(), 64);
        }
        EXPECT_FALSE(scene.findItem("commandKey_" + QString::number(count)));
    }

    // Approval: approve and reject stand out; the long subtitle keeps to one line.
    QQuickItem* pad = scene.load(padQml(4), QSize(400, 100));
    ASSERT_TRUE(pad);
    for (int i = 0; i < 4; ++i) {
        QQuickItem* key = scene.findItem("commandKey_" + QString::number(i));
        QQuickItem* face = QuickScene::findItemIn(key, "keycapFace");
        ASSERT_TRUE(face);
        // Approve and reject, by their place in kKeys.
        const bool emphasized = i == 1 || i == 2;
        EXPECT_EQ(key->property("emphasized").toBool(), emphasized) << i;
        // The border is a grouped property, and a dotted name is resolved by QQmlProperty but not
        // by QObject::property.
        EXPECT_DOUBLE_EQ(QQmlProperty::read(face, "border.width").toDouble(), emphasized ? 1.2 : 1) << i;
    }
    QQuickItem* subtitle = QuickScene::findItemIn(scene.findItem("commandKey_3"), "keycapSubtitle");
    // Both checks are needed: truncated shows that the text was cut, and the line count that it
    // did not wrap instead.
    EXPECT_TRUE(subtitle->property("truncated").toBool());
    EXPECT_EQ(subtitle->property("lineCount").toInt(), 1);

    // The string form of the signal is needed because keyClicked is not a member of QQuickItem,
    // the type the test holds the pad by.
    QSignalSpy clicked(pad, SIGNAL(keyClicked(int)));
    scene.click(scene.findItem("commandKey_2"));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.first().first().toInt(), 2);

    // An empty list must still load as a view, only without keys.
    ASSERT_TRUE(scene.load(padQml(0), QSize(400, 100)));
    EXPECT_FALSE(scene.findItem("commandKey_0"));
}

TEST(IslandModuleViews, ThePetMovesOnTheSharedTickerOnlyWhileItHasAStyleAndIsShown)
{
    TempHome home;
    // Takes the place of real time for the ticker. Declared before the scene, it outlives the
    // animated items in it.
    ManualStandardScheduler manual;
    QuickScene scene;
    QString error;
    QQuickItem* pet = scene.load(R"qml(
import QtQuick
import QivletConfig
import NimboBar
NimboBarAIPetOLED {
    width: 320
    status: NimboBarAgentStatuses.NimboBarAgentStatus.thinking
    taskTitle: "Analyzing context"
    progress: 0.4
    appearance: ({ skinId: "minimalDot", showsTaskTitle: true, showsProgress: true, showsStatusLabel: true,
                   petSize: "medium", animationStyle: "breathe", animationSpeed: "normal",
                   statusOverrides: { coding: { animationStyle: "none" } } })
}
)qml",
                                 QSize(320, 100), &error);
    ASSERT_TRUE(pet) << qPrintable(error);
    EXPECT_EQ(pet->height(), 70);
    EXPECT_EQ(QQmlProperty::read(pet, "Accessible.name", qmlContext(pet)).toString(), "AI Pet：Thinking");
    auto* animator = pet->findChild<NimboBarPetAnimator*>("petAnimator");
    QQuickItem* face = scene.findItem("petFace");
    ASSERT_TRUE(animator && face);
    EXPECT_TRUE(animator->isAnimating());
    EXPECT_TRUE(AnimatedLightsTicker::shared().isTicking());

    // Each tick puts the frame of its moment on the pet.
    for (int frame = 0; frame < 3; ++frame) {
        // Moves the clock by one frame period, so each pass of the loop checks the pet after a
        // fresh tick.
        manual.scheduler.advance(AnimatedLightsItem::framePeriod);
        // The animation takes seconds counted from a shifted origin. The phase within a period
        // depends on that origin, so the expected frame needs the same shift as the animator; a
        // different one would give other values for the same tick.
        const double t = double(manual.scheduler.clock().now().toMSecsSinceEpoch()) / 1000 - 978307200;
        const auto expected = NimboBarPetAnimation::frame(NimboBarPetAnimationStyle::breathe,
                                                          NimboBarPetAnimationSpeed::normal, t);
        EXPECT_DOUBLE_EQ(face->scale(), expected.scale);
        EXPECT_DOUBLE_EQ(face->opacity(), expected.opacity);
    }
    QQuickItem* fill = scene.findItem("petProgressFill");
    QQuickItem* track = scene.findItem("petProgressTrack");
    // The pointers come first in the chain, so isVisible is reached only when both items exist.
    ASSERT_TRUE(fill && track && track->isVisible());
    EXPECT_NEAR(fill->width(), track->width() * 0.4, 0.01);

    // A hidden window takes no ticks.
    scene.window().hide();
    EXPECT_FALSE(AnimatedLightsTicker::shared().isTicking());
    // The flag alone is not enough: no wake-up may be left in the scheduler while the window is
    // hidden. Showing the window must then start the ticker again without any change to the pet.
    EXPECT_EQ(manual.scheduler.pendingCount(), 0u);
    scene.window().show();
    EXPECT_TRUE(AnimatedLightsTicker::shared().isTicking());

    // The override stills coding alone: off the ticker, drawn as it stands.
    pet->setProperty("status", int(NimboBarAgentStatus::coding));
    EXPECT_FALSE(animator->isAnimating());
    EXPECT_FALSE(AnimatedLightsTicker::shared().isTicking());
    // Stopping returns the face to full scale and opacity and does not freeze it in the last
    // frame, which would leave the pet slightly shrunk and dimmed.
    EXPECT_EQ(face->scale(), 1);
    EXPECT_EQ(face->opacity(), 1);
    // Approval has no entry in statusOverrides, so the look's breathe style applies and the
    // animator starts again.
    pet->setProperty("status", int(NimboBarAgentStatus::approval));
    EXPECT_TRUE(animator->isAnimating());
}

TEST(IslandModuleViews, TheBaseStripFocusButtonTogglesTheTimer)
{
    TempHome home;
    ManualStandardScheduler manual;
    NimboBarFocusTimerStore timer(nullptr, nullptr);
    NimboBarState state;
    state.setKeyboardConnected(true);
    state.setBatteryLevel(75);
    // Declared after the state and the timer, the scene is destroyed before them, so its bindings
    // do not outlive the objects they read.
    QuickScene scene;
    // Both names must be in the context before the load, as the bindings look them up while the
    // strip is created.
    scene.engine().rootContext()->setContextProperty("testState", &state);
    scene.engine().rootContext()->setContextProperty("testTimer", &timer);
    QString error;
    ASSERT_TRUE(scene.load("import QtQuick\nimport QivletConfig\n"
                           "NimboBarMagneticBaseStatus { width: 360; islandState: testState; focusTimer: testTimer }\n",
                           QSize(360, 60), &error))
        << qPrintable(error);
    EXPECT_EQ(scene.findItem("linkText")->property("text").toString(), "Connected");
    EXPECT_EQ(scene.findItem("batteryText")->property("text").toString(), "75%");
    EXPECT_FALSE(scene.findItem("leverChip")->isVisible());
    state.setLeverKnown(true);
    EXPECT_TRUE(scene.findItem("leverChip")->isVisible());
    EXPECT_EQ(scene.findItem("leverText")->property("text").toString(), "Ask");
    // The battery level stays at 75 here; the label is hidden because the link is gone, not
    // because the level is.
    state.setKeyboardConnected(false);
    EXPECT_EQ(scene.findItem("linkText")->property("text").toString(), "Offline");
    EXPECT_FALSE(scene.findItem("batteryLabel")->isVisible());

    // The clicks go through QML to the C++ timer, and the title comes back from it, so both
    // directions are covered.
    scene.click(scene.findItem("focusButton"));
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(scene.findItem("focusTitle")->property("text").toString(), "专注中");
    scene.click(scene.findItem("focusButton"));
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(scene.findItem("focusTitle")->property("text").toString(), "专注");
}
