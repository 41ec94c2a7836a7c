/*
 * Checks the animation maths of the agent pet's mark against hand-computed numbers, with time
 * passed in so that no test waits on a clock. The chain under test runs from a time and a period
 * to a phase between 0 and 1, and from a style and that phase to a frame of scale, rotation,
 * offset and opacities. Status dots and typing dots have their own time functions outside that
 * chain. The last test covers the step before it: how an appearance, the working flag and the
 * place select glyph, tint, period and a style name of the kind `styleNamed` turns into an enum
 * value.
 */
#include "app/agent/AgentPetMarkLook.h"
#include "app/agent/AgentPetMotion.h"
#include "island/NimboBarAgentStatus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using LiveStyle = AgentPetLiveStyle;
using Motion = AgentPetMotion;

// NaN compares false with everything, itself included, so a floor applied by a plain comparison
// can let it through; the period checks feed it in for that reason.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(AgentPetMotion, PhaseRunsAlongASineOncePerPeriodWithShortPeriodsAtTheFloor)
{
    struct Case {
        double t, period, phase;
    };
    // 2001-01-01 + 25 years lands on a whole number of 2 s periods.
    const double late = 788918400.0;
    // The phase is 0.5 + 0.5·sin(2πt / period): with period 2, t = 0.5 is a quarter turn and gives
    // 1, t = 1.5 gives 0. The rows at t = 0.1125 reach the peak only if the period in use is 0.45,
    // since 0.45 / 4 = 0.1125.
    for (const Case c : {Case{0, 2, 0.5}, {0.5, 2, 1}, {1, 2, 0.5}, {1.5, 2, 0}, {2.5, 2, 1}, {late + 0.5, 2, 1},
                         {-0.5, 2, 0}, {0.1125, 0, 1}, {0.1125, -1, 1}, {0.1125, kNaN, 1}, {0.1125, 0.3, 1},
                         {0.35, 1.4, 1}}) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " period " << c.period);
        EXPECT_NEAR(Motion::phase(c.t, c.period), c.phase, 1e-9);
    }
    for (const double period : {0.0, -1.0, kNaN, 0.44})
        EXPECT_EQ(Motion::effectivePeriod(period), 0.45) << period;
    EXPECT_EQ(Motion::effectivePeriod(0.45), 0.45);
    EXPECT_EQ(Motion::effectivePeriod(2.4), 2.4);
}

TEST(AgentPetMotion, StylesMoveTheGlyphAsTheirTablesSay)
{
    struct Case {
        LiveStyle style;
        double p, scale, rotation, offsetY, opacity;
    };
    // Styles are sampled at their extremes, except that bounce peaks at mid-phase and blink is
    // taken on both sides of its step: 0.82 is still fully lit, 0.83 is dimmed.
    for (const Case c : {Case{LiveStyle::idleBreathe, 0, 0.94, 0, 0, 0.78},
                         {LiveStyle::idleBreathe, 1, 1.02, 0, -1.2, 1},
                         {LiveStyle::bounce, 0.5, 1, 0, -5, 1},
                         {LiveStyle::bounce, 1, 1, 0, 0, 1},
                         {LiveStyle::blink, 0.82, 1, 0, 0, 1},
                         {LiveStyle::blink, 0.83, 1, 0, 0, 0.28},
                         {LiveStyle::busy, 0, 0.9, -3.3, 0, 0.82},
                         {LiveStyle::busy, 1, 1.04, 3.3, -2.5, 1}}) {
        SCOPED_TRACE(testing::Message() << RawValues::rawValue(c.style).toStdString() << " at " << c.p);
        const AgentPetFrame f = Motion::frame(c.style, c.p);
        EXPECT_NEAR(f.glyphScale, c.scale, 1e-9);
        EXPECT_NEAR(f.glyphRotation, c.rotation, 1e-9);
        EXPECT_NEAR(f.glyphOffsetY, c.offsetY, 1e-9);
        EXPECT_NEAR(f.glyphOpacity, c.opacity, 1e-9);
    }
}

