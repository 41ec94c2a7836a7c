/*
 * Holds a flag that starts false and signals a change after the new value can be read; setting the
 * same value again emits nothing.
 */
#pragma once

#include "ui/DesktopReduceMotion.h"

// Test double: the setting as the test sets it.
class FakeDesktopReduceMotion : public DesktopReduceMotion {
    Q_OBJECT
public:
    using DesktopReduceMotion::DesktopReduceMotion;

    bool reduceMotion() const override { return m_reduceMotion; }
    void setReduceMotion(bool reduce)
    {
        if (reduce == m_reduceMotion)
            return;
        m_reduceMotion = reduce;
        emit reduceMotionChanged();
    }

private:
    bool m_reduceMotion = false;
};
