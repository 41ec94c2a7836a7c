/*
 * Computes the colour and position of each preview light from the configuration and a time t.
 * Nothing is stored between frames, so the same t gives the same picture. color() and square() are
 * independent of each other, but both use the row and column counts that the constructor keeps at
 * 1 or more.
 */
#include "app/studio/OceanLightPreviewLights.h"

#include "keyboard/OceanLightPreset.h"

#include <algorithm>
#include <cmath>

namespace {

struct Steps {
    double dx;
    double dy;
};

// Spacing between light centres, with margins of 8 at the sides and 5 above and below. Width 276
// with 14 columns gives 260 / 13 = 20. The max() avoids dividing by zero for a single row or
// column.
Steps steps(QSizeF canvas, int rows, int columns)
{
    return {(canvas.width() - 16) / std::max(columns - 1, 1), (canvas.height() - 10) / std::max(rows - 1, 1)};
}

}  // namespace

OceanLightPreviewLights::OceanLightPreviewLights(const OceanLightConfig& config, int rowCount, int ledsPerRow)
    : m_config(config), m_rows(std::max(rowCount, 1)), m_columns(std::max(ledsPerRow, 1))
{
}

QColor OceanLightPreviewLights::color(int index, double t) const
{
    const double b = m_config.brightness;
    if (b <= 0.05) {
        QColor grey(0x8E, 0x8E, 0x93);
        grey.setAlphaF(0.15f);
        return grey;
    }
    const OceanLightPreset& preset = OceanLightPreset::preset(m_config.selectedPresetId);
    const int n = int(preset.previewColors.size());
    // Must come before the clamp below, whose upper limit n - 1 would otherwise be -1.
    if (n == 0)
        return Qt::transparent;
    const int r = index / m_columns;
    const int c = index % m_columns;
    const double y = double(r) / std::max(m_rows - 1, 1);
    const double x = double(c) / std::max(m_columns - 1, 1);
    // The weights add up to 1, so q runs from 0 at the first light to 1 at the last, mostly along
    // the row.
    const double q = 0.72 * x + 0.28 * y;
    const double tilt = m_config.imuEnabled ? 0.35 * std::sin(0.7 * t) : 0.0;

    double v = 0;
    switch (preset.animationKind) {
    case OceanLightAnimationKind::flow:
        v = (std::sin(1.4 * t + 6.28 * q + 2 * tilt) + 1) / 2;
        break;
    case OceanLightAnimationKind::pulse:
        v = (0.35 + 0.65 * x) * (std::sin(2 * (0.85 * t) + 1.4 * y) + 1) / 2;
        break;
    case OceanLightAnimationKind::wave:
        v = (std::sin(2.2 * y + tilt + 1.1 * (0.75 * t) + 4.5 * q) + 1) / 2;
        break;
    case OceanLightAnimationKind::sparkle:
        v = std::abs(std::sin(1.7 * r + 3 * tilt + 3.5 * (1.25 * t) + 12 * q));
        break;
    }
    // The animation shifts the palette position by at most half a colour: with n = 4 and q = 0.5,
    // v = 0.8 gives int(1.9) = 1 and v = 1 gives 2.
    const int k = std::clamp(int(q * (n - 1) + 0.5 * v), 0, n - 1);
    const double alpha = (0.92 + 0.08 * y) * (0.22 + 0.78 * b * v);
    QColor color = preset.previewColors[k];
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

double OceanLightPreviewLights::diameter(QSizeF canvas, int rowCount, int ledsPerRow)
{
    const Steps s = steps(canvas, std::max(rowCount, 1), std::max(ledsPerRow, 1));
    // The outer max() yields 0 when the canvas is smaller than the margins and a step turns
    // negative.
    return std::max(std::min({0.55 * s.dx, 0.62 * s.dy, 7.0}), 0.0);
}

QRectF OceanLightPreviewLights::square(int row, int column, QSizeF canvas, double t) const
{
    const Steps s = steps(canvas, m_rows, m_columns);
    const double d = diameter(canvas, m_rows, m_columns);
    const double jitter = m_config.imuEnabled ? 2.2 * std::sin(1.2 * t + 0.85 * row + 0.18 * column) : 0.0;
    return {8 + s.dx * column - d / 2, 5 + s.dy * row + jitter - d / 2, d, d};
}
