/*
 * Holds the inputs of the root view and derives its shadow from state and hover. Setters drop
 * equal values, so changed() fires only for a real change and a binding that writes back the same
 * value ends there.
 */
#include "notch/NotchContentViewModel.h"

#include <atomic>

void NotchContentViewModel::setState(CorvaneState::Value state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit changed();
}

void NotchContentViewModel::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    emit changed();
}

void NotchContentViewModel::setIncreasesShadow(bool increases)
{
    if (increases == m_increasesShadow)
        return;
    m_increasesShadow = increases;
    emit changed();
}

void NotchContentViewModel::setStyle(const CorvaneStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    emit changed();
}

qreal NotchContentViewModel::shadowOpacity() const
{
    // Hover takes precedence over the state: a compact notch goes from 0 to 0.8, an expanded one
    // from 0.5 to 0.8.
    if (m_increasesShadow && m_hovering)
        return 0.8;
    return m_state == CorvaneState::Expanded ? 0.5 : 0;
}

qreal NotchContentViewModel::shadowRadius() const
{
    if (m_state == CorvaneState::Hidden)
        return 0;
    return m_hovering && m_increasesShadow ? 20 : 10;
}

CorvaneSpring NotchContentViewModel::hoverSpring()
{
    static const CorvaneSpring spring(0.4, 0.85);
    return spring;
}

int NotchContentViewModel::freshNamespaceId()
{
    // Incrementing before returning makes 1 the first identifier, and the atomic keeps concurrent
    // callers from getting the same one.
    static std::atomic<int> next{0};
    return ++next;
}
