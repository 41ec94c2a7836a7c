/*
 * Follows whichever window the item sits in and renews the delegate's open action each time that
 * window becomes visible.
 */
#include "app/MainWindowReopenHelper.h"

#include "app/AppDelegate.h"

#include <QQuickWindow>

MainWindowReopenHelper::MainWindowReopenHelper(QQuickItem* parent) : QQuickItem(parent)
{
    setVisible(false);
    setEnabled(false);
}

std::function<void()>& MainWindowReopenHelper::openWindow()
{
    static std::function<void()> action;
    return action;
}

void MainWindowReopenHelper::shown()
{
    // The action is copied now, so one set later counts only from the next shown().
    AppDelegate::openMainWindowHandler() = [open = openWindow()] {
        if (open)
            open();
    };
}

void MainWindowReopenHelper::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange) {
        disconnect(m_windowVisible);
        if (QQuickWindow* window = value.window) {
            m_windowVisible = connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
                if (visible)
                    shown();
            });
            // A window that is already visible sends no visibleChanged, so it is handled here.
            if (window->isVisible())
                shown();
        }
    }
    QQuickItem::itemChange(change, value);
}
