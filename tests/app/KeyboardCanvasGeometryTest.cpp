/*
 * Pins down the arithmetic that places the keyboard canvas and picks its captions. The layout is
 * written in design units on a grid 54 high and 109 wide, or 122 wide for the embedded appearance.
 * A frame of these proportions is first fitted into the offered size; hotspots, tracks and screws
 * then scale with that frame, and label sizes are derived from the size of their hotspot. Parts
 * that a device generation lacks come back as empty optionals, so a test checks for a value or
 * asks only for parts that exist.
 */
#include "studio/KeyboardCanvasCaptions.h"
#include "app/studio/KeyboardCanvasGeometry.h"

#include <gtest/gtest.h>

namespace {

using G = KeyboardCanvasGeometry;
constexpr auto light = KeyboardCanvasAppearance::studioLight;
constexpr auto embedded = KeyboardCanvasAppearance::nimboBarEmbedded;

// Compares side by side with a tolerance, since scaled values such as 29.2 * 7.5 are not exact in
// binary. The text names the case that failed.
void expectRect(const QRectF& actual, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}

QRectF scaled(const QRectF& design, double k) { return {design.x() * k, design.y() * k, design.width() * k, design.height() * k}; }

}  // namespace

TEST(KeyboardCanvasGeometry, FitsTheKeyboardAtItsProportionsCentredBothWays)
{
    struct Case {
        const char* what;
        KeyboardCanvasAppearance appearance;
        QSizeF offered;
        QRectF frame;
    };
    // The scale is the smaller of width / grid width and height / 54. For 1000 by 216 that is
    // min(9.17, 4) = 4, a frame of 436 by 216 with 282 free on each side. For 218 by 400 it is 2,
    // a frame of 218 by 108 with 146 above and below. An empty offer gives an empty frame at the
    // origin.
    const Case cases[] = {
        {"wide offer: full height, centred across", light, {1000, 216}, {(1000 - 436) / 2.0, 0, 436, 216}},
        {"narrow offer: full width, centred down", light, {218, 400}, {0, (400 - 108) / 2.0, 218, 108}},
        {"exact proportions", light, {109, 54}, {0, 0, 109, 54}},
        {"embedded grid is wider", embedded, {1000, 108}, {(1000 - 244) / 2.0, 0, 244, 108}},
        {"embedded narrow", embedded, {244, 500}, {0, (500 - 108) / 2.0, 244, 108}},
        {"nothing offered", light, {0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        expectRect(G::fit(c.appearance, c.offered), c.frame, c.what);
}

TEST(KeyboardCanvasGeometry, HotspotsScaleWithTheFrame)
{
    struct Case {
        const char* what;
        KeyboardCanvasAppearance appearance;
        DeviceGeneration generation;
        QivletStudioPart part;
        QRectF design;
    };
    // The designs are in grid units. At scale 2 the first row becomes 19, 58.4, 30 by 33.6. The
    // key pitch differs by generation: 16 units on zv2, 17 on zv1.
    const Case cases[] = {
        {"zv2 key1", light, DeviceGeneration::zv2, QivletStudioPart::key1, {9.5, 29.2, 15, 16.8}},
        {"zv2 key4", light, DeviceGeneration::zv2, QivletStudioPart::key4, {57.5, 29.2, 15, 16.8}},
        {"zv1 key3", light, DeviceGeneration::zv1, QivletStudioPart::key3, {44.2, 29.2, 16.2, 16.8}},
        {"zv1 lever", light, DeviceGeneration::zv1, QivletStudioPart::toggleSwitch, {87.8, 35.6, 6.8, 10.6}},
        {"zv1 lever embedded", embedded, DeviceGeneration::zv1, QivletStudioPart::toggleSwitch, {87.8, 35.6, 6.8, 10.6}},
        {"zv1 light bar", embedded, DeviceGeneration::zv1, QivletStudioPart::lightBar, {10.2, 7.7, 56.3, 8.6}},
    };
    for (const Case& c : cases) {
        // Two scales, so that a size fixed in points cannot pass by matching at one of them.
        for (double k : {2.0, 7.5}) {
            const G geometry(c.appearance, c.generation, QSizeF(G::designWidth(c.appearance) * k, 54 * k));
            // Must come first: the next line dereferences the optional.
            ASSERT_TRUE(geometry.hotspot(c.part).has_value()) << c.what;
            expectRect(*geometry.hotspot(c.part), scaled(c.design, k), c.what);
        }
    }
}

TEST(KeyboardCanvasGeometry, TheEmbeddedAppearanceWidensTheGridAndMovesTheRightHandParts)
{
    struct Case {
        const char* what;
        DeviceGeneration generation;
        QivletStudioPart part;
        QRectF studio;
        QRectF wide;
    };
    // The embedded grid is 13 units wider. The display and the magnetic base move right by 12.5
    // and the zv2 light bar grows by 11.5, while the zv1 key1 keeps its place.
    const Case cases[] = {
        {"display", DeviceGeneration::zv2, QivletStudioPart::oledDisplay, {71.3, 7.7, 24.2, 13.4}, {83.8, 7.7, 24.2, 13.4}},
        {"zv1 display", DeviceGeneration::zv1, QivletStudioPart::oledDisplay, {71.3, 7.7, 24.2, 13.4}, {83.8, 7.7, 24.2, 13.4}},
        {"magnetic base", DeviceGeneration::zv2, QivletStudioPart::magneticPort, {75.5, 27.8, 20, 20}, {88, 27.8, 20, 20}},
        {"zv2 light bar", DeviceGeneration::zv2, QivletStudioPart::lightBar, {9.5, 7.7, 56.5, 10.8}, {9.5, 7.7, 68, 10.8}},
        {"zv1 key1 stays", DeviceGeneration::zv1, QivletStudioPart::key1, {10.2, 29.2, 16.2, 16.8}, {10.2, 29.2, 16.2, 16.8}},
    };
    for (const Case& c : cases) {
        expectRect(*G::designHotspot(c.part, light, c.generation), c.studio, c.what);
        expectRect(*G::designHotspot(c.part, embedded, c.generation), c.wide, c.what);
    }
    // Written as centre minus half the width: 44.5 - 36 puts the left edge at 8.5. The embedded
    // zv2 track is narrower, 66 instead of 72, although its grid is wider.
    expectRect(G::designKeyTrack(light, DeviceGeneration::zv2), {44.5 - 36, 28, 72, 21}, "zv2 track");
    expectRect(G::designKeyTrack(embedded, DeviceGeneration::zv2), {42.5 - 33, 28, 66, 21}, "zv2 embedded track");
    expectRect(G::designKeyTrack(embedded, DeviceGeneration::zv1), {43.8 - 33.5, 28, 67, 21}, "zv1 track");
    // The mode key depends on the generation alone, so no appearance is passed.
    expectRect(*G::designModeKey(DeviceGeneration::zv1), {78.9, 40.9, 8, 10.2}, "mode key");

    // One unit is one point on a frame of DW by 54.
    const G studio(light, DeviceGeneration::zv2, {109, 54});
    const G wide(embedded, DeviceGeneration::zv2, {122, 54});
    // Screw centres sit 5.5 units in from the edges: 109 - 5.5 = 103.5, 122 - 5.5 = 116.5 and 54 -
    // 5.5 = 48.5. Measuring from the right edge is what moves them with the wider grid.
    EXPECT_NEAR(studio.screws().at(1).center().x(), 103.5, 1e-9);
    EXPECT_NEAR(wide.screws().at(1).center().x(), 116.5, 1e-9);
    EXPECT_NEAR(wide.screws().at(3).center().y(), 48.5, 1e-9);
    EXPECT_NEAR(wide.screws().at(0).center().x(), 5.5, 1e-9);
}

TEST(KeyboardCanvasGeometry, EachGenerationDrawsOnlyItsOwnControls)
{
    for (const auto appearance : KeyboardCanvasAppearances::allCases) {
        const G second(appearance, DeviceGeneration::zv2, {500, 250});
        // An empty optional tells the caller to draw nothing, so it has to be tested before use.
        // The lever and the magnetic base exclude each other: neither generation has both.
        EXPECT_FALSE(second.sideSlot());
        EXPECT_FALSE(second.modeKey());
        EXPECT_FALSE(second.hotspot(QivletStudioPart::toggleSwitch));
        EXPECT_TRUE(second.hotspot(QivletStudioPart::magneticPort));
        const G first(appearance, DeviceGeneration::zv1, {500, 250});
        EXPECT_TRUE(first.sideSlot());
        EXPECT_TRUE(first.modeKey());
        EXPECT_TRUE(first.hotspot(QivletStudioPart::toggleSwitch));
        EXPECT_FALSE(first.hotspot(QivletStudioPart::magneticPort));
    }
}

TEST(KeyboardCanvasGeometry, InsetsStayFixedInPointsWhileTheGridScales)
{
    for (double k : {1.5, 10.0}) {
        const G geometry(light, DeviceGeneration::zv1, {109 * k, 54 * k});
        // The bezel is inset by 12 points whatever the scale: 139.5 by 57 in a frame of 163.5 by
        // 81, and 1066 by 516 in one of 1090 by 540. Scaling the inset too would make it 18 and
        // 120.
        expectRect(geometry.innerBezel(), {12, 12, 109 * k - 24, 54 * k - 24}, "bezel");
        // Screws do scale: 3.6 units are 5.4 points at the small size and 36 at the large one.
        EXPECT_NEAR(geometry.screws().at(0).width(), 3.6 * k, 1e-9);
        EXPECT_NEAR(geometry.keyTrack().height(), 21 * k, 1e-9);
        expectRect(*geometry.sideSlot(), scaled({3.8 - 2.1, 22, 4.2, 12}, k), "side slot");
    }
}

TEST(KeyboardCanvasGeometry, LabelSizesFollowTheirHotspot)
{
    // The cap takes 0.8 of the width, 120 of 150, and 0.76 of the height, 127.68 of 168. The icon
    // and the caption are sized from the height, at 40.32 and 18.48.
    const auto key = G::keyLabel({150, 168});
    EXPECT_NEAR(key.cap.width(), 120, 1e-9);
    EXPECT_NEAR(key.cap.height(), 168 * 0.76, 1e-9);
    EXPECT_NEAR(key.capRadius, 27, 1e-9);
    EXPECT_NEAR(key.iconSize, 168 * 0.24, 1e-9);
    EXPECT_NEAR(key.captionPixelSize, 168 * 0.11, 1e-9);

    // The magnetic caption keeps at least 9 pt on a small canvas.
    EXPECT_EQ(G::magneticBaseLabel({20, 20}).captionPixelSize, 9);
    EXPECT_NEAR(G::magneticBaseLabel({200, 200}).captionPixelSize, 22, 1e-9);
    EXPECT_NEAR(G::magneticBaseLabel({200, 200}).chromeRadius, 40, 1e-9);
}

// On the studio's small drawing the captions keep the interface's small text
// size; the cap gives up the height, and cap, spacing and caption line stay clear
// of the selection ring drawn inside the hotspot's edge.
TEST(KeyboardCanvasGeometry, ACaptionBelowTheFloorIsRaisedAndTheRingClearsIt)
{
    const QSizeF small(58, 64);  // the standalone studio's keys at its window's size
    const double floor = 11, line = 16;
    // By proportion the caption would be 7.04 and the cap 48.64. With the 16 point line the cap
    // alone would already need 64.64 of the 64 available, so the cap has to shrink.
    const auto key = G::keyLabel(small, floor, line);
    EXPECT_EQ(key.captionPixelSize, floor);
    const double column = key.cap.height() + key.spacing + line;
    EXPECT_LE(column, small.height() - 2 * G::captionClearance + 1e-9);
    // The clearance has to cover the selection ring and leave at least one point between it and
    // the label.
    EXPECT_GE(G::captionClearance, G::selectedOutlineWidth + 1);
    EXPECT_LT(key.cap.height(), small.height() * 0.76);
    // The icon sits on the cap, so it must not outgrow a cap that was made smaller.
    EXPECT_LE(key.iconSize, key.cap.height());
    // Without a floor, or with a caption already larger, the sizes are the hotspot's own.
    EXPECT_EQ(G::keyLabel(small).captionPixelSize, small.height() * 0.11);
    // At this size the caption is 18.48, above the floor of 11, so passing a floor and a line
    // leaves the cap as it was.
    EXPECT_NEAR(G::keyLabel({150, 168}, floor, line).cap.height(), 168 * 0.76, 1e-9);
    for (const double size : {G::modeKeyLabel({20, 26}, floor).captionPixelSize,
                              G::leverLabel({20, 30}, QString(), floor).captionPixelSize,
                              G::magneticBaseLabel({40, 40}, floor).captionPixelSize})
        EXPECT_EQ(size, floor);
}

// The lever's switch, spacing and caption line keep inside its height: the spacing
// gives up what a small canvas (the embedded studio at its window's least size, with a
// tip taking room) lacks, and stays 6 where there is room.
TEST(KeyboardCanvasGeometry, TheLeverCaptionStaysInsideTheLever)
{
    struct Case {
        QSizeF lever;
        double line;
        double spacing;
    };
    // The spacing is what remains of the height after the switch's 0.78 and the line, held between
    // 0 and 6. At 42.2 that leaves about 1.28. At 30 the switch and the line need 31.4, so it is 0
    // and not negative. At 106 with a line of 16 there would be 7.32, cut to 6.
    const Case cases[] = {
        {{22, 42.2}, 8, 42.2 - 42.2 * 0.78 - 8},  // smaller than the switch, its spacing and the line need
        {{22, 30}, 8, 0},                         // no room for any spacing
        {{68, 106}, 16, 6},                       // room to spare
        {{68, 106}, 0, 6},                        // no line given: as drawn without one
    };
    for (const Case& c : cases) {
        const auto label = G::leverLabel(c.lever, QString(), 0, c.line);
        EXPECT_NEAR(label.spacing, c.spacing, 1e-9) << c.lever.height() << " " << c.line;
        // The switch keeps its share in each case; only the spacing gives way.
        EXPECT_NEAR(label.track.height(), c.lever.height() * 0.78, 1e-9);
    }
}

TEST(KeyboardCanvasGeometry, TheLeverKnobIsUpOnlyForAutomaticApproval)
{
    const QSizeF lever(68, 106);
    struct Case {
        const char* title;
        bool up;
    };
    // The title has to match exactly: the English wording, an empty title and even a trailing
    // space leave the knob down.
    const Case cases[] = {{"自动批准", true}, {"手动批准", false}, {"", false}, {"Auto approve", false}, {"自动批准 ", false}};
    for (const Case& c : cases) {
        const auto label = G::leverLabel(lever, QString::fromUtf8(c.title));
        // On a lever 106 high the track is 82.68 and the knob 68.9. Up, the knob runs from -8.48,
        // above the track's top edge, to 60.42. Down, it ends 1.06 short of the track's bottom, at
        // 81.62.
        EXPECT_NEAR(label.knob.height(), 106 * 0.65, 1e-9);
        if (c.up)
            EXPECT_NEAR(label.knob.top(), -106 * 0.08, 1e-9) << c.title;
        else
            EXPECT_NEAR(label.track.height() - label.knob.bottom(), 106 * 0.01, 1e-9) << c.title;
        EXPECT_NEAR(label.knob.center().x(), label.track.width() / 2, 1e-9);
    }
}

TEST(KeyboardCanvasCaptions, AnEmptyDescriptionFallsBackToTheBindingSummary)
{
    QivletModeDraft mode = QivletModeDraft::defaultFor(QivletModeSlot::mode0);
    QivletKeyDraft voice = mode.key(QivletKeyRole::voice);
    QivletKeyDraft approve = mode.key(QivletKeyRole::approve);
    struct Case {
        const char* what;
        QString description;
        QString caption;
    };
    // The expected summary is taken before the loop changes the description. A single space is not
    // empty and is not trimmed, which lets a user blank out a caption.
    const Case cases[] = {
        {"empty", QString(), approve.displaySummary()},
        {"one space stays blank", QStringLiteral(" "), QStringLiteral(" ")},
        {"own text", QStringLiteral("OK"), QStringLiteral("OK")},
    };
    for (const Case& c : cases) {
        approve.description = c.description;
        EXPECT_EQ(KeyboardCanvasCaptions::key(approve), c.caption) << c.what;
    }

    // A role the mode lacks is drawn with the mode's default key.
    mode.keys = {voice};
    const QStringList captions = KeyboardCanvasCaptions::keys(mode);
    ASSERT_EQ(captions.size(), 4);
    EXPECT_EQ(captions.at(3), KeyboardCanvasCaptions::key(QivletModeDraft::defaultFor(QivletModeSlot::mode0).key(QivletKeyRole::submit)));
}

TEST(KeyboardCanvasCaptions, TheMagneticBaseNamesItsModule)
{
    // With no module attached the caption names the base itself.
    EXPECT_EQ(KeyboardCanvasCaptions::magneticBase(MagneticModuleType::none), "磁吸底座");
    EXPECT_EQ(KeyboardCanvasCaptions::magneticBase(MagneticModuleType::joystick), "摇杆");
    EXPECT_EQ(KeyboardCanvasCaptions::magneticBase(MagneticModuleType::dpad), "十字键");
}
