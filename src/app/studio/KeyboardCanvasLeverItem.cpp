/*
 * Draws the switch and its knob, sized by leverLabel() from the lever's size and the title. The
 * raised knob sticks out above the switch, so the item grows by that overhang and paints
 * everything shifted down by it. Both setters go through relayout(), which keeps the implicit
 * size, the picture and the signal in step.
 */
#include "app/studio/KeyboardCanvasLeverItem.h"

#include "app/studio/KeyboardCanvasGeometry.h"
#include "app/studio/KeyboardCanvasPaths.h"
#include "app/studio/KeyboardCanvasPen.h"
#include "ui/QivletAppearance.h"
#include "ui/QivletSystemColors.h"

#include <QPainter>

#include <algorithm>

KeyboardCanvasLeverItem::KeyboardCanvasLeverItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The dot's grey depends on the colour scheme, so a scheme change needs a repaint but no new
    // size.
    connect(&QivletAppearance::shared(), &QivletAppearance::colorSchemeChanged, this, [this] { update(); });
}

void KeyboardCanvasLeverItem::setLeverSize(const QSizeF& size)
{
    if (size == m_leverSize)
        return;
    m_leverSize = size;
    relayout();
}

void KeyboardCanvasLeverItem::setSwitchTitle(const QString& title)
{
    if (title == m_switchTitle)
        return;
    m_switchTitle = title;
    relayout();
}

double KeyboardCanvasLeverItem::knobReach() const
{
    // A lever 100 high with the raised knob gives 8; with the lowered knob the top is at 12, and
    // the result is 0.
    return std::max(0.0, -KeyboardCanvasGeometry::leverLabel(m_leverSize, m_switchTitle).knob.top());
}

void KeyboardCanvasLeverItem::relayout()
{
    // The caption arguments are left out because they affect just the spacing and caption size,
    // not the switch or knob.
    const auto label = KeyboardCanvasGeometry::leverLabel(m_leverSize, m_switchTitle);
    setImplicitSize(label.track.width(), label.track.height() + knobReach());
    update();
    emit leverChanged();
}

void KeyboardCanvasLeverItem::paint(QPainter* painter)
{
    const auto label = KeyboardCanvasGeometry::leverLabel(m_leverSize, m_switchTitle);
    const double reach = knobReach();
    painter->setRenderHint(QPainter::Antialiasing);

    // The switch starts below the overhang, since painting above y = 0 would fall outside the
    // item.
    const QRectF track(QPointF(0, reach), label.track);
    const QColor trackColor = QColor::fromRgbF(0, 0, 0, 0.12f);
    const QPainterPath trackPath = KeyboardCanvasPaths::roundedRect(track, label.trackRadius);
    painter->fillPath(trackPath, trackColor);
    painter->strokePath(trackPath, KeyboardCanvasPen::line(trackColor, 1));

    // The knob's offset is relative to the switch, so it gets the same shift; a raised knob then
    // starts exactly at 0.
    const QRectF knob = label.knob.translated(0, reach);
    painter->fillPath(KeyboardCanvasPaths::roundedRect(knob, knob.width() / 2), Qt::white);
    QColor grey = QivletSystemColors::resolve(QStringLiteral("gray"), QivletAppearance::shared().colorScheme());
    // Set after resolving, so the scheme's grey keeps its hue and just becomes translucent over
    // the white knob.
    grey.setAlphaF(0.24f);
    const double d = label.knobDotDiameter;
    QPainterPath dot;
    dot.addEllipse(QRectF(knob.center().x() - d / 2, knob.center().y() - d / 2, d, d));
    painter->fillPath(dot, grey);
}
