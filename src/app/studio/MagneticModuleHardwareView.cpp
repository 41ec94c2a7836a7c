/*
 * Paints a module as stacked layers whose sizes are fractions of one square's side. paint() takes
 * the item's bounds less the bleed, centres the largest square in them and passes it to the static
 * paintModule(), which needs no item and can draw into another view's painter. That draws body and
 * recess, picks one control function by type and puts the dot on last. The setters only store a
 * value, schedule a repaint and emit their signal.
 */
#include "app/studio/MagneticModuleHardwareView.h"

#include "app/studio/KeyboardCanvasPaths.h"
#include "app/studio/KeyboardCanvasPen.h"
#include "app/studio/KeyboardCanvasSoftShadow.h"
#include "ui/QivletSystemFont.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {

using Chevron = KeyboardCanvasPaths::ChevronDirection;

// Multiplies the alpha the colour already has instead of replacing it, so a translucent colour
// becomes fainter still.
QColor moduleWithOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}
QColor moduleBlack(double opacity) { return QColor::fromRgbF(0, 0, 0, float(opacity)); }
QColor moduleWhite(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

// Lengths are multiples of the square's side s; positions offsets from its centre c.
struct Square {
    QPointF c;
    double s;

    // x and y give the rectangle's centre, not its corner. With c = (50, 50) and s = 100, rect(0,
    // -0.19, 0.08, 0.08) is an 8 by 8 box whose top-left corner is (46, 27).
    QRectF rect(double x, double y, double w, double h) const
    {
        return {c.x() + (x - w / 2) * s, c.y() + (y - h / 2) * s, w * s, h * s};
    }
    // c is left out on purpose: the result is a displacement for shadows, not a point in the
    // square.
    QPointF offset(double dx, double dy) const { return {dx * s, dy * s}; }
};

QPainterPath rounded(const QRectF& rect, double radius) { return KeyboardCanvasPaths::roundedRect(rect, radius); }
// Half the shorter side is the largest radius that fits, so this serves the lying scroll wheel and
// the upright mark on the knob alike.
QPainterPath capsule(const QRectF& rect) { return rounded(rect, std::min(rect.width(), rect.height()) / 2); }
QPainterPath circle(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

// Passing by value lets callers hand in a temporary. QLinearGradient adds no data of its own to
// QGradient, so the copy keeps its end points.
QBrush threeStop(QGradient gradient, const QColor& a, const QColor& b, const QColor& c)
{
    gradient.setColorAt(0, a);
    gradient.setColorAt(0.5, b);
    gradient.setColorAt(1, c);
    return QBrush(gradient);
}

void chevron(QPainter& p, const QRectF& rect, Chevron direction, const QColor& color)
{
    // The path comes back relative to the rectangle's own corner, hence the move to topLeft().
    p.fillPath(KeyboardCanvasPaths::chevron(rect, direction).translated(rect.topLeft()), color);
}

void toggleControl(QPainter& p, const Square& q)
{
    // The chevrons must come before the paddle, which overlaps them: it reaches 0.21 s from the
    // centre, while their boxes span 0.15 s to 0.23 s.
    chevron(p, q.rect(0, -0.19, 0.08, 0.08), Chevron::up, moduleBlack(0.22));
    chevron(p, q.rect(0, 0.19, 0.08, 0.08), Chevron::down, moduleBlack(0.22));
    const QRectF paddle = q.rect(0, 0, 0.13, 0.42);
    const QPainterPath shape = rounded(paddle, 0.028 * q.s);
    KeyboardCanvasSoftShadow::paint(p, shape, moduleBlack(0.28), 0.025 * q.s, q.offset(0, 0.012));
    p.fillPath(shape, threeStop(QLinearGradient(paddle.topLeft(), paddle.topRight()), MagneticModuleHardwareView::metalLight,
                                MagneticModuleHardwareView::metalMid, MagneticModuleHardwareView::metalDark));
    p.strokePath(shape, KeyboardCanvasPen::line(moduleWhite(0.40), 0.006 * q.s));
}

void joystickControl(QPainter& p, const Square& q)
{
    const QPainterPath well = circle(q.rect(0, 0, 0.44, 0.44));
    p.fillPath(well, moduleWithOpacity(MagneticModuleHardwareView::controlBlack, 0.94));
    p.strokePath(well, KeyboardCanvasPen::line(moduleWhite(0.07), 0.012 * q.s));
    const QRectF capRect = q.rect(0, 0, 0.26, 0.26);
    const QPainterPath cap = circle(capRect);
    KeyboardCanvasSoftShadow::paint(p, cap, moduleBlack(0.35), 0.03 * q.s, q.offset(0, 0.018));
    // The highlight is centred on the corner of the cap's bounding box, outside the circle. The
    // cap's rim starts about 0.054 s from there and its centre lies 0.184 s away, past the 0.12 s
    // radius, so only the upper left is lit and the rest stays controlBlack.
    QRadialGradient shine(capRect.topLeft(), 0.12 * q.s);
    shine.setColorAt(0, QColor::fromRgbF(0.30f, 0.30f, 0.32f));
    shine.setColorAt(1, MagneticModuleHardwareView::controlBlack);
    p.fillPath(cap, shine);
    p.strokePath(cap, KeyboardCanvasPen::line(moduleWhite(0.06), 0.004 * q.s));
}

void knobControl(QPainter& p, const Square& q)
{
    QFont font = QivletSystemFont::font(1, QFont::Medium);
    // Replaces the size given above so that the labels scale with the square. QFont rejects a
    // pixel size of 0, which rounding would give for s = 4, hence the minimum of 1.
    font.setPixelSize(std::max(1, qRound(0.1 * q.s)));
    p.setFont(font);
    p.setPen(moduleBlack(0.24));
    const auto label = [&](double x, const QString& text) {
        p.drawText(q.rect(x, 0.14, 0.2, 0.2), Qt::AlignCenter, text);
    };
    // Drawn before the knob, so its disc covers whatever part of a label reaches within 0.25 s of
    // the centre.
    label(-0.22, QString(QChar(0x2212)));
    label(0.22, QStringLiteral("+"));

    constexpr double k = 0.5;
    const QRectF knobRect = q.rect(0, 0, k, k);
    const QPainterPath knob = circle(knobRect);
    const QPainterPath knurl = KeyboardCanvasPaths::knurledRing(knobRect.adjusted(0.01 * q.s, 0.01 * q.s, -0.01 * q.s, -0.01 * q.s));
    const QPen knurlPen = KeyboardCanvasPen::line(moduleWithOpacity(MagneticModuleHardwareView::metalDark, 0.55), 0.035 * q.s);
    // The stroker takes the same pen that draws the knurl below, so the shadow's shape matches the
    // visible ring wherever that sticks out past the disc.
    QPainterPathStroker stroker(knurlPen);
    KeyboardCanvasSoftShadow::paint(p, knob.united(stroker.createStroke(knurl)), moduleBlack(0.24), 0.03 * q.s, q.offset(0, 0.016));
    // Colour stops from radius 0.05 K to 0.55 K, measured from the top-left corner.
    QRadialGradient metal(knobRect.topLeft(), 0.55 * k * q.s);
    // Stops are fractions of the gradient's radius, hence the division by 0.55. With s = 100 that
    // radius is 27.5, but the knob's centre is about 35.4 from the corner, so the centre and all
    // points farther away are plain metalDark.
    metal.setColorAt(0.05 / 0.55, MagneticModuleHardwareView::metalLight);
    metal.setColorAt(0.30 / 0.55, MagneticModuleHardwareView::metalMid);
    metal.setColorAt(1, MagneticModuleHardwareView::metalDark);
    metal.setColorAt(0, MagneticModuleHardwareView::metalLight);
    p.fillPath(knob, metal);
    p.strokePath(knurl, knurlPen);
    p.strokePath(knob, KeyboardCanvasPen::line(moduleWhite(0.38), 0.006 * q.s));
    p.fillPath(capsule(q.rect(0, -0.17, 0.016, 0.075)), moduleWhite(0.82));
}

void scrollWheelControl(QPainter& p, const Square& q)
{
    p.fillPath(rounded(q.rect(0, 0, 0.58, 0.18), 0.035 * q.s), moduleBlack(0.07));
    const QRectF wheelRect = q.rect(0, 0, 0.5, 0.13);
    const QPainterPath wheel = capsule(wheelRect);
    KeyboardCanvasSoftShadow::paint(p, wheel, moduleBlack(0.22), 0.022 * q.s, q.offset(0, 0.01));
    p.fillPath(wheel, threeStop(QLinearGradient(wheelRect.topLeft(), wheelRect.bottomLeft()),
                                MagneticModuleHardwareView::metalLight, MagneticModuleHardwareView::metalMid,
                                MagneticModuleHardwareView::metalDark));
    // The ridges are already scaled by s but lie around the origin, so they only need moving to
    // the centre.
    for (const QRectF& ridge : MagneticModuleHardwareView::scrollWheelRidges(q.s))
        p.fillPath(capsule(ridge.translated(q.c)), moduleBlack(0.13));
}

void dpadControl(QPainter& p, const Square& q)
{
    constexpr double arm = 0.16;
    constexpr double length = 0.5;
    // Uniting the two bars gives one outline, so the translucent shadow is not laid down twice
    // where they cross.
    const QPainterPath pad = rounded(q.rect(0, 0, arm, length), 0.32 * arm * q.s)
                                 .united(rounded(q.rect(0, 0, length, arm), 0.32 * arm * q.s));
    KeyboardCanvasSoftShadow::paint(p, pad, moduleBlack(0.22), 0.022 * q.s, q.offset(0, 0.01));
    p.fillPath(pad, MagneticModuleHardwareView::controlBlack);
    chevron(p, q.rect(0, -0.17, 0.07, 0.07), Chevron::up, moduleWhite(0.42));
    chevron(p, q.rect(0, 0.17, 0.07, 0.07), Chevron::down, moduleWhite(0.42));
    chevron(p, q.rect(-0.17, 0, 0.07, 0.07), Chevron::left, moduleWhite(0.42));
    chevron(p, q.rect(0.17, 0, 0.07, 0.07), Chevron::right, moduleWhite(0.42));
}

}  // namespace

MagneticModuleHardwareView::MagneticModuleHardwareView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void MagneticModuleHardwareView::setTypeValue(int raw)
{
    // A number that maps to no type becomes none instead of being refused. The comparison follows
    // the mapping, so such a number on an empty module causes neither a repaint nor a signal.
    const MagneticModuleType type = MagneticModuleTypes::fromRaw(raw).value_or(MagneticModuleType::none);
    if (type == m_type)
        return;
    m_type = type;
    update();
    emit typeChanged();
}

void MagneticModuleHardwareView::setBleed(double bleed)
{
    if (bleed == m_bleed)
        return;
    // The item keeps its size and the drawing shrinks: a 100 by 100 item with a bleed of 10 draws
    // an 80 by 80 square.
    m_bleed = bleed;
    update();
    emit bleedChanged();
}

QList<QRectF> MagneticModuleHardwareView::scrollWheelRidges(double s)
{
    QList<QRectF> ridges;
    for (double x : {-0.0875, -0.0525, -0.0175, 0.0175, 0.0525, 0.0875})
        ridges << QRectF((x - 0.0035) * s, -0.0425 * s, 0.007 * s, 0.085 * s);
    return ridges;
}

void MagneticModuleHardwareView::paintModule(QPainter& painter, const QRectF& square, MagneticModuleType type)
{
    // An oblong rectangle is reduced to the square of its shorter side around the same centre.
    const Square q{square.center(), std::min(square.width(), square.height())};
    // The controls change the font and pen without resetting them; the restore() at the end undoes
    // that for the caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF bodyRect = q.rect(0, 0, 1, 1);
    const QPainterPath body = rounded(bodyRect, 0.2 * q.s);
    // The body already fills the whole square, so its shadow falls outside; callers need to leave
    // room around it.
    KeyboardCanvasSoftShadow::paint(painter, body, moduleBlack(0.14), 0.035 * q.s, q.offset(0, 0.02));
    QLinearGradient bodyGradient(bodyRect.topLeft(), bodyRect.bottomRight());
    bodyGradient.setColorAt(0, bodyFill);
    bodyGradient.setColorAt(1, moduleWithOpacity(bodyFill, 0.94));
    painter.fillPath(body, bodyGradient);
    // The lower bound keeps the outline visible on small modules. It applies below s = 50: at s =
    // 40 the scaled width would be 0.48.
    painter.strokePath(body, KeyboardCanvasPen::line(moduleBlack(0.08), std::max(0.012 * q.s, 0.6)));

    const QPainterPath recess = rounded(q.rect(0, 0, 0.78, 0.78), 0.11 * q.s);
    painter.fillPath(recess, recessFill);
    painter.strokePath(recess, KeyboardCanvasPen::line(moduleBlack(0.05), 0.006 * q.s));

    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // out a newly added type here.
    switch (type) {
    case MagneticModuleType::none:
        break;
    case MagneticModuleType::toggle:
        toggleControl(painter, q);
        break;
    case MagneticModuleType::joystick:
        joystickControl(painter, q);
        break;
    case MagneticModuleType::knob:
        knobControl(painter, q);
        break;
    case MagneticModuleType::scrollWheel:
        scrollWheelControl(painter, q);
        break;
    case MagneticModuleType::dpad:
        dpadControl(painter, q);
        break;
    }

    // Spans 0.3375 s to 0.3825 s below the centre, just inside the recess, which ends at 0.39 s.
    // It is drawn for an empty module too.
    painter.fillPath(circle(q.rect(0, 0.36, 0.045, 0.045)), moduleBlack(0.22));
    painter.restore();
}

void MagneticModuleHardwareView::paint(QPainter* painter)
{
    const QRectF inner = boundingRect().adjusted(m_bleed, m_bleed, -m_bleed, -m_bleed);
    // For a 120 by 100 item with a bleed of 10, inner is 100 by 80, so s is 80 and the square
    // starts at (20, 10).
    const double s = std::min(inner.width(), inner.height());
    paintModule(*painter, QRectF(inner.center().x() - s / 2, inner.center().y() - s / 2, s, s), m_type);
}
