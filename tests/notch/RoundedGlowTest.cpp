// The rounded glow: where its mesh lies, that the tile stretched over it gives a shader
// glow's falloff (squared smoothsteps from the edges) everywhere, narrow sides included,
// that it draws nothing on the software renderer, and that the notch view's glow
// follows the shape as it moves.

#include "SteppedAnimationDriver.h"
#include "notch/CorvaneState.h"
#include "notch/RoundedGlowItem.h"
#include "notch/RoundedGlowMesh.h"
#include "support/QuickScene.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The shader's falloff: (smoothstep(0, f, dx) · smoothstep(0, f, dy))², dx and dy the
// distances from the nearest side and the nearest top or bottom of the glow's bounds.
qreal shaderCoverage(const QRectF& bounds, qreal falloff, QPointF p)
{
    // The clamp makes a point outside the bounds count as 0 and one deeper than the falloff as 1.
    // With a falloff of 70, a distance of 35 gives t = 0.5 and a result of 0.5.
    const auto smooth = [falloff](qreal d) {
        const qreal t = std::clamp<qreal>(d / falloff, 0, 1);
        return t * t * (3 - 2 * t);
    };
    // On a side shorter than twice the falloff the nearer edge still decides, so the value peaks
    // below 1 in the middle.
    const qreal dx = std::min(p.x() - bounds.left(), bounds.right() - p.x());
    const qreal dy = std::min(p.y() - bounds.top(), bounds.bottom() - p.y());
    const qreal a = smooth(dx) * smooth(dy);
    return a * a;
}

// What the GPU draws from the mesh: tile coordinates interpolated linearly across each
// cell of the grid, then the tile's coverage there.
qreal interpolated(const std::array<qreal, 4>& lines, const std::array<qreal, 4>& tile, qreal at)
{
    // Takes the first cell whose far line reaches the position. Where the two inner lines coincide
    // the middle cell has no width, and the second test keeps such a cell out of the division.
    // With lines -40, 20, 20, 80 and tile 0, 6/7, 6/7, 0, position 50 falls in the last cell: 6/7
    // · (1 - 30/60) = 3/7.
    for (int i = 0; i < 3; ++i) {
        if (at <= lines[i + 1] && lines[i + 1] > lines[i])
            return tile[i] + (tile[i + 1] - tile[i]) * (at - lines[i]) / (lines[i + 1] - lines[i]);
    }
    // A position past the last line, for instance by rounding, gets the outer edge's tile
    // coordinate.
    return tile[3];
}

// The shader's squared product splits by axis, (a · b)² = a² · b², so one-dimensional coverages
// for x and y, multiplied, can equal it.
qreal meshCoverage(const RoundedGlowMesh& mesh, QPointF p)
{
    return RoundedGlowMesh::coverage(interpolated(mesh.x, mesh.u, p.x()))
           * RoundedGlowMesh::coverage(interpolated(mesh.y, mesh.v, p.y()));
}

}  // namespace

