/*
 * Draws the preview's grid of lights for one moment in time. The setters store the configuration
 * and grid size and go through changed(); paint() passes the current seconds to paintAt(), which
 * asks an OceanLightPreviewLights for each light's colour and place.
 */
#include "app/studio/OceanLightPreviewItem.h"

#include "app/studio/OceanLightPreviewLights.h"

#include <QPainter>
#include <QPainterPath>

OceanLightPreviewItem::OceanLightPreviewItem(QQuickItem* parent) : AnimatedLightsItem(parent) {}

void OceanLightPreviewItem::setConfigMap(const QVariantMap& map) { setConfig(OceanLightConfig::fromVariantMap(map)); }

void OceanLightPreviewItem::setConfig(const OceanLightConfig& config)
{
    // Equal values stop here, so a binding that delivers the same map again causes no repaint or
    // signal.
    if (config == m_config)
        return;
    m_config = config;
    changed();
}

void OceanLightPreviewItem::setRowCount(int rows)
{
    if (rows == m_rows)
        return;
    m_rows = rows;
    changed();
}

void OceanLightPreviewItem::setLedsPerRow(int leds)
{
    if (leds == m_columns)
        return;
    m_columns = leds;
    changed();
}

void OceanLightPreviewItem::changed()
{
    update();
    emit configChanged();
}

void OceanLightPreviewItem::paintAt(QPainter* painter, double t) const
{
    if (!m_config.powerSwitchEnabled)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const OceanLightPreviewLights lights(m_config, m_rows, m_columns);
    const QSizeF canvas = size();
    // The limits come from lights, not from the members, because its constructor raises counts
    // below 1 to 1.
    for (int r = 0; r < lights.rowCount(); ++r)
        for (int c = 0; c < lights.ledsPerRow(); ++c) {
            // Lights are numbered row by row: with 14 per row, row 1, column 2 is index 16.
            QColor color = lights.color(r * lights.ledsPerRow() + c, t);
            const QRectF square = lights.square(r, c, canvas, t);
            painter->setBrush(color);
            painter->drawEllipse(square);
            const double g = OceanLightPreviewLights::haloGrowth;
            // Scales the light's own alpha, so the halo dims along with its light.
            color.setAlphaF(color.alphaF() * float(OceanLightPreviewLights::haloOpacity));
            painter->setBrush(color);
            painter->drawEllipse(square.adjusted(-g, -g, g, g));
        }
}
