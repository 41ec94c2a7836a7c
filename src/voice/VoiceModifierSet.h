/*
 * Keeps shortcut modifiers as bits of one byte, so duplicates and the order of insertion leave no
 * trace and two sets are equal when their bits are. Both ways of building a set from several
 * modifiers go through insert, and reading it back as a list follows
 * ShortcutModifiers::displayOrder.
 */
#pragma once

#include "studio/ShortcutModifier.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <initializer_list>

// An order-free set of shortcut modifiers, one bit per modifier.
class VoiceModifierSet {
public:
    constexpr VoiceModifierSet() = default;
    constexpr VoiceModifierSet(std::initializer_list<ShortcutModifier> modifiers)
    {
        for (ShortcutModifier m : modifiers)
            insert(m);
    }
    static VoiceModifierSet of(const QList<ShortcutModifier>& modifiers)
    {
        VoiceModifierSet set;
        for (ShortcutModifier m : modifiers)
            set.insert(m);
        return set;
    }

    constexpr void insert(ShortcutModifier m) { m_bits = static_cast<quint8>(m_bits | bit(m)); }
    constexpr bool contains(ShortcutModifier m) const { return (m_bits & bit(m)) != 0; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr quint8 bits() const { return m_bits; }

    // The present modifiers in display order.
    QList<ShortcutModifier> inDisplayOrder() const
    {
        QList<ShortcutModifier> out;
        for (ShortcutModifier m : ShortcutModifiers::displayOrder)
            if (contains(m))
                out << m;
        return out;
    }

    friend constexpr bool operator==(VoiceModifierSet, VoiceModifierSet) = default;

private:
    // The position has to stay below 8: the cast to quint8 drops higher bits, and contains would
    // then never find that modifier.
    static constexpr quint8 bit(ShortcutModifier m) { return static_cast<quint8>(1u << ShortcutModifiers::position(m)); }
    quint8 m_bits = 0;
};
