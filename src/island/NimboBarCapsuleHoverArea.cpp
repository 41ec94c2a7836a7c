/*
 * Reduces hover events to a single flag by testing the pointer against the item's own contains,
 * which honours a containment mask.
 */
#include "island/NimboBarCapsuleHoverArea.h"

#include <QHoverEvent>

NimboBarCapsuleHoverArea::NimboBarCapsuleHoverArea(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

void NimboBarCapsuleHoverArea::hoverEnterEvent(QHoverEvent* event)
{
    setHovered(contains(event->position()));
    // Ignored after use, so that the event can still reach items beneath.
    event->ignore();
}

void NimboBarCapsuleHoverArea::hoverMoveEvent(QHoverEvent* event)
{
    setHovered(contains(event->position()));
    event->ignore();
}

void NimboBarCapsuleHoverArea::hoverLeaveEvent(QHoverEvent* event)
{
    setHovered(false);
    event->ignore();
}

void NimboBarCapsuleHoverArea::setHovered(bool hovered)
{
    // Moves arrive constantly; only a real change may emit.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    emit hoveredChanged();
}
