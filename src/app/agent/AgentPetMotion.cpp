/*
 * Computes animation frames from the time alone. A time is folded into a fraction of its cycle,
 * the fraction becomes a 0 to 1 phase along a sine, and the phase sets opacities, scale, rotation
 * and offset. Typing dots use the same fraction with an easing curve of their own.
 */
#include "app/agent/AgentPetMotion.h"

#include <QJSEngine>

#include <cmath>
#include <numbers>

namespace {

// t reduced to one cycle first: sin of a large angle loses precision.
double cycleFraction(double t, double period)
{
    const double fraction = std::fmod(t, period) / period;
    // fmod keeps the sign of t, so a negative time is shifted up: t = -0.25 with period 1 gives
    // 0.75. The delay in typingDotOffset can make t negative.
    return fraction < 0 ? fraction + 1 : fraction;
}

}  // namespace

AgentPetMotion* AgentPetMotion::create(QQmlEngine*, QJSEngine*)
{
    static AgentPetMotion motion;
    // The object is a function static, so the QML engine must not delete it.
    QJSEngine::setObjectOwnership(&motion, QJSEngine::CppOwnership);
    return &motion;
}

double AgentPetMotion::effectivePeriod(double period)
{
    // NaN fails every comparison and needs its own test. Zero and negative periods also end at the
    // minimum, which keeps cycleFraction from dividing by zero.
    return std::isnan(period) || period < shortestPeriod ? shortestPeriod : period;
}

double AgentPetMotion::phase(double t, double period)
{
    const double p = effectivePeriod(period);
    if (std::isinf(p))
        return 0.5;
    return (std::sin(2 * std::numbers::pi * cycleFraction(t, p)) + 1) * 0.5;
}

AgentPetFrame AgentPetMotion::frame(AgentPetLiveStyle style, double p)
{
    const bool busy = style == AgentPetLiveStyle::busy;
    const double glow = busy ? 0.08 : 0;
    AgentPetFrame f;
    f.phase = p;
    f.bodyLeadOpacity = 0.22 + 0.1 * p + glow;
    f.bodyTrailOpacity = 0.1 + 0.06 * (1 - p);
    f.highlightOpacity = 0.18 + 0.08 * p;
    f.highlightLift = 1.5 * p;
    f.rimOpacity = 0.28 + 0.22 * p + glow;
    f.rimWidth = busy ? 1.4 : 1.0;
    f.shadowOpacity = 0.35 + 0.2 * p;
    switch (style) {
    case AgentPetLiveStyle::idleBreathe:
        f.glyphScale = 0.94 + 0.08 * p;
        f.glyphOpacity = 0.78 + 0.22 * p;
        f.glyphOffsetY = -1.2 * p;
        break;
    case AgentPetLiveStyle::bounce:
        // The phase passes 0.5 twice a cycle, so the glyph hops twice per period, 5 points high.
        f.glyphOffsetY = -5 * std::abs(std::sin(std::numbers::pi * p));
        break;
    case AgentPetLiveStyle::blink:
        f.glyphOpacity = p > 0.82 ? 0.28 : 1.0;
        break;
    case AgentPetLiveStyle::busy:
        f.glyphScale = 0.9 + 0.14 * p;
        // Swings between -3.3 and +3.3 degrees.
        f.glyphRotation = (12 * p - 6) * 0.55;
        f.glyphOffsetY = -2.5 * p;
        f.glyphOpacity = 0.82 + 0.18 * p;
        break;
    }
    return f;
}

double AgentPetMotion::statusPulse(double t, bool active)
{
    if (!active)
        return 1;
    const double period = 2 * std::numbers::pi / 3.2;
    return (std::sin(2 * std::numbers::pi * cycleFraction(t, period)) + 1) * 0.5;
}

double AgentPetMotion::typingDotOffset(double t, int index)
{
    constexpr double leg = 0.38;
    // For dot 0 at t = 0.19 the fraction is 0.25, w and x are 0.5, eased is 0.5 and the offset is
    // -0.5, halfway up.
    const double w = cycleFraction(t - 0.12 * index, 2 * leg) * 2;  // 0 … 2 over both legs
    const double x = w < 1 ? w : 2 - w;
    const double eased = x < 0.5 ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x);
    return 2 - 5 * eased;
}

AgentPetLiveStyle AgentPetMotion::styleNamed(const QString& style)
{
    return RawValues::parse<AgentPetLiveStyle>(style).value_or(AgentPetLiveStyle::idleBreathe);
}

AgentPetFrame AgentPetMotion::frameAt(const QString& style, double t, double period) const
{
    return frame(styleNamed(style), phase(t, period));
}
