/*
 * Checks the lights drawn on the keyboard canvas, from pure functions up to painted pixels and the
 * QML view. For the first generation, look turns live values, preview state, mode and lever into
 * an effect and a base colour, and ledColors turns those, a time and a count into LED colours. For
 * the other, a config goes through OceanLightPreviewLights to squares and colours. The early tests
 * fix these functions with worked numbers, and the drawing tests then use the same functions to
 * compute the pixels they expect.
 */
#include "app/studio/KeyboardCanvasLightBar.h"
#include "app/studio/KeyboardCanvasLightBarItem.h"
#include "app/studio/OceanLightPreviewItem.h"
#include "app/studio/OceanLightPreviewLights.h"
#include "keyboard/OceanLightPreset.h"
#include "support/ManualStandardScheduler.h"
#include "support/QuickScene.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace std::chrono_literals;
using E = LightEffectStyle;
using Bar = KeyboardCanvasLightBar;

// Colours compared as 8-bit channels and opacity in thousandths.
struct Rgba {
    // Rounding opacity to thousandths absorbs the small error of QColor's 16-bit alpha, so 0.15
    // can be compared exactly as 150. The stream operator below lets a failed comparison print the
    // channels.
    int r, g, b, alpha;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};
Rgba rgba(const QColor& c) { return {c.red(), c.green(), c.blue(), int(std::lround(c.alphaF() * 1000))}; }
std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "(" << c.r << "," << c.g << "," << c.b << " @" << c.alpha << ")";
}
QList<int> opacities(const QList<QColor>& colors)
{
    QList<int> out;
    for (const QColor& c : colors)
        out << int(std::lround(c.alphaF() * 1000));
    return out;
}

}  // namespace

TEST(KeyboardCanvasLightBar, LightModesMapToTheirEffectsAndAnythingElseIsOff)
{
    // Modes 1 to 6 have an effect of their own. The rest of the table covers 0, values past the
    // end and a negative one, which must all end in off instead of reading outside a range.
    const std::pair<int, E> cases[] = {{0, E::off},         {1, E::singleMove},      {2, E::rainbowMove},
                                       {3, E::rainbowWave}, {4, E::rainbowWaveSlow}, {5, E::breathing},
                                       {6, E::middleLight}, {7, E::off},             {9, E::off},
                                       {-1, E::off}};
    for (const auto& [mode, effect] : cases)
        EXPECT_EQ(Bar::lightModeToEffect(mode), effect) << mode;
}

TEST(KeyboardCanvasLightBar, FirmwareStateFollowsTheLightStateAndLeverInTheFirstModeOnly)
{
    const QColor red = Bar::firmwareRed(), blue = Bar::firmwareBlue();
    EXPECT_EQ(rgba(red), (Rgba{240, 32, 41, 1000}));
    EXPECT_EQ(rgba(blue), (Rgba{32, 80, 255, 1000}));
    struct Case {
        // The arguments after the state are the mode and the lever. Lever positions 1 and 2 both
        // give withLever, and 0 gives automatic. The colour does not depend on the lever:
        // preToolUse is blue in both columns.
        IDEState state;
        E withLever, automatic;
        QColor color;
    };
    const Case cases[] = {
        {IDEState::notification, E::off, E::off, red},
        {IDEState::permissionRequest, E::breathing, E::rainbowWave, red},
        {IDEState::postToolUse, E::singleMove, E::rainbowMove, red},
        {IDEState::preToolUse, E::singleMove, E::rainbowWave, blue},
        {IDEState::sessionStart, E::middleLight, E::middleLight, red},
        {IDEState::stop, E::middleLight, E::middleLight, red},
        {IDEState::taskCompleted, E::off, E::off, red},
        {IDEState::userPromptSubmit, E::singleMove, E::rainbowMove, red},
        {IDEState::sessionEnd, E::off, E::off, red},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bar::firmwareLEDState(c.state, 0, 1), std::make_pair(c.withLever, c.color)) << int(c.state);
        EXPECT_EQ(Bar::firmwareLEDState(c.state, 0, 2), std::make_pair(c.withLever, c.color)) << int(c.state);
        EXPECT_EQ(Bar::firmwareLEDState(c.state, 0, 0), std::make_pair(c.automatic, c.color)) << int(c.state);
        // Outside mode 0 the state no longer counts, so even preToolUse falls back from blue to
        // red along with off. A missing state gives the same pair in mode 0.
        for (int mode : {1, 2, 3, -1})
            EXPECT_EQ(Bar::firmwareLEDState(c.state, mode, 1), std::make_pair(E::off, red)) << int(c.state) << " " << mode;
    }
    EXPECT_EQ(Bar::firmwareLEDState(std::nullopt, 0, 1), std::make_pair(E::off, red));
}

