/*
 * Turns each change of visibility into one addUser or removeUser on the shared clock.
 */
#include "ui/AnimationClockUser.h"

#include "ui/AnimationClock.h"

AnimationClockUser::AnimationClockUser(QQuickItem* parent)
    : QQuickItem(parent), m_onScreen(*this, [this](bool shown) {
          // The clock is updated before the signal, so its handlers see the new user count.
          if (shown)
              AnimationClock::shared().addUser();
          else
              AnimationClock::shared().removeUser();
          emit isOnScreenChanged();
      })
{
}

AnimationClockUser::~AnimationClockUser()
{
    // Gives back the use still held, or the clock would keep ticking.
    if (m_onScreen.isOnScreen())
        AnimationClock::shared().removeUser();
}

void AnimationClockUser::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    m_onScreen.itemChange(change, value);
}
