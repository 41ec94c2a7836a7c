/*
 * Enables the rest of the window this item sits in and disables it when the item moves to another
 * window, leaves the scene or is destroyed.
 */
#include "ui/WindowRestWatch.h"

#include "ui/WindowRest.h"

#include <QQuickWindow>

WindowRestWatch::WindowRestWatch(QQuickItem* parent) : QQuickItem(parent) {}

WindowRestWatch::~WindowRestWatch() { watch(nullptr); }

void WindowRestWatch::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        watch(value.window);
}

void WindowRestWatch::watch(QQuickWindow* window)
{
    if (window == m_window)
        return;
    // find() rather than of(), so leaving a window never creates a WindowRest for it.
    if (WindowRest* rest = m_window ? WindowRest::find(*m_window) : nullptr)
        rest->setEnabled(false);
    m_window = window;
    if (window)
        WindowRest::of(*window).setEnabled(true);
}