TEST(KeyboardCanvasLightBar, LiveModeWinsAndIsBlueOnlyForLiveToolUseWithTheLeverOn)
{
    const QColor red = Bar::firmwareRed(), blue = Bar::firmwareBlue();
    using P = LightBarPreviewState;
    struct Case {
        // The live mode settles the effect by itself, but the colour also needs the live state and
        // the lever: mode 5 with state 3 is blue at lever 1 and red at lever 0. The preview state
        // does not fill in for a missing live state, so the third case stays red although
        // aiRunning alone would be blue. Mode 9 has no effect, yet its colour is still worked out
        // as blue.
        std::optional<int> live, liveState;
        P preview;
        int mode, lever;
        E effect;
        QColor color;
    };
    const Case cases[] = {
        {5, 3, P::stopped, 2, 1, E::breathing, blue},
        {5, 3, P::aiRunning, 0, 0, E::breathing, red},
        {5, std::nullopt, P::aiRunning, 0, 1, E::breathing, red},
        {1, 1, P::aiRunning, 0, 1, E::singleMove, red},
        {1, 259, P::aiRunning, 0, 1, E::singleMove, red},  // not a state, even though 259 & 0xFF is 3
        {9, 3, P::aiRunning, 0, 1, E::off, blue},
        // No live mode: the firmware's answer for the preview state.
        {std::nullopt, 3, P::waitingApproval, 0, 0, E::rainbowWave, red},
        {std::nullopt, std::nullopt, P::waitingApproval, 0, 1, E::breathing, red},
        {std::nullopt, std::nullopt, P::aiRunning, 0, 1, E::singleMove, blue},
        {std::nullopt, std::nullopt, P::aiRunning, 0, 0, E::rainbowWave, blue},
        {std::nullopt, std::nullopt, P::aiRunning, 3, 1, E::off, red},
        {std::nullopt, std::nullopt, P::taskCompleted, 0, 1, E::off, red},
    };
    // Without a live mode, the expected pairs for waitingApproval match those of permissionRequest
    // in the firmware test, and those for aiRunning match preToolUse. A live state that arrives
    // without a live mode is ignored. In the failure text, -99 stands for an absent value.
    for (const Case& c : cases)
        EXPECT_EQ(Bar::look(c.live, c.liveState, c.preview, c.mode, c.lever), std::make_pair(c.effect, c.color))
            << c.live.value_or(-99) << " " << c.liveState.value_or(-99) << " mode " << c.mode << " lever " << c.lever;
}

