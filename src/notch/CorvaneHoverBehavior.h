#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How the notch reacts to the pointer: a set of option bits, kept as a 64-bit value so
// that bits it does not name survive. `keepVisible` (1) holds a hide while the pointer
// is over the notch, `hapticFeedback` (2) plays the alignment pattern on each change of
// the hover state, `increaseShadow` (4) deepens the shadow while hovered; `all` is 7.
class CorvaneHoverBehavior {
    Q_GADGET
    QML_VALUE_TYPE(corvaneHoverBehavior)
    Q_PROPERTY(qint64 rawValue READ rawValue CONSTANT)
    Q_PROPERTY(bool keepsVisible READ keepsVisible CONSTANT)
    Q_PROPERTY(bool playsHapticFeedback READ playsHapticFeedback CONSTANT)
    Q_PROPERTY(bool increasesShadow READ increasesShadow CONSTANT)

public:
    constexpr CorvaneHoverBehavior() = default;
    constexpr explicit CorvaneHoverBehavior(qint64 rawValue) : m_raw(rawValue) {}

    static constexpr CorvaneHoverBehavior keepVisible() { return CorvaneHoverBehavior(1); }
    static constexpr CorvaneHoverBehavior hapticFeedback() { return CorvaneHoverBehavior(2); }
    static constexpr CorvaneHoverBehavior increaseShadow() { return CorvaneHoverBehavior(4); }
    static constexpr CorvaneHoverBehavior all() { return CorvaneHoverBehavior(7); }

    constexpr qint64 rawValue() const { return m_raw; }
    constexpr bool isEmpty() const { return m_raw == 0; }
    // Every bit of `member` is set here.
    constexpr bool contains(CorvaneHoverBehavior member) const { return (m_raw & member.m_raw) == member.m_raw; }
    constexpr bool isSubset(CorvaneHoverBehavior of) const { return of.contains(*this); }
    constexpr bool isSuperset(CorvaneHoverBehavior of) const { return contains(of); }
    constexpr bool isDisjoint(CorvaneHoverBehavior with) const { return (m_raw & with.m_raw) == 0; }

    constexpr CorvaneHoverBehavior united(CorvaneHoverBehavior other) const
    {
        return CorvaneHoverBehavior(m_raw | other.m_raw);
    }
    constexpr CorvaneHoverBehavior intersected(CorvaneHoverBehavior other) const
    {
        return CorvaneHoverBehavior(m_raw & other.m_raw);
    }
    constexpr CorvaneHoverBehavior symmetricDifference(CorvaneHoverBehavior other) const
    {
        return CorvaneHoverBehavior(m_raw ^ other.m_raw);
    }
    constexpr CorvaneHoverBehavior subtracting(CorvaneHoverBehavior other) const
    {
        return CorvaneHoverBehavior(m_raw & ~other.m_raw);
    }
    constexpr void insert(CorvaneHoverBehavior member) { m_raw |= member.m_raw; }
    constexpr void remove(CorvaneHoverBehavior member) { m_raw &= ~member.m_raw; }

    constexpr bool keepsVisible() const { return contains(keepVisible()); }
    constexpr bool playsHapticFeedback() const { return contains(hapticFeedback()); }
    constexpr bool increasesShadow() const { return contains(increaseShadow()); }

    constexpr bool operator==(const CorvaneHoverBehavior&) const = default;

private:
    qint64 m_raw = 0;
};
