/*
 * Stores the floating card's inputs and works out its sizes and offset afresh on every read. Each
 * setter stores a differing value before emitting the one shared signal, so handlers read the new
 * geometry.
 */
#include "notch/NotchlessViewModel.h"

void NotchlessViewModel::setState(CorvaneState::Value state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit changed();
}

void NotchlessViewModel::setStyle(const CorvaneStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    emit changed();
}

void NotchlessViewModel::setNotchSize(const QSizeF& size)
{
    if (size == m_notchSize)
        return;
    m_notchSize = size;
    emit changed();
}

void NotchlessViewModel::setExpandedContentSize(const QSizeF& size)
{
    if (size == m_content)
        return;
    m_content = size;
    emit changed();
}

QSizeF NotchlessViewModel::cardSize() const
{
    return {m_content.width() + 2 * kSafeAreaInset, m_content.height() + 2 * kSafeAreaInset};
}

QSizeF NotchlessViewModel::marginSize() const
{
    const QSizeF card = cardSize();
    return {card.width() + 2 * kMargin, card.height() + 2 * kMargin};
}

qreal NotchlessViewModel::yOffset() const
{
    // Content 100 high makes a card of 130 and a window of 170, so the offset while not expanded
    // is -170.
    return m_state == CorvaneState::Expanded ? m_notchSize.height() : -windowHeight();
}