// Each expected list follows from the effect's formula at one chosen time, so a changed constant
// or phase shows up as a wrong number. Note the edge at the head: successSweep with its head at 5
// lights LED 5 as well, while chargingFlow with its head at 5 stops at LED 4.
TEST(KeyboardCanvasLightBar, LedColorsGiveCountColoursInClosedForm)
{
    const QColor red = Bar::firmwareRed();
    // Off ignores time and base colour: ten equal greys at 0.15.
    const QList<QColor> off = Bar::ledColors(E::off, 12345.6, 10, Qt::green);
    ASSERT_EQ(off.size(), 10);
    for (const QColor& c : off)
        EXPECT_EQ(rgba(c), (Rgba{0x8E, 0x8E, 0x93, 150}));
    // successSweep at t 0: the head is at −1, every LED dim.
    EXPECT_EQ(opacities(Bar::ledColors(E::successSweep, 0, 10, red)), QList<int>(10, 80));
    // The red passed in has green 32, so a green of 217 shows that the sweep uses a colour other
    // than its base colour argument.
    EXPECT_EQ(rgba(Bar::ledColors(E::successSweep, 0, 10, red)[0]).g, 217);
    // Past the head at t 1: head = 5, LEDs 0-5 bright.
    EXPECT_EQ(opacities(Bar::ledColors(E::successSweep, 1, 10, red)),
              (QList<int>{960, 960, 960, 960, 960, 960, 80, 80, 80, 80}));
    // singleMove at t 0 sits on LED 0; at 1.2 s it has swept to LED 9.
    EXPECT_EQ(opacities(Bar::ledColors(E::singleMove, 0, 10, red)).mid(0, 3), (QList<int>{940, 325, 120}));
    // The same falloff is seen from the other end. The opacity runs from 0.12 to 0.94, and a
    // neighbour one LED away gets a quarter of that span: 0.12 + 0.82 × 0.25 = 0.325.
    EXPECT_EQ(opacities(Bar::ledColors(E::singleMove, 1.2, 10, red)).mid(7), (QList<int>{120, 325, 940}));
    // breathing at t 0 is halfway: 0.5 × 0.78 + 0.12.
    EXPECT_EQ(opacities(Bar::ledColors(E::breathing, 0, 10, red)), QList<int>(10, 510));
    // middleLight at t 0: brightest at the centre, 0.275 at the ends.
    const QList<int> middle = opacities(Bar::ledColors(E::middleLight, 0, 10, red));
    EXPECT_EQ(middle.first(), 275);
    EXPECT_EQ(middle.last(), 275);
    // With ten LEDs the centre lies at 4.5, between two LEDs, so LEDs 4 and 5 are equally far from
    // it and must match.
    EXPECT_EQ(middle[4], middle[5]);
    EXPECT_GT(middle[4], 800);
    // rainbowWave at t 0: hue i/10 at brightness 0.9, opaque.
    const QList<QColor> rainbow = Bar::ledColors(E::rainbowWave, 0, 10, red);
    // Hue 0 is pure red, and brightness 0.9 gives 0.9 × 255 = 229.5, which rounds to 230. LED 5
    // then has hue 5/10, compared with a tolerance because it passes through QColor's rounding.
    EXPECT_EQ(rgba(rainbow[0]), (Rgba{230, 0, 0, 1000}));
    EXPECT_NEAR(rainbow[5].hueF(), 0.5, 0.01);
    // comet at t 0: the head is off the bar at −1.5; LED 0 is 1.5 ahead of it.
    EXPECT_EQ(opacities(Bar::ledColors(E::comet, 0, 10, red)), QList<int>(10, 80));
    // warningBlink is amber, on while sin(4πt) > 0.
    EXPECT_EQ(rgba(Bar::ledColors(E::warningBlink, 0.125, 10, red)[3]), (Rgba{255, 153, 0, 900}));
    // At 0.125 s the sine is sin(π/2) = 1, so the light is on at 0.9. At 0.375 s it is sin(3π/2) =
    // −1, so the light drops to 0.1 but does not vanish.
    EXPECT_EQ(opacities(Bar::ledColors(E::warningBlink, 0.375, 10, red))[3], 100);
    // chargingFlow at 1.5 s: the head is at 5.
    EXPECT_EQ(opacities(Bar::ledColors(E::chargingFlow, 1.5, 10, red)),
              (QList<int>{850, 850, 850, 850, 850, 80, 80, 80, 80, 80}));
}