TEST(AgentPetMotion, BlinkDimsForAboutAQuarterOfEachPeriod)
{
    const double period = 1.4;
    const int samples = 14000;
    int dimmed = 0;
    // Sampling starts a hundred periods in and covers exactly one period, so the dimmed count
    // divided by the samples is the share of time spent dim.
    for (int i = 0; i < samples; ++i)
        dimmed += Motion::frame(LiveStyle::blink, Motion::phase(100 * period + period * i / samples, period)).glyphOpacity < 1;
    // The sine phase exceeds 0.82 while sin > 0.64, which is arccos(0.64) / π ≈ 0.279 of a period.
    // A threshold of 0.83 would give about 0.271 and fall outside the tolerance.
    EXPECT_NEAR(double(dimmed) / samples, 0.28, 0.005);
}

TEST(AgentPetMotion, BusyMarksGlowAndHaveTheStrongerRim)
{
    for (const double p : {0.0, 0.4, 1.0}) {
        const AgentPetFrame busy = Motion::frame(LiveStyle::busy, p);
        for (const LiveStyle other : {LiveStyle::idleBreathe, LiveStyle::bounce, LiveStyle::blink}) {
            const AgentPetFrame f = Motion::frame(other, p);
            EXPECT_EQ(f.rimWidth, 1.0);
            // The same 0.08 is expected at each sampled phase, so busy adds a fixed amount to the
            // rim and leading body opacity instead of scaling them.
            EXPECT_NEAR(busy.rimOpacity - f.rimOpacity, 0.08, 1e-9);
            EXPECT_NEAR(busy.bodyLeadOpacity - f.bodyLeadOpacity, 0.08, 1e-9);
            EXPECT_EQ(busy.bodyTrailOpacity, f.bodyTrailOpacity);
        }
        EXPECT_EQ(busy.rimWidth, 1.4);
    }
    const AgentPetFrame lit = Motion::frame(LiveStyle::idleBreathe, 1);
    EXPECT_NEAR(lit.bodyLeadOpacity, 0.32, 1e-9);
    EXPECT_NEAR(lit.bodyTrailOpacity, 0.1, 1e-9);
    EXPECT_NEAR(lit.highlightOpacity, 0.26, 1e-9);
    EXPECT_NEAR(lit.highlightLift, 1.5, 1e-9);
    EXPECT_NEAR(lit.rimOpacity, 0.5, 1e-9);
    EXPECT_NEAR(lit.shadowOpacity, 0.55, 1e-9);
    // An unknown style moves as the resting breath.
    EXPECT_EQ(Motion::styleNamed(QStringLiteral("spin")), LiveStyle::idleBreathe);
    EXPECT_EQ(Motion::styleNamed(QStringLiteral("busy")), LiveStyle::busy);
}

TEST(AgentPetMotion, StatusDotsBreatheWhileActiveAndRestLargerThanTheirSmallest)
{
    // A resting dot sits at the top of the active range, scale 1.05 and full opacity, so it
    // doesn't freeze at whatever size the time would give.
    EXPECT_DOUBLE_EQ(Motion::statusDotScale(Motion::statusPulse(123.4, false)), 1.05);
    EXPECT_DOUBLE_EQ(Motion::statusDotOpacity(Motion::statusPulse(123.4, false)), 1.0);
    // The active pulse turns at 3.2 radians per second, a period of about 1.96 s. A quarter of it
    // is the peak and three quarters the trough.
    const double period = 2 * std::numbers::pi / 3.2;
    EXPECT_NEAR(Motion::statusDotScale(Motion::statusPulse(0.75 * period, true)), 0.85, 1e-9);
    EXPECT_NEAR(Motion::statusDotOpacity(Motion::statusPulse(0.75 * period, true)), 0.55, 1e-9);
    EXPECT_NEAR(Motion::statusDotScale(Motion::statusPulse(0.25 * period, true)), 1.05, 1e-9);
    EXPECT_NEAR(Motion::statusPulse(0, true), 0.5, 1e-9);
}

