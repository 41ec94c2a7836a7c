// The notch outline, element by element (quadratic corners are stored as cubics; their
// control point is recovered from the first cubic control point).

#include "notch/NotchShape.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One element of an outline. The control point has a meaning for Quad alone and stays at zero for
// the others, so describe() prints it just for curves.
struct Step {
    enum Kind { Move, Line, Quad } kind;
    QPointF to;
    QPointF via{};
};

// Walks the path while keeping the current point, which a curve element does not store but which
// is needed to recover its control point.
std::vector<Step> stepsOf(const QPainterPath& path)
{
    std::vector<Step> steps;
    QPointF at;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            steps.push_back({Step::Move, e});
        } else if (e.isLineTo()) {
            steps.push_back({Step::Line, e});
        } else {
            // QPainterPath stores a curve as three elements: two control points, then the end.
            const QPointF c1 = e;
            const QPointF c2 = path.elementAt(i + 1);
            const QPointF end = path.elementAt(i + 2);
            // A quadratic raised to a cubic has its first control point two thirds of the way to
            // the original one, hence the 1.5. From (0,0) to (15,15) via (15,0), c1 is (10,0), and
            // 1.5 times that gives (15,0) again.
            const QPointF via = at + 1.5 * (c1 - at);
            // A quadratic curve: both cubic control points come from one point.
            EXPECT_NEAR(QLineF(via, end + 1.5 * (c2 - end)).length(), 0, 1e-9);
            steps.push_back({Step::Quad, end, via});
            // Skips the two further elements of the curve; the loop's own increment passes the
            // first.
            i += 2;
        }
        at = steps.back().to;
    }
    return steps;
}

// Comparing text rounded to six decimals absorbs tiny floating-point differences, and a failure
// shows both outlines whole.
std::string describe(const std::vector<Step>& steps)
{
    std::string out;
    for (const Step& s : steps) {
        out += s.kind == Step::Move ? "M" : s.kind == Step::Line ? "L" : "Q";
        // Built as a QString: GCC 12 warns falsely of overlap on a literal + std::string.
        const auto point = [](QPointF p) { return QStringLiteral("(%1,%2)").arg(p.x(), 0, 'f', 6).arg(p.y(), 0, 'f', 6); };
        out += point(s.to).toStdString();
        if (s.kind == Step::Quad)
            out += (QStringLiteral("via") + point(s.via)).toStdString();
        out += " ";
    }
    return out;
}

}  // namespace

TEST(NotchShape, PathVisitsTheCornersInOrderAndIsNeverClamped)
{
    using S = Step;
    // With top radius T and bottom radius B the walls stand T inside the rectangle, and the bottom
    // line runs from T + B to width - T - B. At width 300 that is 35 to 265; at width 50 it is 35
    // to 15, so it turns back. Likewise the left wall goes from T down to height - B, which at
    // height 20 is from 15 to 0. These reversed lines are expected as they are.
    const struct {
        const char* name;
        QRectF rect;
        qreal top;
        qreal bottom;
        std::vector<Step> steps;
    } cases[] = {
        {"flares 15, corners 20",
         {0, 0, 300, 40},
         15,
         20,
         {{S::Move, {0, 0}},
          {S::Quad, {15, 15}, {15, 0}},
          {S::Line, {15, 20}},
          {S::Quad, {35, 40}, {15, 40}},
          {S::Line, {265, 40}},
          {S::Quad, {285, 20}, {285, 40}},
          {S::Line, {285, 15}},
          {S::Quad, {300, 0}, {285, 0}},
          {S::Line, {0, 0}}}},
        {"no radii: the rectangle from the top-left corner, down, along, up, back (no empty corners)",
         {10, 5, 100, 30},
         0,
         0,
         {{S::Move, {10, 5}}, {S::Line, {10, 35}}, {S::Line, {110, 35}}, {S::Line, {110, 5}}, {S::Line, {10, 5}}}},
        {"narrower than 2 × (T + B): the bottom runs right to left",
         {0, 0, 50, 40},
         15,
         20,
         {{S::Move, {0, 0}},
          {S::Quad, {15, 15}, {15, 0}},
          {S::Line, {15, 20}},
          {S::Quad, {35, 40}, {15, 40}},
          {S::Line, {15, 40}},
          {S::Quad, {35, 20}, {35, 40}},
          {S::Line, {35, 15}},
          {S::Quad, {50, 0}, {35, 0}},
          {S::Line, {0, 0}}}},
        {"lower than T + B: the walls run upwards",
         {0, 0, 300, 20},
         15,
         20,
         {{S::Move, {0, 0}},
          {S::Quad, {15, 15}, {15, 0}},
          {S::Line, {15, 0}},
          {S::Quad, {35, 20}, {15, 20}},
          {S::Line, {265, 20}},
          {S::Quad, {285, 0}, {285, 20}},
          {S::Line, {285, 15}},
          {S::Quad, {300, 0}, {285, 0}},
          {S::Line, {0, 0}}}},
    };
    for (const auto& c : cases) {
        const std::vector<Step> got = stepsOf(NotchShape{c.top, c.bottom}.path(c.rect));
        EXPECT_EQ(describe(got), describe(c.steps)) << c.name;
    }
}
