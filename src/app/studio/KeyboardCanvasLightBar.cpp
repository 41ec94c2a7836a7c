/*
 * Turns the keyboard's state into light in two steps, with no state kept between calls. look picks
 * an effect and a base colour, from the live light mode if there is one and otherwise through
 * firmwareLEDState; ledColors then works out the row for that pair at one time t. Brightness is
 * expressed as opacity for the effects in a single colour and as HSV value for the rainbow ones.
 * Movement comes from sine waves, tri and fmod sawtooths of t, so skipped frames cause no drift.
 */
#include "app/studio/KeyboardCanvasLightBar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

QColor withOpacity(const QColor& color, double opacity)
{
    QColor c = color;
    c.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return c;
}

QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }

// x mod 1, into 0..1 for a hue.
QColor hue(double h, double brightness)
{
    double f = std::fmod(h, 1.0);
    if (f < 0)
        f += 1.0;
    return QColor::fromHsvF(float(std::min(f, 1.0)), 1.0f, float(std::clamp(brightness, 0.0, 1.0)));
}

double max0(double x) { return std::max(x, 0.0); }

// 0 → 1 → 0 over `period` seconds.
double tri(double t, double period)
{
    // With period 2.4, t = 0.6 gives p = 0.25 and returns 0.5 on the way up; t = 1.8 gives p =
    // 0.75 and returns 0.5 on the way down.
    const double p = std::fmod(t, period) / period;
    return p < 0.5 ? 2 * p : 1 - 2 * (p - 0.5);
}

}  // namespace

const QColor& KeyboardCanvasLightBar::firmwareRed()
{
    static const QColor red = QColor::fromRgbF(240 / 255.0f, 32 / 255.0f, 41 / 255.0f);
    return red;
}

const QColor& KeyboardCanvasLightBar::firmwareBlue()
{
    static const QColor blue = QColor::fromRgbF(32 / 255.0f, 80 / 255.0f, 1.0f);
    return blue;
}

QColor KeyboardCanvasLightBar::offGrey() { return withOpacity(QColor(0x8E, 0x8E, 0x93), 0.15); }

LightEffectStyle KeyboardCanvasLightBar::lightModeToEffect(int lightMode)
{
    using E = LightEffectStyle;
    switch (lightMode) {
    case 1: return E::singleMove;
    case 2: return E::rainbowMove;
    case 3: return E::rainbowWave;
    case 4: return E::rainbowWaveSlow;
    case 5: return E::breathing;
    case 6: return E::middleLight;
    default: return E::off;
    }
}

std::pair<LightEffectStyle, QColor> KeyboardCanvasLightBar::firmwareLEDState(std::optional<IDEState> ideState,
                                                                             int modeData, int switchState)
{
    using E = LightEffectStyle;
    if (modeData != 0 || !ideState)
        return {E::off, firmwareRed()};
    const bool lever = switchState != 0;
    switch (*ideState) {
    case IDEState::permissionRequest: return {lever ? E::breathing : E::rainbowWave, firmwareRed()};
    case IDEState::postToolUse:
    case IDEState::userPromptSubmit: return {lever ? E::singleMove : E::rainbowMove, firmwareRed()};
    case IDEState::preToolUse: return {lever ? E::singleMove : E::rainbowWave, firmwareBlue()};
    case IDEState::sessionStart:
    case IDEState::stop: return {E::middleLight, firmwareRed()};
    case IDEState::notification:
    case IDEState::taskCompleted:
    case IDEState::sessionEnd: break;
    }
    return {E::off, firmwareRed()};
}

std::pair<LightEffectStyle, QColor> KeyboardCanvasLightBar::look(std::optional<int> liveLightMode,
                                                                 std::optional<int> liveIDEStateValue,
                                                                 LightBarPreviewState lightBarPreview, int mode,
                                                                 int switchState)
{
    if (liveLightMode) {
        // The live state affects only the colour here, not the effect. Blue needs both preToolUse
        // and a non-zero lever, whereas firmwareLEDState gives blue for preToolUse at either lever
        // position.
        const bool thinking = liveIDEStateValue && IDEStates::fromRaw(*liveIDEStateValue) == IDEState::preToolUse;
        return {lightModeToEffect(*liveLightMode), thinking && switchState != 0 ? firmwareBlue() : firmwareRed()};
    }
    return firmwareLEDState(LightBarPreviewStates::ideState(lightBarPreview), mode, switchState);
}

