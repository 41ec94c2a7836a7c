#include "ui/AnimationClockUser.h"

#include "ui/AnimationClock.h"

#include <QQuickWindow>

AnimationClockUser::AnimationClockUser(QQuickItem* parent) : QQuickItem(parent) {}

AnimationClockUser::~AnimationClockUser()
{
    if (m_onScreen)
        AnimationClock::shared().removeUser();
}

void AnimationClockUser::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        disconnect(m_windowVisible);
        if (value.window)
            m_windowVisible = connect(value.window, &QWindow::visibleChanged, this, &AnimationClockUser::updateOnScreen);
    }
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        updateOnScreen();
}

void AnimationClockUser::updateOnScreen()
{
    const bool shown = isVisible() && window() && window()->isVisible();
    if (shown == m_onScreen)
        return;
    m_onScreen = shown;
    if (shown)
        AnimationClock::shared().addUser();
    else
        AnimationClock::shared().removeUser();
    emit isOnScreenChanged();
}