TEST(KeyboardCanvasLightBar, EveryEffectGivesExactlyCountFiniteColoursForAnyCount)
{
    for (const E effect : LightEffectStyles::allCases) {
        // A count of zero or below gives an empty list, so a caller can loop over the result
        // without checking the count first.
        EXPECT_TRUE(Bar::ledColors(effect, 3.3, 0, Qt::red).isEmpty());
        EXPECT_TRUE(Bar::ledColors(effect, 3.3, -2, Qt::red).isEmpty());
        for (int count : {1, 2, 10}) {
            // The time is as large as the seconds since 1970 that the drawn item passes in, so an
            // effect must keep its phase finite and in range at that size. Count 1 is included
            // because a formula that divides by count − 1 would fail there.
            const QList<QColor> colors = Bar::ledColors(effect, 1.7e9 + 0.37, count, Bar::firmwareRed());
            ASSERT_EQ(colors.size(), count) << LightEffectStyles::rawValue(effect).toStdString();
            for (const QColor& c : colors) {
                EXPECT_TRUE(c.isValid());
                EXPECT_TRUE(std::isfinite(c.alphaF()) && c.alphaF() >= 0 && c.alphaF() <= 1)
                    << LightEffectStyles::rawValue(effect).toStdString() << " count " << count;
            }
        }
    }
    // A lone LED is the centre: full middle weight, not a division by zero.
    EXPECT_EQ(opacities(Bar::ledColors(E::middleLight, 0, 1, Qt::red)), QList<int>{925});
}

TEST(OceanLightPreviewLights, PlacesTheGridOnTheCanvas)
{
    OceanLightConfig config;
    config.imuEnabled = false;
    const OceanLightPreviewLights lights(config, 3, 14);
    const QSizeF canvas(300, 40);
    EXPECT_DOUBLE_EQ(OceanLightPreviewLights::diameter(canvas, 3, 14), 7);
    // The first light's centre is at (8, 5), with half of the diameter 7 taken off for the corner.
    // The margins are 8 at the sides and 5 above and below, leaving 300 − 16 = 284 and 40 − 10 =
    // 30 for the grid. The time 100 has no effect while the IMU is off.
    EXPECT_EQ(lights.square(0, 0, canvas, 100), QRectF(4.5, 1.5, 7, 7));
    EXPECT_NEAR(lights.square(2, 13, canvas, 100).x(), 8 + 284.0 - 3.5, 1e-9);
    EXPECT_NEAR(lights.square(2, 13, canvas, 100).y(), 5 + 30 - 3.5, 1e-9);
    // With the IMU on the rows sway: row 0, column 0 at t 0 is shifted by 2.2 sin(0).
    config.imuEnabled = true;
    const OceanLightPreviewLights swaying(config, 3, 14);
    // Row 1 rests at 5 + 15 = 20. Its phase of 0.85 moves it by 2.2 × 0.751 = 1.65 at time 0, so
    // the top edge is at about 18.15.
    EXPECT_NEAR(swaying.square(1, 0, canvas, 0).y(), 5 + 15 + 2.2 * std::sin(0.85) - 3.5, 1e-9);
    // A small canvas and a single light never give a negative size.
    EXPECT_DOUBLE_EQ(OceanLightPreviewLights::diameter(QSizeF(10, 4), 1, 1), 0);
    // One row and one column leave no gap between lights to divide by, yet the diameter is the
    // same 7 as in the full grid.
    EXPECT_DOUBLE_EQ(OceanLightPreviewLights::diameter(QSizeF(100, 40), 1, 1), 7);
}