QList<QColor> KeyboardCanvasLightBar::ledColors(LightEffectStyle effect, double t, int count, const QColor& base)
{
    using E = LightEffectStyle;
    QList<QColor> colors;
    if (count <= 0)
        return colors;
    colors.reserve(count);
    const int n = count;
    // For ten LEDs c is 4.5, so no LED sits exactly on the centre: LEDs 4 and 5 are at fraction
    // 0.11 and the ends at 1.
    const double c = (n - 1) / 2.0;
    // |i − c| / c, the distance from the centre as a fraction; a lone LED is the centre.
    const auto fromCentre = [c](int i) { return c > 0 ? std::abs(i - c) / c : 0.0; };
    const auto wave = [](double x) { return (std::sin(x) + 1) / 2; };

    for (int i = 0; i < n; ++i) {
        QColor color;
        switch (effect) {
        case E::off:
            color = offGrey();
            break;
        case E::middleLight:
            // The weights sum to 1, so the opacity cannot exceed that of the base. With ten LEDs
            // the ends swing between 0.2 and 0.35, and the middle pair between about 0.78 and
            // 0.93.
            color = withOpacity(base, wave(1.5 * t) * 0.15 + (1 - fromCentre(i)) * 0.65 + 0.2);
            break;
        case E::singleMove: {
            const double pos = tri(t, 2.4) * (n - 1);
            // At t = 0.6 with ten LEDs pos is 4.5, so LEDs 4 and 5 are half a step away: (1 -
            // 0.375) * 0.82 + 0.12 = 0.63. Beyond 4/3 steps max0 holds the rest at 0.12.
            color = withOpacity(base, max0(1 - 0.75 * std::abs(i - pos)) * 0.82 + 0.12);
            break;
        }
        case E::breathing:
            color = withOpacity(base, wave(0.9 * pi * t) * 0.78 + 0.12);
            break;
        case E::rainbowMove: {
            const double pos = tri(t, 2.4) * (n - 1);
            const double v = max0(1 - 0.7 * std::abs(i - pos));
            color = hue(0.25 * t + double(i) / n, v * 0.85 + 0.15);
            break;
        }
        case E::rainbowWave:
            color = hue(0.4 * t + double(i) / n, 0.9);
            break;
        case E::rainbowWaveSlow:
            color = hue(0.14 * t + double(i) / n, 0.9);
            break;
        case E::typingRipple: {
            // The ring's radius grows to 1.8 c, 8.1 for ten LEDs, though the ends are only 4.5
            // from the centre. The surplus leaves the whole row at its 0.1 floor for a while
            // before the next ripple.
            const double r = (std::fmod(t, 1.6) / 1.6) * c * 1.8;
            color = withOpacity(base, max0(1 - 0.8 * std::abs(std::abs(i - c) - r)) * 0.85 + 0.1);
            break;
        }
        case E::comet: {
            const double head = (std::fmod(t, 1.8) / 1.8) * (n + 3) - 1.5;
            const double d = i - head;
            // Behind the head (d < 0) the tail fades out over 4 LEDs; ahead of it the glow is gone
            // by 1.5.
            const double v = d < 0 ? max0(1 + 0.25 * d) : d < 1.5 ? max0(1 - 0.65 * d) : 0.0;
            color = withOpacity(base, v * 0.88 + 0.08);
            break;
        }
        case E::scanBar: {
            const double d = std::abs(i - tri(t, 2) * (n - 1));
            color = withOpacity(base, d < 1.5 ? (1 - 0.3 * d) * 0.88 + 0.08 : 0.08);
            break;
        }
        case E::pulseCenter:
            color = withOpacity(base, wave(2.5 * pi * t) * max0(1 - 0.8 * fromCentre(i)) * 0.88 + 0.08);
            break;
        case E::warningBlink:
            color = withOpacity(rgb(1.0, 0.6, 0.0), std::sin(4 * pi * t) > 0 ? 0.9 : 0.1);
            break;
        case E::successSweep: {
            // head runs from -1 to n + 1, so the row is dark at first and fully lit for a moment
            // before it restarts: with ten LEDs, head reaches the last one at t = 1.67 of 2.
            const double head = (std::fmod(t, 2.0) / 2) * (n + 2) - 1;
            color = withOpacity(rgb(0.1, 0.85, 0.3), i <= head ? 0.96 : 0.08);
            break;
        }
        case E::blueThinking:
            color = withOpacity(rgb(0.2, 0.5, 1.0), wave(0.8 * pi * t + 0.6 * i) * 0.75 + 0.15);
            break;
        case E::lowBattery:
            color = withOpacity(rgb(1.0, 0.15, 0.1), wave(0.5 * pi * t) * 0.6 + 0.1);
            break;
        case E::chargingFlow: {
            const double head = (std::fmod(t, 3.0) / 3) * n;
            color = withOpacity(rgb(0.1, 0.85, 0.3), i < head ? 0.85 : 0.08);
            break;
        }
        case E::approvalWait: {
            const double d = fromCentre(i);
            // With ten LEDs only 4 and 5 fall under 0.2 and blink between opacity 0.9 and 0.42;
            // the others breathe, more weakly toward the ends.
            const double v = d < 0.2 ? (std::sin(3 * pi * t) > 0 ? 1.0 : 0.4) : wave(1.2 * pi * t) * (1 - 0.5 * d);
            color = withOpacity(rgb(1.0, 0.75, 0.2), v * 0.8 + 0.1);
            break;
        }
        }
        colors.append(color);
    }
    return colors;
}