TEST(AgentPetMotion, TypingDotsBobFiveHighInAStaggeredWave)
{
    // Offsets grow downwards, so the lowest position is the maximum and the highest the minimum.
    // Starting both at 0 is sound because the travel, from 2 to -3, spans 0.
    double lowest = 0, highest = 0;
    for (int i = 0; i <= 760; ++i) {
        const double t = 50 + i / 1000.0;
        const double y = Motion::typingDotOffset(t, 0);
        lowest = std::max(lowest, y);
        highest = std::min(highest, y);
        // Each following dot repeats the first one 0.12 s later, so dot 2 lags by 0.24 s.
        EXPECT_NEAR(Motion::typingDotOffset(t + 0.12, 1), y, 1e-9);
        EXPECT_NEAR(Motion::typingDotOffset(t + 0.24, 2), y, 1e-9);
    }
    EXPECT_NEAR(lowest, 2, 1e-6);
    EXPECT_NEAR(highest, -3, 1e-6);
    // Half way up a leg, an ease in and out is half way.
    EXPECT_NEAR(Motion::typingDotOffset(0.19, 0), -0.5, 1e-9);
}

TEST(AgentPetMarkLook, FollowsTheWorkingFlagTheSpeedAndTheIdleStyle)
{
    using Place = AgentPetMarkLook::Place;
    using Speed = NimboBarPetAnimationSpeed;
    struct Case {
        Speed speed;
        bool working;
        Place place;
        double period;
    };
    // Speed sets the idle period, and only fast differs between header and avatar. The working
    // rows have periods of their own: fast in the header goes from 0.8 idle to 0.9 working.
    for (const Case c : {Case{Speed::slow, false, Place::header, 2.4},
                         {Speed::normal, false, Place::header, 1.4},
                         {Speed::fast, false, Place::header, 0.8},
                         {Speed::slow, false, Place::avatar, 2.4},
                         {Speed::normal, false, Place::avatar, 1.4},
                         {Speed::fast, false, Place::avatar, 1.1},
                         {Speed::fast, true, Place::header, 0.9},
                         {Speed::slow, true, Place::avatar, 0.85}}) {
        SCOPED_TRACE(testing::Message() << int(c.speed) << " working " << c.working << " header " << (c.place == Place::header));
        NimboBarPetAppearance appearance;
        appearance.animationSpeed = c.speed;
        const AgentPetMarkLook look = AgentPetMarkLook::make(appearance, c.working, c.place);
        EXPECT_DOUBLE_EQ(look.period, c.period);
        const NimboBarAgentStatus status = c.working ? NimboBarAgentStatus::thinking : NimboBarAgentStatus::idle;
        EXPECT_EQ(look.glyph, appearance.glyphFor(status));
        EXPECT_EQ(look.tint, NimboBarAgentStatuses::lightPrimary(status));
        EXPECT_EQ(look.style, c.working ? "busy" : "idleBreathe");
    }

    using Style = NimboBarPetAnimationStyle;
    struct StyleCase {
        Style style;
        const char* live;
    };
    // A style of none still breathes when idle, and work replaces whichever style was chosen with
    // busy.
    for (const StyleCase c : {StyleCase{Style::none, "idleBreathe"},
                              {Style::breathe, "idleBreathe"},
                              {Style::bounce, "bounce"},
                              {Style::blink, "blink"}}) {
        NimboBarPetAppearance appearance;
        appearance.animationStyle = c.style;
        EXPECT_EQ(AgentPetMarkLook::make(appearance, false, Place::avatar).style, c.live);
        EXPECT_EQ(AgentPetMarkLook::make(appearance, true, Place::avatar).style, "busy");
    }

    // The idle status's own glyph and style win over the appearance's.
    NimboBarPetAppearance appearance;
    appearance.statusOverrides.insert(QStringLiteral("idle"), NimboBarPetStatusOverride{QStringLiteral("★"), Style::bounce});
    const AgentPetMarkLook resting = AgentPetMarkLook::make(appearance, false, Place::header);
    EXPECT_EQ(resting.glyph, "★");
    EXPECT_EQ(resting.style, "bounce");
    // The override is keyed to idle, so the working mark, which takes its glyph from the thinking
    // status, must not pick up the star.
    EXPECT_NE(AgentPetMarkLook::make(appearance, true, Place::header).glyph, "★");
}
