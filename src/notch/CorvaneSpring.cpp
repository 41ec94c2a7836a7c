#include "notch/CorvaneSpring.h"

#include <QPointF>

#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <utility>

namespace {

constexpr qreal kSettled = 0.005;

struct Motion {
    qreal response = 0;
    qreal damping = 1;
    qreal settling = 0;

    bool isValid() const { return response > 0 && damping > 0 && std::isfinite(response) && std::isfinite(damping); }

    qreal value(qreal t) const
    {
        if (!isValid() || t <= 0)
            return t <= 0 ? 0 : 1;
        const qreal w0 = 2 * std::numbers::pi / response;
        const qreal zeta = damping;
        if (zeta < 1) {
            const qreal wd = w0 * std::sqrt(1 - zeta * zeta);
            return 1 - std::exp(-zeta * w0 * t) * (std::cos(wd * t) + zeta * w0 / wd * std::sin(wd * t));
        }
        if (zeta == 1)
            return 1 - std::exp(-w0 * t) * (1 + w0 * t);
        const qreal root = std::sqrt(zeta * zeta - 1);
        const qreal r1 = -w0 * (zeta - root);
        const qreal r2 = -w0 * (zeta + root);
        return 1 - (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r2 - r1);
    }

    // d value / dt.
    qreal velocity(qreal t) const
    {
        if (!isValid() || t < 0)
            return 0;
        const qreal w0 = 2 * std::numbers::pi / response;
        const qreal zeta = damping;
        if (zeta < 1) {
            const qreal wd = w0 * std::sqrt(1 - zeta * zeta);
            return std::exp(-zeta * w0 * t) * w0 * w0 / wd * std::sin(wd * t);
        }
        if (zeta == 1)
            return w0 * w0 * t * std::exp(-w0 * t);
        const qreal root = std::sqrt(zeta * zeta - 1);
        const qreal r1 = -w0 * (zeta - root);
        const qreal r2 = -w0 * (zeta + root);
        return w0 * w0 * (std::exp(r2 * t) - std::exp(r1 * t)) / (r2 - r1);
    }

    bool unsettled(qreal t) const { return std::abs(1 - value(t)) > kSettled; }

    // The last moment the spring is more than 0.5 % away from its target.
    qreal settlingTime() const
    {
        if (!isValid())
            return 0;
        const qreal w0 = 2 * std::numbers::pi / response;
        qreal low = 0;
        qreal high = 0;
        if (damping < 1) {
            // Beyond the envelope's time nothing exceeds; walk back from it to the last
            // sample that does (samples are a small fraction of the oscillation apart).
            const qreal amplitude = 1 / std::sqrt(1 - damping * damping);
            const qreal envelope = std::log(amplitude / kSettled) / (damping * w0);
            const qreal step = 2 * std::numbers::pi / (w0 * std::sqrt(1 - damping * damping)) / 400;
            high = envelope;
            low = envelope;
            while (low > 0 && !unsettled(low)) {
                high = low;
                low = std::max<qreal>(0, low - step);
            }
        } else {
            // The distance to the target only shrinks.
            high = 1 / w0;
            while (unsettled(high))
                high *= 2;
        }
        for (int i = 0; i < 60; ++i) {
            const qreal middle = (low + high) / 2;
            (unsettled(middle) ? low : high) = middle;
        }
        return high;
    }
};

// QEasingCurve takes a plain function, so each spring in use gets a slot whose function
// reads that slot's parameters. The kit uses a handful of springs; beyond the slots a
// spring falls back to a spline through its curve.
constexpr std::size_t kSlots = 32;
std::array<Motion, kSlots> g_slots;
std::size_t g_used = 0;
std::mutex g_mutex;

template <std::size_t Slot>
qreal slotEasing(qreal progress)
{
    const Motion& motion = g_slots[Slot];
    if (progress >= 1)
        return 1;
    return motion.value(progress * motion.settling);
}

template <std::size_t... Slot>
constexpr std::array<QEasingCurve::EasingFunction, kSlots> slotFunctions(std::index_sequence<Slot...>)
{
    return {&slotEasing<Slot>...};
}

constexpr std::array<QEasingCurve::EasingFunction, kSlots> kSlotFunctions =
    slotFunctions(std::make_index_sequence<kSlots>());

// Cubic Hermite pieces through the curve and its slope, as Bézier segments, closer
// together early where the curve bends most. Qt 6.4 keeps room for ten segments of a
// spline and writes past it for more, so ten it is (within 0.6 % of the spring).
QEasingCurve splineOf(const Motion& motion)
{
    constexpr int kPieces = 10;
    QEasingCurve curve(QEasingCurve::BezierSpline);
    const qreal span = motion.settling;
    auto slope = [&](qreal p) { return motion.velocity(p * span) * span; };
    auto knot = [](int i) { return std::pow(qreal(i) / kPieces, 1.5); };
    for (int i = 0; i < kPieces; ++i) {
        const qreal p0 = knot(i);
        const qreal p1 = knot(i + 1);
        const qreal h = p1 - p0;
        const qreal y0 = motion.value(p0 * span);
        const qreal y1 = i + 1 == kPieces ? 1 : motion.value(p1 * span);
        curve.addCubicBezierSegment(QPointF(p0 + h / 3, y0 + slope(p0) * h / 3),
                                    QPointF(p1 - h / 3, y1 - slope(p1) * h / 3), QPointF(p1, y1));
    }
    return curve;
}

QEasingCurve easingOf(const Motion& motion)
{
    if (!motion.isValid() || motion.settling <= 0)
        return QEasingCurve(QEasingCurve::Linear);
    std::lock_guard lock(g_mutex);
    std::size_t slot = 0;
    while (slot < g_used && !(g_slots[slot].response == motion.response && g_slots[slot].damping == motion.damping))
        ++slot;
    if (slot == g_used) {
        if (g_used == kSlots)
            return splineOf(motion);
        g_slots[slot] = motion;
        ++g_used;
    }
    QEasingCurve curve;
    curve.setCustomType(kSlotFunctions[slot]);
    return curve;
}

}  // namespace

CorvaneSpring::CorvaneSpring(qreal response, qreal dampingFraction) : m_response(response), m_damping(dampingFraction)
{
    Motion motion{response, dampingFraction};
    motion.settling = motion.settlingTime();
    m_settling = motion.settling;
    m_easing = easingOf(motion);
}

int CorvaneSpring::duration() const { return int(std::ceil(m_settling * 1000 - 1e-9)); }

qreal CorvaneSpring::value(qreal seconds) const { return Motion{m_response, m_damping, m_settling}.value(seconds); }
