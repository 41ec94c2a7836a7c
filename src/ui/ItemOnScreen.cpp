#include "ui/ItemOnScreen.h"

#include <QQuickWindow>

ItemOnScreen::ItemOnScreen(QQuickItem& item, std::function<void(bool)> changed) : m_item(item), m_changed(std::move(changed)) {}

ItemOnScreen::~ItemOnScreen() { QObject::disconnect(m_windowVisible); }

void ItemOnScreen::itemChange(QQuickItem::ItemChange change, const QQuickItem::ItemChangeData& value)
{
    if (change == QQuickItem::ItemSceneChange) {
        QObject::disconnect(m_windowVisible);
        if (value.window)
            m_windowVisible = QObject::connect(value.window, &QWindow::visibleChanged, &m_item, [this] { update(); });
    }
    if (change == QQuickItem::ItemSceneChange || change == QQuickItem::ItemVisibleHasChanged)
        update();
}

void ItemOnScreen::update()
{
    const bool shown = m_item.isVisible() && m_item.window() && m_item.window()->isVisible();
    if (shown == m_onScreen)
        return;
    m_onScreen = shown;
    m_changed(shown);
}
