/*
 * Folds several Qt notifications into two flags, m_shown and m_resting, and calls the subclass's
 * hooks only when a flag really changes. itemChange follows the item from window to window and
 * moves the two signal links along. An item built by QML counts as hidden until componentComplete,
 * so its hooks do not see half-set properties. paint sets the clip and the black ground, then
 * hands over to the subclass.
 */
#include "app/studio/PixelArtScreenItem.h"

#include "ui/WindowRest.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

PixelArtScreenItem::PixelArtScreenItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void PixelArtScreenItem::setCornerRadius(double radius)
{
    // qFuzzyCompare does not work against 0, the default radius; adding 1 to both sides makes it
    // usable there.
    if (qFuzzyCompare(radius + 1, m_cornerRadius + 1))
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    update();
}

void PixelArtScreenItem::paint(QPainter* painter)
{
    const QRectF bounds(0, 0, width(), height());
    if (m_cornerRadius > 0) {
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath corners;
        corners.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
        painter->setClipPath(corners);
        // Only the path clip asks for smoothing; the subclass starts with hard edges.
        painter->setRenderHint(QPainter::Antialiasing, false);
    }
    painter->fillRect(bounds, Qt::black);
    paintScreen(*painter);
}

void PixelArtScreenItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    updateShown(window());
}

void PixelArtScreenItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // A window that is closed or minimised away hides the item too.
        disconnect(m_windowVisibility);
        disconnect(m_windowRest);
        // The window is null when the item leaves its scene: no new links are made, and
        // updateShown below then finds it hidden.
        if (QQuickWindow* window = value.window) {
            m_windowVisibility = connect(window, &QWindow::visibleChanged, this, [this] { updateShown(this->window()); });
            m_windowRest = connect(&WindowRest::of(*window), &WindowRest::restingChanged, this,
                                   [this] { updateResting(this->window()); });
        }
        // Resting is settled before shown, so that a subclass's shownChanged already reads the new
        // window's state from isResting().
        updateResting(value.window);
        updateShown(value.window);
    }
    else if (change == ItemVisibleHasChanged)
        updateShown(window());
}

void PixelArtScreenItem::updateShown(QQuickWindow* window)
{
    const bool shown = isComponentComplete() && isVisible() && window && window->isVisible();
    if (shown == m_shown)
        return;
    m_shown = shown;
    shownChanged();
}

void PixelArtScreenItem::updateResting(QQuickWindow* window)
{
    const bool resting = WindowRest::rests(window);
    if (resting == m_resting)
        return;
    m_resting = resting;
    restingChanged();
}
