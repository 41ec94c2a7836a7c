/*
 * Works out how the icon and the compact leading label pass as one element between the notch's
 * states. The presenter attaches a controller, and setItem() records the two items. When a member
 * appears, startRect() gives the other's scene rectangle, and transformAt() turns that rectangle
 * and a progress value into a matrix for drawing the item on its way.
 */
#include "notch/CorvaneInfoIconMatch.h"

#include "notch/Corvane.h"

#include <QQuickItem>

CorvaneInfoIconMatch::CorvaneInfoIconMatch(QObject* parent) : QObject(parent) {}

void CorvaneInfoIconMatch::attach(Corvane* controller, bool pairs)
{
    // Disconnecting an empty connection does nothing, so the first attach needs no special case.
    disconnect(m_namespaceConnection);
    disconnect(m_shellConnection);
    m_controller = controller;
    m_pairs = pairs;
    if (controller) {
        m_namespaceConnection =
            connect(controller, &Corvane::namespaceIdChanged, this, &CorvaneInfoIconMatch::activeChanged);
        m_shellConnection =
            connect(controller, &Corvane::islandShellWidthChanged, this, &CorvaneInfoIconMatch::springChanged);
    }
    emit activeChanged();
    emit springChanged();
}

bool CorvaneInfoIconMatch::isActive() const { return m_pairs && m_controller && m_controller->namespaceId() != 0; }

CorvaneSpring CorvaneInfoIconMatch::spring() const
{
    return Corvane::showSpring(m_controller && m_controller->hasIslandShellWidth());
}

void CorvaneInfoIconMatch::setItem(Member member, QQuickItem* item)
{
    // The member indexes a two-element array and may arrive from QML as any number, so other
    // values are ignored.
    if (member == Icon || member == CompactLeading)
        m_items[member] = item;
}

QVariant CorvaneInfoIconMatch::startRect(Member member) const
{
    if (!isActive() || (member != Icon && member != CompactLeading))
        return {};
    // Only the member of the controller's state is the source of the shared geometry.
    const CorvaneState::Value sourceState = member == Icon ? CorvaneState::Expanded : CorvaneState::Compact;
    if (m_controller->state() != sourceState)
        return {};
    const QQuickItem* shown = m_items[member];
    const QQuickItem* other = m_items[member == Icon ? CompactLeading : Icon];
    // The other item must still be visible in the same window, because scene coordinates are
    // comparable only within one window.
    if (!shown || !other || !other->isVisible() || !other->window() || other->window() != shown->window())
        return {};
    const QRectF rect = other->mapRectToScene(QRectF(0, 0, other->width(), other->height()));
    if (rect.isEmpty())
        return {};
    return rect;
}

QMatrix4x4 CorvaneInfoIconMatch::transformAt(QQuickItem* item, const QRectF& from, qreal progress) const
{
    QMatrix4x4 matrix;
    // Returns the identity at the end of the way, also when a spring overshoots 1, and keeps the
    // divisions below from meeting a zero size.
    if (!item || !item->parentItem() || progress >= 1 || item->width() <= 0 || item->height() <= 0)
        return matrix;
    // In the parent's coordinates, where the item's own place is its geometry.
    const QRectF own(item->x(), item->y(), item->width(), item->height());
    const QRectF start = item->parentItem()->mapRectFromScene(from);
    const qreal t = std::clamp(progress, 0.0, 1.0);
    const auto mix = [t](qreal a, qreal b) { return a + (b - a) * t; };
    const QRectF now(mix(start.x(), own.x()), mix(start.y(), own.y()), mix(start.width(), own.width()),
                     mix(start.height(), own.height()));
    // The scale applies first, about the item's top left corner, then the move. From (0, 0) sized
    // 20 by 20 to (100, 0) sized 40 by 40, progress 0.5 gives (50, 0) sized 30 by 30: a move by
    // -50 and a scale of 0.75.
    matrix.translate(float(now.x() - own.x()), float(now.y() - own.y()));
    matrix.scale(float(now.width() / own.width()), float(now.height() / own.height()));
    return matrix;
}
