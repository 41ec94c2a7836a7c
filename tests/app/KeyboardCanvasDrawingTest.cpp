/*
 * Checks the drawing code of the keyboard canvas directly, without loading any QML. The path and
 * grid tests compare points with coordinates worked out by hand from small round boxes. The
 * painting tests draw into a transparent image and read single pixels back, with thresholds
 * instead of exact colours. The theme test looks at the preset colours and computes how readable
 * the captions are on the backgrounds they are drawn over.
 */
#include "../ui/TestAppearance.h"

#include "app/studio/KeyboardCanvasPaths.h"
#include "app/studio/KeyboardCanvasTheme.h"
#include "app/studio/MagneticBaseView.h"
#include "app/studio/MagneticModuleHardwareView.h"
#include "app/studio/NeumorphicRecessedSurface.h"
#include "app/studio/SubmitKeyIcon.h"
#include "ui/QivletSystemColors.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

using Chevron = KeyboardCanvasPaths::ChevronDirection;

// Lists the path's elements in drawing order. A closed outline ends with its starting point once
// more, so it has one point more than it has corners.
QList<QPointF> points(const QPainterPath& path)
{
    QList<QPointF> list;
    for (int i = 0; i < path.elementCount(); ++i)
        list << QPointF(path.elementAt(i));
    return list;
}

// The tolerance absorbs the rounding of sines, cosines and scale factors, which an exact
// comparison of points would trip over.
bool near(QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9; }

// The contrast ratio of a text colour laid over an opaque background, as the
// accessibility guidelines reckon it (1 to 21).
double contrastOver(const QColor& text, const QColor& background)
{
    // Turns a gamma-encoded sRGB channel into linear light: a straight line near black, a power
    // curve above it. Luminance may only be summed from linear values.
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const auto luminance = [&](double r, double g, double b) {
        return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    };
    const double a = text.alphaF();
    // Blends a translucent text colour with what lies under it. Black at alpha 0.5 over white
    // gives 0.5 in each channel, and that mixed colour is what the eye compares with the
    // background.
    const auto over = [&](double fg, double bg) { return fg * a + bg * (1 - a); };
    const double textLuminance = luminance(over(text.redF(), background.redF()), over(text.greenF(), background.greenF()),
                                           over(text.blueF(), background.blueF()));
    const double backgroundLuminance = luminance(background.redF(), background.greenF(), background.blueF());
    // Taking the larger luminance on top makes the order of the colours irrelevant. Black on white
    // gives 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(textLuminance, backgroundLuminance) + 0.05) / (std::min(textLuminance, backgroundLuminance) + 0.05);
}

