/*
 * Makes, compares and spells out styles by switching on the kind, which decides what the two
 * stored numbers mean: both radii for a notch, the first alone for a floating card, neither for
 * automatic. So floating() fills the second with 0, and comparison skips it.
 */
#include "notch/CorvaneStyle.h"

CorvaneStyle CorvaneStyle::notch(qreal topCornerRadius, qreal bottomCornerRadius)
{
    return {Kind::Notch, topCornerRadius, bottomCornerRadius};
}

CorvaneStyle CorvaneStyle::floating(qreal cornerRadius) { return {Kind::Floating, cornerRadius, 0}; }

bool CorvaneStyle::operator==(const CorvaneStyle& other) const
{
    switch (m_kind) {
    case Kind::Notch:
        return other.m_kind == Kind::Notch && m_first == other.m_first && m_second == other.m_second;
    case Kind::Floating:
        return other.m_kind == Kind::Floating && m_first == other.m_first;
    case Kind::Automatic:
        return other.m_kind == Kind::Automatic;
    }
    return false;
}

QString CorvaneStyle::toString() const
{
    switch (m_kind) {
    case Kind::Notch:
        return QStringLiteral("notch(%1, %2)").arg(m_first).arg(m_second);
    case Kind::Floating:
        return QStringLiteral("floating(%1)").arg(m_first);
    case Kind::Automatic:
        break;
    }
    return QStringLiteral("auto");
}