TEST(OceanLightPreviewLights, ColoursRunAlongThePaletteAndDimWithBrightness)
{
    OceanLightConfig config;
    config.imuEnabled = false;
    const QList<QColor>& palette = OceanLightPreset::preset(1).previewColors;
    // The lights carry brightness in their alpha, and QColor's equality includes alpha, so the
    // colour is made opaque before it is looked up in the palette.
    const auto paletteIndex = [&palette](QColor c) {
        c.setAlphaF(1);
        return int(palette.indexOf(c));
    };
    const OceanLightPreviewLights lights(config, 3, 14);
    for (double t : {0.0, 0.7, 1.9, 3.1}) {
        for (int row = 0; row < 3; ++row) {
            // Lights are numbered row by row, so row * 14 is the left end of a row and row * 14 +
            // 13 its right end. The palette index stays at 1 or below on the left and at 1 or
            // above on the right while the colours move with time.
            EXPECT_LE(paletteIndex(lights.color(row * 14, t)), 1) << t;        // x = 0
            EXPECT_GE(paletteIndex(lights.color(row * 14 + 13, t)), 1) << t;   // x = 1
        }
    }
    // Flow at t 0, light 0: q = 0, v = 0.5: colour 0 at 0.92 × (0.22 + 0.78 × 0.85 × 0.5).
    EXPECT_EQ(rgba(lights.color(0, 0)), (Rgba{0x32, 0xC8, 0xE8, 507}));
    // A stored preset id that matches none shows preset 1.
    config.selectedPresetId = 42;
    EXPECT_EQ(rgba(OceanLightPreviewLights(config, 3, 14).color(5, 2)), rgba(lights.color(5, 2)));
    // Brightness 0.05 is already low enough for the unlit look, the same grey at 0.15 that the
    // light bar shows for off. Zero and negative values give that grey too, not a negative
    // opacity.
    for (double b : {0.05, 0.0, -1.0}) {
        config.brightness = b;
        const OceanLightPreviewLights dim(config, 3, 14);
        for (int i = 0; i < dim.count(); ++i)
            ASSERT_EQ(rgba(dim.color(i, 7.5)), (Rgba{0x8E, 0x8E, 0x93, 150})) << b;
    }
}

TEST(AnimatedLights, RedrawOnTheSchedulerOnlyWhileShown)
{
    // The QML below is never handed this scheduler, yet the items' ticker lands on it, so it has
    // to exist before the scene loads. Being declared first, it also outlives the scene's items.
    ManualStandardScheduler manual;
    QuickScene scene;
    // The preview sits inside a box of its own so that hiding the box changes its effective
    // visibility without touching the preview's own property or the LED bar.
    QQuickItem* root = scene.load(
        "import QtQuick\nimport QivletConfig\nItem {\n"
        "  KeyboardCanvasLightBarItem { objectName: 'leds'; width: 300; height: 40 }\n"
        "  Item { objectName: 'box'; OceanLightPreviewView { objectName: 'preview'; width: 300; height: 40 } }\n}\n",
        QSize(400, 200));
    ASSERT_TRUE(root);
    auto* leds = scene.find<KeyboardCanvasLightBarItem>(QStringLiteral("leds"));
    auto* lights = scene.find<OceanLightPreviewItem>(QStringLiteral("oceanLights"));
    ASSERT_TRUE(leds && lights);
    EXPECT_TRUE(leds->isAnimating());
    EXPECT_TRUE(lights->isAnimating());
    // One ticker for both.
    EXPECT_EQ(manual.scheduler.pendingCount(), 1u);
    EXPECT_EQ(manual.scheduler.nextDue(), std::optional(AnimatedLightsItem::framePeriod));
    // The time drawn is the clock's, in seconds since 1970.
    EXPECT_DOUBLE_EQ(leds->seconds(), double(manual.scheduler.clock().now().toMSecsSinceEpoch()) / 1000);

    // Hiding an ancestor takes the preview off the ticker; the other keeps it going.
    scene.find(QStringLiteral("box"))->setVisible(false);
    EXPECT_FALSE(lights->isAnimating());
    EXPECT_TRUE(leds->isAnimating());
    // The ticker is shared, so one item leaving it must not cancel it for the other. The pending
    // call goes away when no shown item is left, as after the window is hidden.
    EXPECT_EQ(manual.scheduler.pendingCount(), 1u);
    scene.find(QStringLiteral("box"))->setVisible(true);
    EXPECT_TRUE(lights->isAnimating());

    // A hidden window stops both; gone, nothing is left on the scheduler.
    scene.window().hide();
    EXPECT_FALSE(leds->isAnimating());
    EXPECT_FALSE(lights->isAnimating());
    EXPECT_EQ(manual.scheduler.pendingCount(), 0u);
    scene.window().show();
    EXPECT_TRUE(leds->isAnimating());
    scene.clear();
    EXPECT_EQ(manual.scheduler.pendingCount(), 0u);
}

