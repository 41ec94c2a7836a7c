/*
 * Combines an item's visibility with its window's visibility and resting state into one flag, and
 * reports the flips. The owning item forwards its itemChange, which also moves the window
 * connections along with the item. Each source ends in update(), which works the state out afresh.
 */
#include "ui/ItemOnScreen.h"

#include "ui/WindowRest.h"

#include <QQuickWindow>

ItemOnScreen::ItemOnScreen(QQuickItem& item, std::function<void(bool)> changed) : m_item(item), m_changed(std::move(changed)) {}

ItemOnScreen::~ItemOnScreen()
{
    // The connections have the item as their context, not this object, and their lambdas capture
    // `this`; left in place they could run after it is gone.
    QObject::disconnect(m_windowVisible);
    QObject::disconnect(m_windowRest);
}

void ItemOnScreen::itemChange(QQuickItem::ItemChange change, const QQuickItem::ItemChangeData& value)
{
    if (change == QQuickItem::ItemSceneChange) {
        // Drops the old window before following the new one; `value.window` is null when the item
        // leaves its scene, and then nothing is followed.
        QObject::disconnect(m_windowVisible);
        QObject::disconnect(m_windowRest);
        if (value.window) {
            m_windowVisible = QObject::connect(value.window, &QWindow::visibleChanged, &m_item, [this] { update(); });
            m_windowRest = QObject::connect(&WindowRest::of(*value.window), &WindowRest::restingChanged, &m_item,
                                            [this] { update(); });
        }
    }
    if (change == QQuickItem::ItemSceneChange || change == QQuickItem::ItemVisibleHasChanged)
        update();
}

void ItemOnScreen::update()
{
    QQuickWindow* window = m_item.window();
    const bool shown = m_item.isVisible() && window && window->isVisible() && !WindowRest::rests(window);
    if (shown == m_onScreen)
        return;
    // Stored before the callback, so that isOnScreen() called from inside it already gives the new
    // state.
    m_onScreen = shown;
    m_changed(shown);
}