// The expected numbers follow one rule: the corner is clamped between 0 and half the shorter side
// plus the glow, the bounds grow by glow plus corner, and the falloff is the glow plus twice the
// corner. In the first case the corner is min(30, 20 + 10) = 30, the growth 40 and the falloff 70.
// The inner lines lie one falloff in from the edges, or in the middle if that is nearer: a height
// of 120 gives 60, hence v = 60/70.
TEST(RoundedGlow, TheMeshGrowsByTheGlowAndTheClampedCornerAndCutsWhereTheFalloffEnds)
{
    const struct {
        const char* name;
        QSizeF size;
        qreal glow;
        qreal corner;
        QRectF bounds;
        qreal falloff;
        std::array<qreal, 4> x, u, y, v;
    } cases[] = {
        {"wide, low: the falloff meets in the middle of the height", {300, 40}, 10, 30, {-40, -40, 380, 120}, 70,
         {-40, 30, 270, 340}, {0, 1, 1, 0}, {-40, 20, 20, 80}, {0, 60.0 / 70, 60.0 / 70, 0}},
        {"corner clamped to half the shorter side plus the glow", {100, 20}, 10, 50, {-30, -30, 160, 80}, 50,
         {-30, 20, 80, 130}, {0, 1, 1, 0}, {-30, 10, 10, 50}, {0, 0.8, 0.8, 0}},
        {"no corner: the glow radius alone", {100, 100}, 8, -5, {-8, -8, 116, 116}, 8, {-8, 0, 100, 108},
         {0, 1, 1, 0}, {-8, 0, 100, 108}, {0, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        const RoundedGlowMesh mesh = RoundedGlowMesh::around(c.size, c.glow, c.corner);
        EXPECT_EQ(mesh.bounds, c.bounds) << c.name;
        EXPECT_DOUBLE_EQ(mesh.falloff, c.falloff) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(mesh.x[i], c.x[i]) << c.name << " x" << i;
            EXPECT_DOUBLE_EQ(mesh.u[i], c.u[i]) << c.name << " u" << i;
            EXPECT_DOUBLE_EQ(mesh.y[i], c.y[i]) << c.name << " y" << i;
            EXPECT_DOUBLE_EQ(mesh.v[i], c.v[i]) << c.name << " v" << i;
        }
    }
    // With neither glow nor corner the bounds would not grow and the falloff would be 0, so the
    // mesh has to report itself empty.
    EXPECT_TRUE(RoundedGlowMesh::around({100, 40}, 0, 0).isEmpty());
}

TEST(RoundedGlow, TheTileOverTheMeshGivesTheShadersFalloffEverywhere)
{
    // The notch's expanded and hovered shadows, a narrow capsule and a small square.
    const struct {
        QSizeF size;
        qreal glow;
        qreal corner;
    } cases[] = {{{440, 160}, 10, 30}, {{440, 160}, 20, 40}, {{212, 32}, 10, 24}, {{24, 24}, 6, 40}};
    // By the rule of the table above, the capsule's falloff is 10 + 2 · 24 = 58 against half a
    // height of 50, and the square's is 6 + 2 · 18 = 42 against 36. So these two cover falloffs
    // that meet on one axis and on both.
    for (const auto& c : cases) {
        const RoundedGlowMesh mesh = RoundedGlowMesh::around(c.size, c.glow, c.corner);
        // Both steps are powers of two, so the sums are exact and the loops reach 1 itself: 65 ×
        // 33 points, outer edges included.
        for (qreal fx = 0; fx <= 1; fx += 1.0 / 64) {
            for (qreal fy = 0; fy <= 1; fy += 1.0 / 32) {
                const QPointF p(mesh.bounds.left() + fx * mesh.bounds.width(), mesh.bounds.top() + fy * mesh.bounds.height());
                ASSERT_NEAR(meshCoverage(mesh, p), shaderCoverage(mesh.bounds, mesh.falloff, p), 1e-9)
                    << c.size.width() << "x" << c.size.height() << " glow " << c.glow << " at " << p.x() << "," << p.y();
            }
        }
    }

    // The tile holds that coverage, premultiplied, from the outer corner (0, 0) in.
    const int n = RoundedGlowItem::kTileSize;
    const QImage tile = RoundedGlowItem::tile(n, QColor(255, 128, 0));
    const struct {
        int i;
        int j;
    } texels[] = {{0, 0}, {0, n - 1}, {n - 1, 0}, {n - 1, n - 1}, {n / 2, n - 1}, {n / 4, n / 2}};
    for (const auto& t : texels) {
        // Dividing by n - 1 puts 0 on the first texel and 1 on the last, so the tile's ends hold
        // exactly no coverage and full coverage.
        const qreal alpha = RoundedGlowMesh::coverage(qreal(t.i) / (n - 1)) * RoundedGlowMesh::coverage(qreal(t.j) / (n - 1));
        const QRgb texel = tile.pixel(t.i, t.j);
        // Premultiplied, a red of 255 equals the alpha and a green of 128 is about half of it: a
        // coverage of 0.25 stores about 64, 64, 32, 0. The tolerance of 0.5 allows only for
        // rounding to whole levels.
        EXPECT_NEAR(qAlpha(texel), alpha * 255, 0.5) << t.i << "," << t.j;
        EXPECT_NEAR(qRed(texel), alpha * 255, 0.5) << t.i << "," << t.j;
        EXPECT_NEAR(qGreen(texel), alpha * 128, 0.5) << t.i << "," << t.j;
        EXPECT_EQ(qBlue(texel), 0) << t.i << "," << t.j;
    }
    EXPECT_EQ(qAlpha(tile.pixel(n - 1, n - 1)), 255);
    EXPECT_EQ(qAlpha(tile.pixel(0, n / 2)), 0);
}

TEST(RoundedGlow, DrawsNothingOnTheSoftwareRenderer)
{
    QuickScene scene;
    QString error;
    ASSERT_TRUE(scene.load(R"(
import QtQuick
import CorvaneKit
Rectangle {
    color: "white"
    RoundedGlow { x: 60; y: 60; width: 120; height: 40; glowRadius: 20; cornerRadius: 30; color: "black" }
}
)",
                           QSize(240, 160), &error))
        << qPrintable(error);
    const QImage image = scene.window().grabWindow();
    // A null image has no rows, so without this check the loops below would pass without comparing
    // a pixel.
    ASSERT_FALSE(image.isNull());
    // By the mesh's rule this glow would reach 20 + 30 = 50 beyond the item, from (10, 10) to
    // (230, 150). That lies inside the scene, so a black glow drawn anywhere in its bounds would
    // show here.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

TEST(RoundedGlow, TheNotchViewsGlowFollowsTheShapeAsItMoves)
{
    SteppedAnimationDriver driver;
    QuickScene scene;
    QString error;
    QQuickItem* root = scene.load(R"(
import QtQuick
import CorvaneKit
Item {
    property alias view: view
    property alias sample: sample
    QtObject {
        id: sample
        property int state: CorvaneState.Compact
        property size notchSize: Qt.size(200, 30)
        property real menubarHeight: 30
        property bool isHovering: false
        property var islandShellWidth: undefined
        property corvaneStyle style: CorvaneStyles.notch(15, 20)
        property bool disableCompactLeading: false
        property bool disableCompactTrailing: false
        property Item expandedContent: Item { implicitWidth: 400; implicitHeight: 120 }
        property Item compactLeadingContent: null
        property Item compactTrailingContent: null
        function updateHoverState(hovering) {}
    }
    NotchView { id: view; controller: sample; shadowOpacity: 0.5; shadowRadius: 10 }
}
)",
                                  QSize(800, 400), &error);
    ASSERT_TRUE(root) << qPrintable(error);
    auto* view = root->property("view").value<QQuickItem*>();
    const auto glows = view->findChildren<RoundedGlowItem*>();
    ASSERT_EQ(glows.size(), 1);
    RoundedGlowItem* glow = glows.first();
    QQuickItem* shape = nullptr;
    // Matched by class name through the meta-object, so the test needs no header for the shape's
    // type.
    for (QQuickItem* child : view->childItems())
        if (child->inherits("NotchShapeItem"))
            shape = child;
    ASSERT_TRUE(shape);

    // Stepped time has to be running before the state changes, or the shape's animation would
    // start on the real clock.
    driver.begin();
    root->property("sample").value<QObject*>()->setProperty("state", int(CorvaneState::Expanded));
    driver.step(0);
    QRectF last;
    // Twelve checks, at 0 to 550 ms of stepped time; each compares glow and shape at the same
    // instant, before the next step.
    for (int step = 0; step < 12; ++step) {
        const QRectF shapeRect(shape->position(), shape->size());
        EXPECT_EQ(QRectF(glow->position(), glow->size()), shapeRect) << "step " << step;
        // The 10 equals the shadowRadius given to the view above.
        EXPECT_EQ(glow->cornerRadius(), shape->property("bottomCornerRadius").toReal() + 10) << "step " << step;
        EXPECT_TRUE(glow->isVisible()) << "step " << step;
        // Without this, a glow and a shape that both stood still would pass. Step 0 has no earlier
        // rectangle to compare with, and from step 4 on movement is no longer demanded.
        if (step > 0 && step < 4) {
            EXPECT_NE(shapeRect, last) << "the shape moves on its spring";
        }
        last = shapeRect;
        driver.step(50);
    }
    driver.end();
}