TEST(CanvasLightBar, EachGenerationShowsItsOwnBarAndTheFirstFollowsItsInputs)
{
    QuickScene scene;
    // Builds the whole canvas view anew from the given property text, so the tests look items up
    // again after each load instead of keeping earlier pointers.
    const auto load = [&scene](const QString& properties) {
        return scene.load(("import QtQuick\nimport QivletConfig\nQivletIslandKeyboardCanvasView {\n"
                           "  width: 1090; height: 540\n" + properties + "\n}\n")
                              .toUtf8(),
                          QSize(1090, 540));
    };
    ASSERT_TRUE(load(QStringLiteral("deviceGeneration: 'zv2'; oceanLightConfig: ({selectedPresetId: 3, powerSwitchEnabled: false})")));
    auto* ocean = scene.find<OceanLightPreviewItem>(QStringLiteral("oceanLights"));
    ASSERT_TRUE(ocean);
    EXPECT_FALSE(scene.find(QStringLiteral("firstGenerationLeds"))->isVisible());
    EXPECT_EQ(ocean->config().selectedPresetId, 3);
    EXPECT_EQ(ocean->rowCount(), 3);
    EXPECT_EQ(ocean->ledsPerRow(), 14);
    // With the power switch off the lights are hidden and a text saying that the light effect is
    // off takes their place. The item still holds its config, so the preset and the grid size can
    // be read while it is hidden.
    EXPECT_FALSE(ocean->isVisible());
    EXPECT_EQ(scene.find(QStringLiteral("oceanLightsOff"))->property("text").toString(), QStringLiteral("灯效已关闭"));
    EXPECT_TRUE(scene.find(QStringLiteral("oceanLightsOff"))->isVisible());

    struct Case {
        const char* properties;
        const char* effect;
    };
    // These are cases of look again, now set through QML properties: switchState is the lever and
    // modeSlot the mode. The fourth case goes dark because of slot 2, while the fifth keeps
    // breathing in that slot because a live mode is set.
    const Case cases[] = {
        {"lightBarPreview: 'waitingApproval'; switchState: 0", "rainbowWave"},
        {"lightBarPreview: 'waitingApproval'; switchState: 1", "breathing"},
        {"lightBarPreview: 'aiRunning'; switchState: 1", "singleMove"},
        {"lightBarPreview: 'aiRunning'; switchState: 1; modeSlot: 2", "off"},
        {"liveLightMode: 5; liveIDEStateValue: 3; switchState: 1; modeSlot: 2", "breathing"},
        {"liveLightMode: 9", "off"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(load(QStringLiteral("deviceGeneration: 'zv1'; ") + QLatin1String(c.properties)));
        auto* leds = scene.find<KeyboardCanvasLightBarItem>(QStringLiteral("firstGenerationLeds"));
        ASSERT_TRUE(leds);
        EXPECT_TRUE(leds->isVisible());
        EXPECT_FALSE(scene.find(QStringLiteral("oceanLightPreview"))->isVisible());
        EXPECT_EQ(leds->effectValue(), QLatin1String(c.effect)) << c.properties;
    }
    // Live blue needs the live state 3 and the lever on.
    ASSERT_TRUE(load(QStringLiteral("deviceGeneration: 'zv1'; liveLightMode: 5; liveIDEStateValue: 3; switchState: 1")));
    EXPECT_EQ(scene.find<KeyboardCanvasLightBarItem>(QStringLiteral("firstGenerationLeds"))->baseColor(),
              KeyboardCanvasLightBar::firmwareBlue());
}

TEST(CanvasLightBarDrawing, EachLedIsItsColourWithAFainterGlowAroundIt)
{
    // Scale 2 paints the same bar at twice the pixel density, so sizes that hold in item units at
    // one scale must hold at the other.
    for (const double scale : {1.0, 2.0}) {
        KeyboardCanvasLightBarItem bar;
        bar.setSize(QSizeF(360, 55));
        bar.setLightBarPreviewValue(QStringLiteral("waitingApproval"));
        bar.setSwitchState(1);  // breathing red: every LED translucent
        const double t = 1.7e9;
        QImage image(int(360 * scale), int(55 * scale), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            // The painter lives in a block of its own, so painting has ended before the pixels are
            // read.
            QPainter painter(&image);
            painter.scale(scale, scale);
            bar.paintAt(&painter, t);
        }
        const QList<QColor> colors = Bar::ledColors(E::breathing, t, 10, Bar::firmwareRed());
        for (int i : {0, 4, 9}) {
            const QRectF led = KeyboardCanvasLightBarItem::ledRect(i, bar.size());
            // Takes a point in item units and multiplies it by the scale to find the image pixel.
            const auto at = [&](double x, double y) { return image.pixelColor(int(x * scale), int(y * scale)); };
            const QColor centre = at(led.center().x(), led.center().y());
            // The centre has the LED's own opacity, so the glow adds nothing beneath it. A glow of
            // opacity g showing through a translucent LED of opacity a would raise it to a + g ×
            // (1 − a).
            EXPECT_NEAR(centre.alphaF(), colors[i].alphaF(), 0.02) << "LED " << i << " scale " << scale;
            EXPECT_NEAR(centre.red(), 240, 2);
            EXPECT_NEAR(centre.green(), 32, 2);
            const QColor glow = at(led.center().x(), led.bottom() + 0.6);
            EXPECT_GT(glow.alpha(), 0) << "LED " << i;
            EXPECT_LT(glow.alphaF(), 0.4 * centre.alphaF()) << "LED " << i;
            // The glow must still be visible 0.6 below the LED and completely gone by 4 below.
            EXPECT_EQ(at(led.center().x(), led.bottom() + 4).alpha(), 0) << "LED " << i;
        }
    }
}

TEST(CanvasLightBarDrawing, PreviewDrawsEachLightInItsColourAndNothingWithThePowerOff)
{
    OceanLightPreviewItem preview;
    preview.setSize(QSizeF(300, 40));
    OceanLightConfig config;
    config.imuEnabled = false;
    preview.setConfig(config);
    QImage image(300, 40, QImage::Format_ARGB32);
    // Clears the image first, so the second call cannot show lights left from the first one.
    const auto paint = [&] {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        preview.paintAt(&painter, 5);
    };
    paint();
    const OceanLightPreviewLights lights(config, 3, 14);
    // The light's centre: its colour, under its halo at 0.22 of its opacity.
    const QColor first = image.pixelColor(8, 5);
    const QColor expected = lights.color(0, 5);
    EXPECT_NEAR(first.red(), expected.red(), 3);
    EXPECT_NEAR(first.green(), expected.green(), 3);
    EXPECT_NEAR(first.blue(), expected.blue(), 3);
    const double a = expected.alphaF();
    // Here the halo does overlap the light, and two layers of one colour change the opacity but
    // not the hue. For a = 0.5 the sum is 0.5 + 0.22 × 0.5 × 0.5 = 0.555.
    EXPECT_NEAR(first.alphaF(), a + 0.22 * a * (1 - a), 0.02);
    // Row 0 ends at 8.5 and row 1 starts at 16.5, so y = 12 is in the gap. At x = 150 the point is
    // also midway between two columns, beyond the reach of the halos.
    EXPECT_EQ(image.pixelColor(150, 12).alpha(), 0);  // between the rows

    config.powerSwitchEnabled = false;
    preview.setConfig(config);
    paint();
    EXPECT_EQ(image.pixelColor(8, 5).alpha(), 0);
}
