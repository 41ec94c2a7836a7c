// The springs of the kit as easing curves: their settling durations and their course,
// against a numerical integration of the spring (RK4, 1 µs steps) done apart from this code.

#include "notch/CorvaneSpring.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
    qreal response;
    qreal damping;
    int duration;      // ms
    qreal at100;       // position after 0.1 s
    qreal at200;       // after 0.2 s
};

// hide; show; show with an island shell; the notch view.
constexpr Expected kSprings[] = {
    {0.4, 1.0, 474, 0.46558, 0.82103},
    {0.4, 0.85, 431, 0.50938, 0.89451},
    {0.38, 0.7, 423, 0.59558, 1.00213},
    {0.5, 1.0, 592, 0.35774, 0.71542},
};

}  // namespace

TEST(CorvaneSpring, SettlesToHalfAPercentAndFollowsTheSpringOnTheWay)
{
    for (const Expected& e : kSprings) {
        const CorvaneSpring spring(e.response, e.damping);
        const std::string name = std::to_string(e.response) + " / " + std::to_string(e.damping);
        EXPECT_EQ(spring.duration(), e.duration) << name;
        const QEasingCurve easing = spring.easing();
        EXPECT_EQ(easing.type(), QEasingCurve::Custom) << name;
        EXPECT_EQ(easing.valueForProgress(0), 0) << name;
        EXPECT_EQ(easing.valueForProgress(1), 1) << name;
        EXPECT_NEAR(easing.valueForProgress(0.1 / spring.settlingTime()), e.at100, 1e-4) << name;
        EXPECT_NEAR(easing.valueForProgress(0.2 / spring.settlingTime()), e.at200, 1e-4) << name;
        // Just before the end it is within 0.5 % of the target; earlier it was not.
        EXPECT_LE(std::abs(1 - spring.value(spring.settlingTime() + 1e-6)), 0.005) << name;
        EXPECT_GT(std::abs(1 - spring.value(spring.settlingTime() - 1e-4)), 0.005) << name;
    }
    // Only the underdamped one overshoots.
    EXPECT_GT(CorvaneSpring(0.38, 0.7).value(0.2), 1);
}

TEST(CorvaneSpring, SpringsBeyondTheCurveSlotsUseAClosePiecewiseCurve)
{
    // More distinct springs than slots; the last ones get a spline.
    std::vector<CorvaneSpring> springs;
    for (int i = 0; i < 40; ++i)
        springs.emplace_back(0.3 + i * 0.01, 0.75);
    const CorvaneSpring& last = springs.back();
    EXPECT_EQ(last.easing().type(), QEasingCurve::BezierSpline);
    // Qt 6.4 writes past its spline's room for more than ten segments (three points each).
    EXPECT_LE(last.easing().toCubicSpline().size(), 30);
    for (qreal p = 0; p <= 1; p += 0.05)
        EXPECT_NEAR(last.easing().valueForProgress(p), p >= 1 ? 1 : last.value(p * last.settlingTime()), 6e-3) << p;
    // The same parameters again find their slot.
    EXPECT_EQ(CorvaneSpring(0.3, 0.75).easing().type(), QEasingCurve::Custom);
}

TEST(CorvaneSpring, ParametersThatAreNotPositiveChangeAtOnce)
{
    const std::pair<qreal, qreal> parameters[] = {{0.0, 1.0}, {-1.0, 1.0}, {0.4, 0.0}, {qQNaN(), 1.0}};
    for (const auto& [response, damping] : parameters) {
        const CorvaneSpring spring(response, damping);
        EXPECT_EQ(spring.duration(), 0) << response << " " << damping;
        EXPECT_EQ(spring.value(0.1), 1);
    }
    EXPECT_EQ(CorvaneSpring().duration(), 0);
}
