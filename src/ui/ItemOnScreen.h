#pragma once

#include <QMetaObject>
#include <QQuickItem>

#include <functional>

// Whether an item is on screen: visible, in a window that is shown and not at rest
// (WindowRest). The item hands on its itemChange; `changed` runs with the new
// state each time it flips.
class ItemOnScreen {
public:
    ItemOnScreen(QQuickItem& item, std::function<void(bool)> changed);
    ~ItemOnScreen();
    ItemOnScreen(const ItemOnScreen&) = delete;
    ItemOnScreen& operator=(const ItemOnScreen&) = delete;

    bool isOnScreen() const { return m_onScreen; }
    void itemChange(QQuickItem::ItemChange change, const QQuickItem::ItemChangeData& value);

private:
    void update();

    QQuickItem& m_item;
    std::function<void(bool)> m_changed;
    bool m_onScreen = false;
    QMetaObject::Connection m_windowVisible;
    QMetaObject::Connection m_windowRest;
};
