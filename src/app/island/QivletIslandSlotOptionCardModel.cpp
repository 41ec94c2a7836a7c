/*
 * Turns a side, an option's raw text, a session count and a focus timer into the caption and
 * miniature of one option card. Each setter returns early on an unchanged value and otherwise
 * emits the one signal that every property shares, so bindings read the caption and glyph again.
 * Both are worked out on each read and never cached. The timer's own signal is forwarded to that
 * same signal.
 */
#include "app/island/QivletIslandSlotOptionCardModel.h"

namespace {

NimboBarLeftSlotDisplay leftOf(const QString& display)
{
    // The raw text is parsed at each read, by the side set at that moment, so side and display may
    // be set in either order.
    return RawValues::parse<NimboBarLeftSlotDisplay>(display).value_or(NimboBarLeftSlotDisplay::hidden);
}

NimboBarRightSlotDisplay rightOf(const QString& display)
{
    return RawValues::parse<NimboBarRightSlotDisplay>(display).value_or(NimboBarRightSlotDisplay::hidden);
}

}  // namespace

QivletIslandSlotOptionCardModel::QivletIslandSlotOptionCardModel(QObject* parent) : QObject(parent)
{
    // Null picks the shared timer, so a timer is chosen and connected before the first read.
    setFocusTimer(nullptr);
}

void QivletIslandSlotOptionCardModel::setSide(const QString& side)
{
    const bool right = side == QLatin1String("right");
    if (right == m_right)
        return;
    m_right = right;
    emit changed();
}

void QivletIslandSlotOptionCardModel::setDisplay(const QString& display)
{
    if (display == m_display)
        return;
    m_display = display;
    emit changed();
}

void QivletIslandSlotOptionCardModel::setSessionCount(qint64 count)
{
    if (count == m_sessionCount)
        return;
    m_sessionCount = count;
    emit changed();
}

void QivletIslandSlotOptionCardModel::setFocusTimer(NimboBarFocusTimerStore* timer)
{
    NimboBarFocusTimerStore* chosen = timer ? timer : &NimboBarFocusTimerStore::shared();
    if (chosen == m_focusTimer)
        return;
    m_focusTimer = chosen;
    // The old connection goes before its handle is overwritten; otherwise the replaced timer would
    // keep redrawing this card.
    disconnect(m_timerConnection);
    // Every tick of a running timer redraws the card, whether it is chosen or not.
    m_timerConnection = connect(chosen, &NimboBarFocusTimerStore::changed, this, &QivletIslandSlotOptionCardModel::changed);
    emit changed();
}

QString QivletIslandSlotOptionCardModel::caption() const
{
    return m_right ? NimboBarRightSlotDisplays::title(rightOf(m_display)) : NimboBarLeftSlotDisplays::title(leftOf(m_display));
}

QivletIslandSlotOptionGlyph QivletIslandSlotOptionCardModel::glyph() const
{
    if (!m_right)
        return QivletIslandSlotOptionGlyph::left(leftOf(m_display));
    // The pointer turns null when the timer is destroyed; the card then shows "25:00" until a
    // timer is set again.
    const QString focusText = m_focusTimer ? m_focusTimer->displayText() : QStringLiteral("25:00");
    return QivletIslandSlotOptionGlyph::right(rightOf(m_display), m_sessionCount, focusText);
}

QString QivletIslandSlotOptionCardModel::glyphKind() const
{
    switch (glyph().kind) {
    case QivletIslandSlotOptionGlyph::Kind::text: return QStringLiteral("text");
    case QivletIslandSlotOptionGlyph::Kind::symbol: return QStringLiteral("symbol");
    case QivletIslandSlotOptionGlyph::Kind::squares: return QStringLiteral("squares");
    }
    return QStringLiteral("text");
}
