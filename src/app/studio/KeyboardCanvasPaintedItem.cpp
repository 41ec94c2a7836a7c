/*
 * Looks up the theme afresh on each call from the item's own appearance and the shared colour
 * scheme, and repaints when either one changes.
 */
#include "app/studio/KeyboardCanvasPaintedItem.h"

#include "ui/QivletAppearance.h"

KeyboardCanvasPaintedItem::KeyboardCanvasPaintedItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Passing this as the context ends the connection when the item is destroyed.
    connect(&QivletAppearance::shared(), &QivletAppearance::colorSchemeChanged, this, [this] { update(); });
}

void KeyboardCanvasPaintedItem::setAppearanceValue(const QString& value)
{
    const KeyboardCanvasAppearance appearance = KeyboardCanvasAppearances::fromViewValue(value);
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    update();
    emit appearanceChanged();
}

const KeyboardCanvasTheme& KeyboardCanvasPaintedItem::theme() const
{
    return KeyboardCanvasTheme::forAppearance(m_appearance, QivletAppearance::shared().colorScheme());
}
