/*
 * Paints the square magnetic base, or the attached module in its place, centred inside the item.
 * The setters store a value, schedule a repaint and notify, but only on a real change; paint()
 * then derives the square and picks one of the two drawings. The empty base is laid out in
 * fractions of the square's side, measured from its centre, so it scales as a whole. Its layers go
 * from back to front: shadow, plate, magnets, pins, dashed border.
 */
#include "app/studio/MagneticBaseView.h"

#include "app/studio/KeyboardCanvasPaths.h"
#include "app/studio/KeyboardCanvasPen.h"
#include "app/studio/KeyboardCanvasSoftShadow.h"
#include "app/studio/MagneticModuleHardwareView.h"
#include "ui/QivletAppearance.h"
#include "ui/QivletSystemColors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {

// Multiplies the colour's own alpha instead of replacing it: alpha 0.5 with opacity 0.6 gives 0.3.
QColor baseWithOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QPainterPath disc(QPointF centre, double diameter)
{
    QPainterPath path;
    path.addEllipse(centre, diameter / 2, diameter / 2);
    return path;
}

}  // namespace

MagneticBaseView::MagneticBaseView(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void MagneticBaseView::setAttachedTypeValue(int raw)
{
    // A raw value that names no module counts as none, which brings back the empty base.
    const MagneticModuleType type = MagneticModuleTypes::fromRaw(raw).value_or(MagneticModuleType::none);
    if (type == m_attachedType)
        return;
    m_attachedType = type;
    update();
    emit attachedTypeChanged();
}

// Common body of the three colour setters; member is a reference to the field to change. Returning
// early on an equal colour avoids needless repaints and signals.
void MagneticBaseView::setColor(QColor& member, const QColor& color)
{
    if (member == color)
        return;
    member = color;
    update();
    emit colorsChanged();
}

void MagneticBaseView::setBaseFill(const QColor& color) { setColor(m_baseFill, color); }
void MagneticBaseView::setMagnetFill(const QColor& color) { setColor(m_magnetFill, color); }
void MagneticBaseView::setPinFill(const QColor& color) { setColor(m_pinFill, color); }

void MagneticBaseView::setBleed(double bleed)
{
    if (bleed == m_bleed)
        return;
    m_bleed = bleed;
    update();
    emit bleedChanged();
}

// Offsets from the centre of the base, row by row from the top left. With a side of 100 the pins
// lie 17.5 apart and are painted 7.5 wide, which leaves gaps of 10.
QList<QPointF> MagneticBaseView::pinCentres(double s)
{
    QList<QPointF> centres;
    for (double y : {-0.175, 0.0, 0.175})
        for (double x : {-0.175, 0.0, 0.175})
            centres << QPointF(x * s, y * s);
    return centres;
}

// Offsets of the four corner magnets. With a side of 100 and the painted diameter of 18, each
// reaches 45 from the centre, 5 short of the plate's edge.
QList<QPointF> MagneticBaseView::magnetCentres(double s)
{
    return {QPointF(-0.36 * s, -0.36 * s), QPointF(0.36 * s, -0.36 * s), QPointF(-0.36 * s, 0.36 * s),
            QPointF(0.36 * s, 0.36 * s)};
}

// QPen measures dashes in pen widths, so dividing by the width gives dashes of 4 and gaps of 3 in
// item units at any border width.
QList<qreal> MagneticBaseView::dashPattern() { return {4 / dashedBorderWidth, 3 / dashedBorderWidth}; }

void MagneticBaseView::paintEmptyBase(QPainter& painter, const QRectF& square) const
{
    const double s = square.width();
    const QPointF c = square.center();
    const QPainterPath plate = KeyboardCanvasPaths::roundedRect(square, 0.2 * s);
    KeyboardCanvasSoftShadow::paint(painter, plate, QColor::fromRgbF(0, 0, 0, 0.28f), 2, QPointF(0, 1));
    QLinearGradient plateFill(square.topLeft(), square.bottomRight());
    plateFill.setColorAt(0, m_baseFill);
    plateFill.setColorAt(1, baseWithOpacity(m_baseFill, 0.88));
    painter.fillPath(plate, plateFill);
    painter.strokePath(plate, KeyboardCanvasPen::line(QColor::fromRgbF(1, 1, 1, 0.12f), 1));

    QColor grey = QivletSystemColors::resolve(QStringLiteral("gray"), QivletAppearance::shared().colorScheme());
    grey.setAlphaF(0.55f);
    const double magnet = 0.18 * s;
    for (const QPointF& offset : magnetCentres(s)) {
        const QPointF centre = c + offset;
        // The gradient starts at the upper left corner of the magnet's bounding box. With a side
        // of 100 its radius is 9 while the magnet's centre is about 12.7 away, so the highlight
        // stays at that edge and the rest takes the grey of the last stop.
        QRadialGradient metal(centre - QPointF(magnet / 2, magnet / 2), 0.09 * s);
        metal.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.98f));
        metal.setColorAt(0.5, m_magnetFill);
        metal.setColorAt(1, grey);
        const QPainterPath path = disc(centre, magnet);
        painter.fillPath(path, metal);
        painter.strokePath(path, KeyboardCanvasPen::line(QColor::fromRgbF(1, 1, 1, 0.35f), 0.5));
    }

    // One path for all the pins, so the shadow and the fill each take a single call.
    QPainterPath pins;
    for (const QPointF& offset : pinCentres(s))
        pins.addPath(disc(c + offset, 0.075 * s));
    KeyboardCanvasSoftShadow::paint(painter, pins, baseWithOpacity(m_pinFill, 0.6), 1, QPointF());
    painter.fillPath(pins, m_pinFill);

    QPen dashed = KeyboardCanvasPen::line(QColor::fromRgbF(1, 1, 1, 0.22f), dashedBorderWidth);
    dashed.setDashPattern(dashPattern());
    dashed.setDashOffset(0);
    // The border is drawn last and inset, so it lies over the plate within its edge.
    painter.strokePath(KeyboardCanvasPaths::insetRoundedRect(square, 0.2 * s, dashedBorderWidth), dashed);
}

void MagneticBaseView::paint(QPainter* painter)
{
    // The bleed leaves a margin inside the item where the shadow can spread. An item of 120 by 100
    // with a bleed of 10 leaves 100 by 80, so the square has side 80 and starts at (20, 10).
    const QRectF inner = boundingRect().adjusted(m_bleed, m_bleed, -m_bleed, -m_bleed);
    const double s = std::min(inner.width(), inner.height());
    const QRectF square(inner.center().x() - s / 2, inner.center().y() - s / 2, s, s);
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_attachedType == MagneticModuleType::none)
        paintEmptyBase(*painter, square);
    else
        MagneticModuleHardwareView::paintModule(*painter, square, m_attachedType);
}
