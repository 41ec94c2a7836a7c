/*
 * Keeps the current pose of one pet and announces it only when it differs from the last one.
 * Ticks, style and speed changes, and the start or stop of animating all lead to updateFrame,
 * which asks NimboBarPetAnimation for the pose at the present time. Visibility doubles as the
 * switch that puts the item on the ticker.
 */
#include "app/island/NimboBarPetAnimator.h"

#include "app/island/IslandCaseValue.h"

NimboBarPetAnimator::NimboBarPetAnimator(QQuickItem* parent) : AnimatedLightsItem(parent)
{
    // The initial style is none, and setStyle returns early for an unchanged style, so the item
    // has to be hidden here.
    setVisible(false);
    // Brings the pose up to date when animating starts or stops, without waiting for a tick.
    connect(this, &AnimatedLightsItem::isAnimatingChanged, this, &NimboBarPetAnimator::updateFrame);
}

void NimboBarPetAnimator::setStyle(NimboBarPetAnimationStyle style)
{
    if (style == m_style)
        return;
    // Stored before the visibility changes, because that change can lead to updateFrame, which
    // reads the style.
    m_style = style;
    // Only a moving pet is on the ticker.
    setVisible(style != NimboBarPetAnimationStyle::none);
    emit styleChanged();
    updateFrame();
}

void NimboBarPetAnimator::setSpeed(NimboBarPetAnimationSpeed speed)
{
    if (speed == m_speed)
        return;
    m_speed = speed;
    emit speedChanged();
    updateFrame();
}

void NimboBarPetAnimator::setStyleValue(int value)
{
    // A number that yields no case leaves the current style in place.
    if (const auto style = islandCaseValue<NimboBarPetAnimationStyle>(value, "NimboBarPetAnimator.style"))
        setStyle(*style);
}

void NimboBarPetAnimator::setSpeedValue(int value)
{
    if (const auto speed = islandCaseValue<NimboBarPetAnimationSpeed>(value, "NimboBarPetAnimator.speed"))
        setSpeed(*speed);
}

void NimboBarPetAnimator::updateFrame()
{
    // Style none gets the default pose, so a pet stopped in mid-hop returns to rest. For the
    // others the offset moves the clock to 2001: 978307201 becomes 1.
    const NimboBarPetAnimation::Frame next =
        m_style == NimboBarPetAnimationStyle::none
            ? NimboBarPetAnimation::Frame{}
            : NimboBarPetAnimation::frame(m_style, m_speed, seconds() - NimboBarPetAnimation::kReferenceDateOffset);
    // Blink holds one pose for a whole step, so the ticks within it end here and emit nothing.
    if (next == m_frame)
        return;
    m_frame = next;
    emit frameChanged();
}
