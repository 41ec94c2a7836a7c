/*
 * A Clock whose monotonic() counts from construction, apart from the wall clock.
 */
#pragma once

#include "foundation/Clock.h"

#include <QElapsedTimer>

class SystemClock final : public Clock {
public:
    SystemClock();

    QDateTime now() const override;
    std::chrono::milliseconds monotonic() const override;

private:
    QElapsedTimer m_elapsed;
};