QImage canvas(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so without the fill the alpha checks and the image
    // comparisons would read garbage.
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

TEST(KeyboardCanvasPaths, TheKnurledRingHas48TicksFromThreeOclockClockwise)
{
    const QPainterPath ring = KeyboardCanvasPaths::knurledRing(QRectF(0, 0, 200, 100));
    // Each tick is a move and a line, so 48 ticks make 96 elements and tick n starts at element
    // 2n. The ticks are 7.5 degrees apart, which puts element 24, the start of tick 12, at 90
    // degrees.
    ASSERT_EQ(ring.elementCount(), 96);
    int moves = 0;
    for (int i = 0; i < ring.elementCount(); ++i)
        moves += ring.elementAt(i).isMoveTo() ? 1 : 0;
    EXPECT_EQ(moves, 48);
    // R is half the shorter side; the ticks run from 0.88 R to R.
    EXPECT_TRUE(near(ring.elementAt(0), {100 + 44, 50}));
    EXPECT_TRUE(near(ring.elementAt(1), {100 + 50, 50}));
    // A quarter turn later the tick points down (y grows downwards).
    EXPECT_TRUE(near(ring.elementAt(24), {100, 50 + 44}));
    EXPECT_TRUE(near(ring.elementAt(25), {100, 50 + 50}));
}

TEST(KeyboardCanvasPaths, ChevronsPointTheirWayInTheirOwnCoordinates)
{
    const QRectF rect(30, 40, 10, 8);  // its origin is not added
    struct Case {
        Chevron direction;
        QList<QPointF> corners;
    };
    // The corners start with the tip in each direction. Since the path is laid out from 0,0 and
    // not from 30,40, whoever draws it has to move the painter to the rectangle first.
    const Case cases[] = {
        {Chevron::up, {{5, 0}, {10, 8}, {0, 8}}},
        {Chevron::down, {{5, 8}, {10, 0}, {0, 0}}},
        {Chevron::left, {{0, 4}, {10, 8}, {10, 0}}},
        {Chevron::right, {{10, 4}, {0, 8}, {0, 0}}},
    };
    for (const Case& c : cases) {
        const QList<QPointF> actual = points(KeyboardCanvasPaths::chevron(rect, c.direction));
        // Only a minimum is asked for, because closing the path adds a point after the three
        // corners.
        ASSERT_GE(actual.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(near(actual.at(i), c.corners.at(i))) << int(c.direction) << " corner " << i;
        EXPECT_TRUE(near(actual.last(), c.corners.first()));  // closed
    }
}

TEST(KeyboardCanvasPaths, TheSubmitIconIsALeftPointingKeyWithACrossInItsWiderPart)
{
    const QRectF rect(0, 0, 100, 50);
    const QList<QPointF> outline = points(KeyboardCanvasPaths::submitKeyCap(rect));
    // Five corners and the first again. The insets are 4 of the 100 across and 3 of the 50 down;
    // the slanted edges run from the tip at x 4 to the shoulders at x 34.
    const QList<QPointF> expected{{96, 3}, {34, 3}, {4, 25}, {34, 47}, {96, 47}, {96, 3}};
    ASSERT_EQ(outline.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(near(outline.at(i), expected.at(i))) << i;

    const QPainterPath cross = KeyboardCanvasPaths::submitKeyX(rect);
    ASSERT_EQ(cross.elementCount(), 4);
    EXPECT_TRUE(cross.elementAt(2).isMoveTo());  // two separate lines
    // The cross is centred on x 62, not on the middle of the box at 50, because the pointed part
    // takes up the left side.
    const QList<QPointF> lines{{46, 15}, {78, 35}, {78, 15}, {46, 35}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(near(cross.elementAt(i), lines.at(i))) << i;

    // The drawing keeps 1.18:1 in any box; its line thickens with the shorter side.
    const QRectF area = SubmitKeyIcon::drawingArea(QRectF(0, 0, 27, 23));
    // The 27 by 23 box has a ratio of about 1.174, just short of 1.18, so handing it back
    // unchanged would fail here.
    EXPECT_NEAR(area.width() / area.height(), 1.18, 1e-9);
    EXPECT_NEAR(SubmitKeyIcon::lineWidth(area), 0.11 * area.height(), 1e-9);
}

TEST(KeyboardCanvasPaths, ARadiusOfZeroGivesSquareCornersAndALargeOneACapsule)
{
    // One move and four lines. Rounded corners would add curve elements to that count.
    EXPECT_EQ(KeyboardCanvasPaths::roundedRect(QRectF(0, 0, 10, 4), 0).elementCount(), 5);
    // The radius is far more than half the height of 4, yet the outline must not leave its box.
    EXPECT_EQ(KeyboardCanvasPaths::roundedRect(QRectF(0, 0, 10, 4), 50).boundingRect(), QRectF(0, 0, 10, 4));
    // Each edge moves in by 0.5, from 10 by 4 to 9 by 3, so a stroke 1 wide centred on the path
    // stays within the original box.
    EXPECT_EQ(KeyboardCanvasPaths::insetRoundedRect(QRectF(0, 0, 10, 4), 2, 1).boundingRect(), QRectF(0.5, 0.5, 9, 3));
}

TEST(MagneticModuleDrawings, GridsAndRidgesSitWhereTheDrawingPutsThem)
{
    const QList<QPointF> pins = MagneticBaseView::pinCentres(100);
    ASSERT_EQ(pins.size(), 9);
    // Three by three pins around the origin, 17.5 apart for a side of 100. The caller's painter
    // therefore has to be centred on the base.
    EXPECT_TRUE(near(pins.first(), {-17.5, -17.5}));
    EXPECT_TRUE(near(pins.at(4), {0, 0}));
    EXPECT_TRUE(near(pins.last(), {17.5, 17.5}));

    const QList<QRectF> ridges = MagneticModuleHardwareView::scrollWheelRidges(1000);
    ASSERT_EQ(ridges.size(), 6);
    // Six ridges 35 apart, placed evenly about 0: the outermost lie 2.5 steps away, at 87.5 either
    // side.
    const double centres[] = {-87.5, -52.5, -17.5, 17.5, 52.5, 87.5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(ridges.at(i).center().x(), centres[i], 1e-9);
        EXPECT_NEAR(ridges.at(i).width(), 7, 1e-9);
        EXPECT_NEAR(ridges.at(i).height(), 85, 1e-9);
    }
    // 4 pt on, 3 pt off on a 1.2 pt line, in line widths.
    const QList<qreal> dashes = MagneticBaseView::dashPattern();
    // QPen counts dashes in pen widths, so the pattern holds 4 / 1.2, about 3.33, and 3 / 1.2 =
    // 2.5.
    EXPECT_NEAR(dashes.at(0) * 1.2, 4, 1e-9);
    EXPECT_NEAR(dashes.at(1) * 1.2, 3, 1e-9);
}

TEST(MagneticModuleDrawings, OnlyTheAttachedTypeChangesThePicture)
{
    TestAppearance appearance;
    const auto render = [](MagneticModuleType type) {
        QImage image = canvas(120);
        QPainter painter(&image);
        MagneticModuleHardwareView::paintModule(painter, QRectF(10, 10, 100, 100), type);
        return image;
    };
    QImage pictures[6];
    // The raw value serves as the index, so the raw values have to be distinct and lie within 0 to
    // 5.
    for (const MagneticModuleType type : MagneticModuleTypes::allCases)
        pictures[MagneticModuleTypes::rawValue(type)] = render(type);
    // Starting b after a compares each of the 15 pairs once and never a picture with itself.
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            EXPECT_NE(pictures[a], pictures[b]) << a << " and " << b;
    // The joystick's black cap at the centre; the empty recess around it elsewhere.
    EXPECT_LT(qGray(pictures[2].pixel(60, 60)), 80);
    // A pixel left transparent has a gray value of 0, so this also proves that the recess is
    // painted there.
    EXPECT_GT(qGray(pictures[0].pixel(60, 60)), 200);
}

TEST(NeumorphicRecessedSurface, ClearFillAndStrokeStillShowTheRims)
{
    QImage image = canvas(100);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        NeumorphicRecessedSurface::paint(painter, QRectF(0, 0, 100, 100), 0, Qt::transparent, Qt::transparent);
    }
    // Square corners: the dark rim reaches the very corner; the light rim is faint.
    EXPECT_GT(qAlpha(image.pixel(0, 0)), 60);
    EXPECT_EQ(qAlpha(image.pixel(50, 50)), 0);
    EXPECT_LT(qAlpha(image.pixel(99, 99)), 30);
    // Together with the line above, the light rim must be present but stay under 30 of 255.
    EXPECT_GT(qAlpha(image.pixel(99, 99)), 0);
}

TEST(KeyboardCanvasTheme, PresetsAreConstantAndTheEmbeddedOneHasFlatCaps)
{
    const KeyboardCanvasTheme& embedded = KeyboardCanvasTheme::nimboBarEmbedded();
    // The same address twice means one shared object, so a caller may keep the reference.
    EXPECT_EQ(&embedded, &KeyboardCanvasTheme::nimboBarEmbedded());
    EXPECT_TRUE(embedded.usesNeumorphicKeyCaps);
    EXPECT_EQ(embedded.keyCapShadowColor.alpha(), 0);
    EXPECT_EQ(embedded.keyCapShadowRadius, 0);
    EXPECT_EQ(embedded.keyCapShadowY, 0);
    EXPECT_EQ(embedded.chassisFill.direction, KeyboardCanvasFill::Direction::solid);
    EXPECT_EQ(embedded.hotspotSelectedGlow, QColor::fromRgbF(0.337f, 0.761f, 1.0f, 0.22f));

    for (const auto scheme : {QivletColorScheme::Light, QivletColorScheme::Dark}) {
        const KeyboardCanvasTheme& light = KeyboardCanvasTheme::studioLight(scheme);
        EXPECT_EQ(&light, &KeyboardCanvasTheme::studioLight(scheme));
        EXPECT_FALSE(light.usesNeumorphicKeyCaps);
        const QColor accent = QivletSystemColors::resolve(QStringLiteral("accent"), scheme);
        EXPECT_EQ(light.accentColor, accent);
        EXPECT_EQ(light.hotspotSelectedStroke, accent);
        // The glow is the accent at 18 percent of its own alpha; the tolerance covers the rounding
        // of alpha inside QColor.
        EXPECT_NEAR(light.hotspotSelectedGlow.alphaF(), accent.alphaF() * 0.18, 1e-3);
        // The captions read at 4.5:1 on the chassis and on the key track over it.
        EXPECT_EQ(light.keyLabelColor, light.secondaryLabelColor);
        // The chassis is a gradient, so the captions are checked against the colours at both of
        // its ends.
        for (const QColor& chassis : {light.chassisFill.from, light.chassisFill.to}) {
            QColor track = light.keyTrackFill;
            const double a = track.alphaF();
            // The key track is translucent, and contrastOver() needs an opaque background. It is
            // therefore flattened onto the chassis colour first, with the same blend that
            // contrastOver() uses for the text.
            track = QColor::fromRgbF(float(track.redF() * a + chassis.redF() * (1 - a)),
                                     float(track.greenF() * a + chassis.greenF() * (1 - a)),
                                     float(track.blueF() * a + chassis.blueF() * (1 - a)));
            for (const QColor& under : {chassis, track}) {
                EXPECT_GE(contrastOver(light.keyLabelColor, under), 4.5) << int(scheme);
                EXPECT_GE(contrastOver(light.partLabelColor, under), 4.5) << int(scheme);
            }
        }
        EXPECT_EQ(light.keyCapFill.direction, KeyboardCanvasFill::Direction::topToBottom);
        EXPECT_EQ(light.chassisFill.direction, KeyboardCanvasFill::Direction::topLeadingToBottomTrailing);
    }
    // The drawing follows the appearance: a dark chassis and caps with light icons in the dark.
    const KeyboardCanvasTheme& dark = KeyboardCanvasTheme::studioLight(QivletColorScheme::Dark);
    const KeyboardCanvasTheme& light = KeyboardCanvasTheme::studioLight(QivletColorScheme::Light);
    for (const KeyboardCanvasTheme* theme : {&light, &dark}) {
        const bool isDark = theme == &dark;
        // Comparing with isDark tests both ways at once: the body must be dark in the dark scheme
        // and must not be in the light one. The icons are held to the reverse.
        for (const QColor& body : {theme->chassisFill.from, theme->keyCapFill.from})
            EXPECT_EQ(body.lightnessF() < 0.5, isDark);
        EXPECT_EQ(theme->keyIconColor.lightnessF() > 0.5, isDark);
    }
}
