#pragma once

#include "keyboard/OceanLightConfig.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>

// The light-preset preview's grid: the colour of each light and where it goes on a
// canvas, at a moment t in seconds since 1970. Lights are numbered row by row; a
// row or light count below 1 counts as 1.
class OceanLightPreviewLights {
public:
    static constexpr double haloGrowth = 1.2;
    static constexpr double haloOpacity = 0.22;

    OceanLightPreviewLights(const OceanLightConfig& config, int rowCount, int ledsPerRow);

    int rowCount() const { return m_rows; }
    int ledsPerRow() const { return m_columns; }
    int count() const { return m_rows * m_columns; }

    // The palette colour of light `index`, its opacity set by the animation level.
    QColor color(int index, double t) const;
    // The light's diameter on a canvas of that size.
    static double diameter(QSizeF canvas, int rowCount, int ledsPerRow);
    // The square the light is drawn in (its halo grows it by haloGrowth each side).
    QRectF square(int row, int column, QSizeF canvas, double t) const;

private:
    OceanLightConfig m_config;
    int m_rows;
    int m_columns;
};
