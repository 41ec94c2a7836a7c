#include "ui/AnimatedLightsItem.h"

#include "foundation/Scheduler.h"
#include "ui/AnimatedLightsTicker.h"

AnimatedLightsItem::AnimatedLightsItem(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_onScreen(*this, [this](bool shown) {
          if (shown) {
              AnimatedLightsTicker::shared().add(this);
              update();
          } else {
              AnimatedLightsTicker::shared().remove(this);
          }
          emit isAnimatingChanged();
      })
{
    setAntialiasing(true);
}

AnimatedLightsItem::~AnimatedLightsItem()
{
    if (m_onScreen.isOnScreen())
        AnimatedLightsTicker::shared().remove(this);
}

double AnimatedLightsItem::seconds() const
{
    if (isAnimating())
        return AnimatedLightsTicker::shared().seconds();
    return double(Scheduler::standard().clock().now().toMSecsSinceEpoch()) / 1000.0;
}

void AnimatedLightsItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    m_onScreen.itemChange(change, value);
}
